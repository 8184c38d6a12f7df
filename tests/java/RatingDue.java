import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/** A data folder whose next build of the menu, its 30th, asks for a rating. */
final class RatingDue {
    private RatingDue() {}

    /** Writes the folder's settings file and returns its path. */
    static Path write(Path data) throws IOException {
        Path settings = data.resolve("settings.plist");
        Files.write(settings, ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                + "\t<key>USER_DEF_PLAY_TIMES</key>\n\t<integer>29</integer>\n"
                + "\t<key>USER_DEF_REVIEWED</key>\n\t<integer>0</integer>\n</dict>\n</plist>\n")
                .getBytes(StandardCharsets.UTF_8));
        return settings;
    }
}
