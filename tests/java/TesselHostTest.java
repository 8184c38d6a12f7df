import com.lanternworks.rovozororev.TesselUFree;
import org.hostx.lib.HostxRenderer;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.function.BooleanSupplier;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;

/**
 * Loads libtessel.so into this JVM and drives it as the phone's host would: paths, surface,
 * frames, touches, pause and resume, and the rating dialog's answer.
 *
 * Usage: TesselHostTest ASSETS DATA_DIR ANSWER, where ANSWER is the rating dialog's answer
 * ("REVIEWED" must set USER_DEF_REVIEWED to 1, anything else must leave it at 0).
 * Exit status 0 when every check passed.
 */
public class TesselHostTest {
    static final int WIDTH = 320, HEIGHT = 480;   // half the design frame: touches are scaled
    static final int MAX_FRAMES = 60 * 60;

    static final class Recorder implements TesselUFree.Services {
        final List<String[]> commands = new ArrayList<>();
        final List<Object[]> ratings = new ArrayList<>();
        final Thread glThread = Thread.currentThread();
        int offThreadCalls = 0;

        @Override public synchronized void command(String command, String argument) {
            if (Thread.currentThread() != glThread) offThreadCalls++;
            commands.add(new String[] {command, argument});
        }
        @Override public boolean networkAvailable() { return false; }
        @Override public synchronized void rate(String message, long handle) {
            if (Thread.currentThread() != glThread) offThreadCalls++;
            ratings.add(new Object[] {message, handle});
        }
        synchronized int count(String command, String argument) {
            int n = 0;
            for (String[] c : commands) if (c[0].equals(command) && c[1].equals(argument)) n++;
            return n;
        }
    }

    static int failures = 0;

    static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    static void require(boolean ok, String what) {
        check(ok, what);
        if (!ok) finish();
    }

    static void finish() {
        System.out.println(failures == 0 ? "all checks passed" : failures + " check(s) failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    static int runUntil(HostxRenderer renderer, BooleanSupplier done) {
        for (int frame = 1; frame <= MAX_FRAMES; frame++) {
            renderer.onDrawFrame();
            if (done.getAsBoolean()) return frame;
        }
        return -1;
    }

    static void frames(HostxRenderer renderer, int n) {
        for (int i = 0; i < n; i++) renderer.onDrawFrame();
    }

    /** A tap at a point of the 640 x 960 design frame (origin bottom left) on the half-size surface. */
    static void tap(HostxRenderer renderer, float designX, float designY) {
        float x = designX * WIDTH / 640f, y = HEIGHT - designY * HEIGHT / 960f;
        renderer.touchBegin(0, x, y);
        frames(renderer, 2);
        renderer.touchEnd(0, x, y);
        frames(renderer, 2);
    }

    /** The value of one key of the settings store file, as text ("" when absent). */
    static String setting(Path file, String key) throws IOException {
        if (!Files.exists(file)) return "";
        String xml = new String(Files.readAllBytes(file), StandardCharsets.UTF_8);
        Matcher m = Pattern.compile("<key>" + Pattern.quote(key)
                + "</key>\\s*<(integer|string|real|true|false)\\s*/?>([^<]*)").matcher(xml);
        if (!m.find()) return "";
        String kind = m.group(1);
        if (kind.equals("true") || kind.equals("false")) return kind;
        return m.group(2).trim();
    }

    static void deleteTree(Path dir) throws IOException {
        if (!Files.exists(dir)) return;
        try (Stream<Path> walk = Files.walk(dir)) {
            for (Path p : (Iterable<Path>) walk.sorted(Comparator.reverseOrder())::iterator) Files.delete(p);
        }
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.err.println("usage: TesselHostTest ASSETS DATA_DIR ANSWER");
            System.exit(2);
        }
        String assets = args[0];
        Path data = new File(args[1]).toPath().toAbsolutePath();
        String answer = args[2];
        boolean reviewed = answer.equals("REVIEWED");

        deleteTree(data);
        Files.createDirectories(data);
        Path settings = data.resolve("settings.plist");
        // The menu will be built for the 30th time: it asks for a rating.
        Files.write(settings, ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                + "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                + "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                + "<plist version=\"1.0\">\n<dict>\n"
                + "\t<key>USER_DEF_PLAY_TIMES</key>\n\t<integer>29</integer>\n"
                + "\t<key>USER_DEF_REVIEWED</key>\n\t<integer>0</integer>\n"
                + "</dict>\n</plist>\n").getBytes(StandardCharsets.UTF_8));

        TesselUFree.loadLibrary();
        Recorder host = new Recorder();
        TesselUFree.setServices(host);
        HostxRenderer renderer = new HostxRenderer(TesselUFree.CLASS_NAME);
        TesselUFree.setRenderer(renderer);
        renderer.setPaths(assets, data.toString());
        renderer.onSurfaceCreated(WIDTH, HEIGHT);

        // Calls that must be harmless before anything runs.
        check(TesselUFree.nativeGetGameStatus() == 0, "nativeGetGameStatus is 0 with no block in play");
        TesselUFree.nativeDisplayPauseMenu();
        TesselUFree.nativeExecute(0L, "REVIEWED");
        TesselUFree.nativeExecute(0x7fffffffdeadbeefL, "REVIEWED");
        TesselUFree.nativeExecute(-1L, null);
        check(true, "nativeDisplayPauseMenu and nativeExecute with handles never issued do not crash");

        // Offline: the intro goes straight on to the menu, which reports to the game service and,
        // at its 30th build, asks for a rating.
        int frame = runUntil(renderer, () -> host.count("KA_InitGameCenter", "") > 0 && !host.ratings.isEmpty());
        require(frame > 0, "the menu sends KA_InitGameCenter and asks for a rating (frame " + frame + ")");
        check(host.offThreadCalls == 0, "every host call came on the GL thread");
        check(host.ratings.size() == 1, "exactly one rating request");
        String message = (String) host.ratings.get(0)[0];
        long handle = (Long) host.ratings.get(0)[1];
        String[] fields = message.split("/--/", -1);
        check(fields.length == 4, "the rating message has text and three captions joined by /--/: " + message);
        boolean allFilled = true;
        for (String f : fields) allFilled &= !f.isEmpty();
        check(allFilled, "no field of the rating message is empty");
        check(handle != 0, "the rating handle is not 0");

        TesselUFree.nativeDisplayPauseMenu();
        frames(renderer, 2);
        check(TesselUFree.nativeGetGameStatus() == 0, "the menu has no block in play");

        // The answer goes to the GL thread through the renderer's queue.
        TesselUFree.answerRating(handle, answer);
        frames(renderer, 1);
        check(setting(settings, "USER_DEF_REVIEWED").equals(reviewed ? "1" : "0"),
              "USER_DEF_REVIEWED after the answer " + answer + ": " + setting(settings, "USER_DEF_REVIEWED"));
        // The handle is spent: a second completion, even with REVIEWED, changes nothing.
        TesselUFree.nativeExecute(handle, "REVIEWED");
        frames(renderer, 1);
        check(setting(settings, "USER_DEF_REVIEWED").equals(reviewed ? "1" : "0"),
              "a completed handle completes nothing a second time");
        check(setting(settings, "USER_DEF_PLAY_TIMES").equals("30"), "the visit was counted");

        // Touches on the menu's buttons reach the game: ranking and achievements (once the fade
        // into the menu, which takes no touches, is over).
        frames(renderer, 30);
        tap(renderer, 320, 190);
        check(host.count("KA_ShowGameCenter", "") == 1, "tapping the ranking button sends KA_ShowGameCenter");
        frames(renderer, 10);
        tap(renderer, 320, 120);
        check(host.count("KA_ShowAchievement", "") == 1, "tapping the achievement button sends KA_ShowAchievement");

        // A touch that moves off and is cancelled sends nothing.
        int before = host.commands.size();
        renderer.touchBegin(1, 160, 385);
        renderer.touchMove(1, 5, 5);
        renderer.touchCancel(1, 5, 5);
        frames(renderer, 5);
        check(host.commands.size() == before, "a cancelled touch sends no command");

        // Background and foreground: the pause time is stored, then reset to "0".
        renderer.onPause();
        String paused = setting(settings, "PauseTime");
        check(!paused.isEmpty() && !paused.equals("0"), "PauseTime stored on going to the background: " + paused);
        renderer.onResume();
        frames(renderer, 3);
        check(setting(settings, "PauseTime").equals("0"), "PauseTime reset to 0 on return");

        // A second surface (context lost and re-created) keeps the running game.
        renderer.onSurfaceCreated(WIDTH, HEIGHT);
        frames(renderer, 5);
        int initCount = host.count("KA_InitGameCenter", "");
        check(initCount == 1, "a second surface does not restart the game");

        for (String[] c : host.commands) System.out.println("     command " + c[0] + " \"" + c[1] + "\"");
        finish();
    }
}
