import com.lanternworks.rovozororev.TesselUFree;
import org.hostx.desktop.DesktopServices;
import org.hostx.desktop.GameWindow;
import org.hostx.desktop.KeyNames;

import java.awt.Rectangle;
import java.awt.Window;
import java.awt.image.BufferedImage;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.concurrent.TimeUnit;
import java.util.function.BooleanSupplier;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.imageio.ImageIO;
import javax.swing.JButton;
import javax.swing.JDialog;
import javax.swing.JLabel;
import javax.swing.JWindow;

/**
 * The desktop Java window (org.hostx.desktop.GameWindow) in a real X server (Xvfb) with Mesa's
 * GLES2 through EGL, played through X as a player would (xdotool moves the pointer, clicks and
 * types): the menu in the window's framebuffer, the rating dialog answered by a click, Classic
 * started by a click and its piece moved by keys, the drawable destroyed and made again with the
 * game where it was, and the window's own exit.
 *
 * Usage: WindowHostTest ASSETS DATA_DIR OUT_DIR. Exit status 0 when every check passed; the
 * frames looked at are left in OUT_DIR as PNG files.
 */
public class WindowHostTest {
    static final int WIDTH = 320, HEIGHT = 480;
    static int failures = 0;
    static GameWindow game;
    static Path out;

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
        System.out.flush();
        if (game != null) game.close(failures == 0 ? 0 : 1);  // the window's own way out
        else System.exit(1);
        try {
            Thread.sleep(30000);
        } catch (InterruptedException e) {
            // exiting
        }
        System.out.println("FAIL the window did not end the program");
        Runtime.getRuntime().halt(3);
    }

    static final class Recorder implements TesselUFree.Services {
        final DesktopServices desktop;
        final List<String[]> commands = new ArrayList<>();
        final List<Long> handles = new ArrayList<>();
        final List<String> messages = new ArrayList<>();

        Recorder(DesktopServices desktop) { this.desktop = desktop; }

        @Override public synchronized void command(String command, String argument) {
            commands.add(new String[] {command, argument});
            desktop.command(command, argument);
        }
        @Override public boolean networkAvailable() { return desktop.networkAvailable(); }
        @Override public synchronized void rate(String message, long handle) {
            handles.add(handle);
            messages.add(message);
            desktop.rate(message, handle);
        }
        synchronized int count(String command) {
            int n = 0;
            for (String[] c : commands) if (c[0].equals(command)) n++;
            return n;
        }
        synchronized String lastArgument(String command) {
            String last = null;
            for (String[] c : commands) if (c[0].equals(command)) last = c[1];
            return last;
        }
    }

    static boolean waitFor(BooleanSupplier done, int seconds) throws InterruptedException {
        long end = System.nanoTime() + TimeUnit.SECONDS.toNanos(seconds);
        while (System.nanoTime() < end) {
            if (done.getAsBoolean()) return true;
            Thread.sleep(20);
        }
        return done.getAsBoolean();
    }

    /** Waits until the window has drawn `n` more frames. */
    static void frames(int n) throws InterruptedException {
        long target = game.frameCount() + n;
        waitFor(() -> game.frameCount() >= target, 20);
    }

    static void xdotool(String... args) throws Exception {
        List<String> command = new ArrayList<>();
        command.add("xdotool");
        for (String a : args) command.add(a);
        Process p = new ProcessBuilder(command).inheritIO().start();
        if (!p.waitFor(20, TimeUnit.SECONDS) || p.exitValue() != 0) {
            System.out.println("FAIL xdotool " + String.join(" ", args));
            failures++;
        }
    }

    /** A click of the left button at a point of the screen, through the X server. */
    static void click(int screenX, int screenY) throws Exception {
        xdotool("mousemove", "--sync", String.valueOf(screenX), String.valueOf(screenY));
        xdotool("click", "1");
    }

    /** A click at a point of the 640 x 960 design frame (origin bottom left) in the game window. */
    static void clickDesign(float designX, float designY) throws Exception {
        // The game's frame (the first surface's size), scaled into the window and centred.
        Rectangle r = game.screenBounds();
        float scale = Math.min(r.width / (float) WIDTH, r.height / (float) HEIGHT);
        float left = (r.width - WIDTH * scale) / 2, top = (r.height - HEIGHT * scale) / 2;
        float x = designX * WIDTH / 640f, y = HEIGHT - designY * HEIGHT / 960f;
        click(r.x + Math.round(left + x * scale), r.y + Math.round(top + y * scale));
    }

    /** Key presses through the X server into the focused game window, then a few frames. */
    static void keys(String... names) throws Exception {
        List<String> args = new ArrayList<>();
        args.add("key");
        args.add("--delay");
        args.add("20");
        for (String k : names) args.add(k);
        xdotool(args.toArray(new String[0]));
        frames(3);
    }

    static void focusGame() throws Exception {
        xdotool("windowfocus", "--sync", String.valueOf(game.windowHandle()));
        frames(3);
    }

    static void save(GameWindow.Frame f, String name) throws Exception {
        BufferedImage image = new BufferedImage(f.width, f.height, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < f.height; y++) {
            for (int x = 0; x < f.width; x++) {
                int i = (y * f.width + x) * 4;
                image.setRGB(x, y, (f.rgba[i] & 255) << 16 | (f.rgba[i + 1] & 255) << 8 | (f.rgba[i + 2] & 255));
            }
        }
        ImageIO.write(image, "png", out.resolve(name).toFile());
    }

    static int distinctColours(GameWindow.Frame f) {
        Set<Integer> colours = new HashSet<>();
        for (int i = 0; i < f.rgba.length; i += 4)
            colours.add((f.rgba[i] & 255) << 16 | (f.rgba[i + 1] & 255) << 8 | (f.rgba[i + 2] & 255));
        return colours.size();
    }

    /** Pixels whose colour differs by more than a few levels in a channel, in `area` (null: all). */
    static int differing(GameWindow.Frame a, GameWindow.Frame b, Rectangle area) {
        if (a.width != b.width || a.height != b.height) return Integer.MAX_VALUE;
        Rectangle r = area != null ? area : new Rectangle(0, 0, a.width, a.height);
        int n = 0;
        for (int y = r.y; y < r.y + r.height; y++) {
            for (int x = r.x; x < r.x + r.width; x++) {
                int i = (y * a.width + x) * 4;
                for (int c = 0; c < 3; c++) {
                    if (Math.abs((a.rgba[i + c] & 255) - (b.rgba[i + c] & 255)) > 8) {
                        n++;
                        break;
                    }
                }
            }
        }
        return n;
    }

    /**
     * Left, then Right, through the X server: the first picture changes where the piece was and
     * went, the last is the first again. A fall step between the pictures spoils an attempt.
     */
    static boolean pieceMovesByKeys(String png) throws Exception {
        focusGame();
        for (int attempt = 0; attempt < 8; attempt++) {
            GameWindow.Frame before = game.capture();
            keys("Left");
            GameWindow.Frame left = game.capture();
            keys("Right");
            GameWindow.Frame after = game.capture();
            int changed = differing(before, left, null), restored = differing(before, after, null);
            System.out.println("     attempt " + attempt + ": Left changed " + changed + " pixels, Right leaves " + restored);
            // The background's drifting decorations change a few hundred pixels meanwhile.
            if (changed > 800 && restored * 3 < changed) {
                save(left, png);
                return true;
            }
        }
        return false;
    }

    static String setting(Path file, String key) throws Exception {
        if (!Files.exists(file)) return "";
        String xml = new String(Files.readAllBytes(file), StandardCharsets.UTF_8);
        Matcher m = Pattern.compile("<key>" + Pattern.quote(key) + "</key>\\s*<(integer|string)>([^<]*)").matcher(xml);
        return m.find() ? m.group(2).trim() : "";
    }

    static boolean noticeShowing(String text) {
        for (Window w : Window.getWindows()) {
            if (w instanceof JWindow && w.isShowing() && containsLabel((JWindow) w, text)) return true;
        }
        return false;
    }

    static boolean containsLabel(java.awt.Container in, String text) {
        for (java.awt.Component c : in.getComponents()) {
            if (c instanceof JLabel && text.equals(((JLabel) c).getText())) return true;
            if (c instanceof java.awt.Container && containsLabel((java.awt.Container) c, text)) return true;
        }
        return false;
    }

    static JDialog ratingDialog() {
        for (Window w : Window.getWindows()) {
            if (w instanceof JDialog && w.isShowing() && DesktopServices.DIALOG_TITLE.equals(((JDialog) w).getTitle()))
                return (JDialog) w;
        }
        return null;
    }

    public static void main(String[] args) throws Exception {
        String assets = args[0];
        Path data = new File(args[1]).toPath().toAbsolutePath();
        out = new File(args[2]).toPath().toAbsolutePath();
        Files.createDirectories(out);
        if (Files.exists(data)) {
            for (File f : data.toFile().listFiles()) f.delete();
        }
        Files.createDirectories(data);
        // The menu is built for the 30th time: it asks for a rating.
        Path settings = RatingDue.write(data);

        TesselUFree.loadLibrary();
        game = GameWindow.open(assets, data.toString(), WIDTH, HEIGHT, true);
        Recorder host = new Recorder(game.services());
        TesselUFree.setServices(host);

        // The menu, in the window's framebuffer, and the rating dialog over it.
        require(waitFor(() -> host.count("KA_InitGameCenter") > 0 && !host.handles.isEmpty(), 60),
                "the menu starts in the window (KA_InitGameCenter) and asks for a rating");
        require(waitFor(() -> ratingDialog() != null, 20), "the rating dialog is a Java dialog on the screen");
        frames(40);  // the fade into the menu is over
        GameWindow.Frame menu = game.capture();
        save(menu, "menu.png");
        check(menu.width == WIDTH && menu.height == HEIGHT, "the framebuffer is the window's size: " + menu.width + " x " + menu.height);
        int colours = distinctColours(menu);
        check(colours > 200, "the framebuffer shows the menu's art (" + colours + " colours)");

        // The dialog answered by a click on its "rate now" button.
        String[] fields = host.messages.get(0).split("/--/", -1);
        JDialog dialog = ratingDialog();
        JButton rateNow = DesktopServices.findButton(dialog.getContentPane(), fields[2]);
        require(rateNow != null, "the dialog has the game's rate-now caption \"" + fields[2] + "\"");
        // The click goes to the button's place inside the dialog's X window, wherever the X server
        // put that window (without a window manager AWT's idea of a new window's place may lag).
        java.awt.Point inside = javax.swing.SwingUtilities.convertPoint(rateNow, rateNow.getWidth() / 2,
                rateNow.getHeight() / 2, dialog);
        boolean answered = false;
        for (int attempt = 0; attempt < 3 && !answered; attempt++) {
            xdotool("search", "--sync", "--name", "^" + DesktopServices.DIALOG_TITLE + "$", "mousemove", "--sync",
                    "--window", "%1", String.valueOf(inside.x), String.valueOf(inside.y));
            xdotool("click", "1");
            answered = waitFor(() -> {
                try {
                    return setting(settings, "USER_DEF_REVIEWED").equals("1");
                } catch (Exception e) {
                    return false;
                }
            }, 5);
        }
        check(answered, "rate now: USER_DEF_REVIEWED becomes 1");
        check(waitFor(() -> ratingDialog() == null, 10), "the dialog is gone");

        // "More games" with no promotion to show opens the store page in the browser (the test's
        // browser writes down what it was given).
        Path opened = data.resolve("browser.log");
        focusGame();
        frames(20);
        clickDesign(320, 260);
        check(waitFor(() -> {
            try {
                return Files.exists(opened) && new String(Files.readAllBytes(opened), StandardCharsets.UTF_8)
                        .trim().equals(host.lastArgument("openURL"));
            } catch (Exception e) {
                return false;
            }
        }, 20), "openURL goes to the browser with the address as its argument: " + host.lastArgument("openURL"));
        check(host.lastArgument("openURL") != null && host.lastArgument("openURL").startsWith("https://"),
              "the store page is an https address");

        // The ranking button: a phone shows its game service's rankings over the game; the window
        // names them in a notice over its top.
        clickDesign(320, 190);
        check(waitFor(() -> host.count("KA_ShowGameCenter") == 1 && noticeShowing("Game service: rankings"), 20),
              "KA_ShowGameCenter is shown in a notice over the window");

        // Only web addresses go to the browser.
        Object[][] addresses = {
            {"https://example.com/page?x=1", true}, {"HTTP://example.com", true}, {"https://user@host/", true},
            {"market://details?id=x", false}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
            {"https://", false}, {"https://:443/", false}, {"https://a b", false}, {"https://a\n", false},
        };
        for (Object[] a : addresses) {
            check(DesktopServices.isOpenableUrl((String) a[0]) == (Boolean) a[1],
                  "isOpenableUrl(\"" + ((String) a[0]).replace("\n", "\\n") + "\") is " + a[1]);
        }

        // Classic, started by a click through the window; then its piece moves by keys.
        focusGame();
        clickDesign(320, 510);
        require(waitFor(() -> TesselUFree.nativeGetGameStatus() == 1, 30), "a click on Classic starts it: a block is in play");
        frames(20);
        save(game.capture(), "classic.png");

        check(pieceMovesByKeys("classic-left.png"),
              "Left moves the piece and Right brings it back (the picture as before but for the background)");

        // The drawable and its context are destroyed and made again, on a new thread: the game
        // comes back where it was (no new game, no menu, the same picture).
        int initsBefore = host.count("KA_InitGameCenter");
        GameWindow.Frame beforeLoss = game.capture();
        long framesBefore = game.frameCount();
        game.recreateDrawable();
        check(waitFor(() -> game.frameCount() > framesBefore + 30, 30), "the new drawable draws");
        GameWindow.Frame afterLoss = game.capture();
        save(afterLoss, "after-new-context.png");
        int lost = differing(beforeLoss, afterLoss, null);
        System.out.println("     pixels changed across the new context: " + lost + " of " + WIDTH * HEIGHT);
        check(distinctColours(afterLoss) > 200, "the new context shows the game's art again (textures reloaded)");
        check(lost < WIDTH * HEIGHT / 20, "the game is where it was (" + lost + " pixels differ)");
        check(TesselUFree.nativeGetGameStatus() == 1 && host.count("KA_InitGameCenter") == initsBefore,
              "Classic goes on: its block still in play, no menu rebuilt");
        check(pieceMovesByKeys("after-new-context-left.png"), "the keys move the piece in the new drawable too");

        // The focus goes to another program's window: the game goes to the background (Classic's
        // pause menu opens, the pause time is stored); the focus back brings it to the foreground.
        GameWindow.Frame playing = game.capture();
        javax.swing.JFrame elsewhere = new javax.swing.JFrame("elsewhere");
        javax.swing.SwingUtilities.invokeAndWait(() -> {
            elsewhere.setAutoRequestFocus(false);  // the focus moves when xdotool moves it
            elsewhere.setBounds(800, 100, 200, 100);
            elsewhere.setVisible(true);
        });
        xdotool("search", "--sync", "--name", "^elsewhere$", "windowfocus", "--sync");
        check(waitFor(() -> {
            try {
                String t = setting(settings, "PauseTime");
                return !t.isEmpty() && !t.equals("0");
            } catch (Exception e) {
                return false;
            }
        }, 20), "losing the focus sends the game to the background (PauseTime stored)");
        frames(30);
        GameWindow.Frame paused = game.capture();
        save(paused, "background.png");
        int covered = differing(playing, paused, null);
        check(covered > WIDTH * HEIGHT / 10, "Classic's pause menu covers the board (" + covered + " pixels changed)");
        focusGame();
        check(waitFor(() -> {
            try {
                return setting(settings, "PauseTime").equals("0");
            } catch (Exception e) {
                return false;
            }
        }, 20), "the focus back brings it to the foreground (PauseTime reset to 0)");
        javax.swing.SwingUtilities.invokeAndWait(elsewhere::dispose);

        // The window made wider: the game's frame stays as it was laid out, centred; a click on the
        // pause menu's RESUME lands on it through the widened area, and the area beside the frame
        // shows the screen's own art (as the desktop's window does).
        xdotool("windowsize", "--sync", String.valueOf(game.windowHandle()), "480", "480");
        check(waitFor(() -> game.capture().width == 480, 20), "the framebuffer takes the window's new size");
        frames(5);
        GameWindow.Frame wide = game.capture();
        save(wide, "wider.png");
        clickDesign(320, 544);  // RESUME
        check(waitFor(() -> differing(wide, game.capture(), null) > 480 * 480 / 10, 20),
              "RESUME, clicked in the wider window, closes the pause menu");
        frames(5);
        GameWindow.Frame resumed = game.capture();
        save(resumed, "resumed.png");
        // The screen fills the widened area at its next step (a paused one keeps its picture).
        int artBeside = 0;
        for (int y = 0; y < resumed.height; y++) {
            for (int x : new int[] {10, 40, 70, 410, 440, 470}) {
                int i = (y * resumed.width + x) * 4;
                if ((resumed.rgba[i] & 255) + (resumed.rgba[i + 1] & 255) + (resumed.rgba[i + 2] & 255) > 24) artBeside++;
            }
        }
        check(artBeside > resumed.height, "the sides of the wider window show the game's art, not black (" + artBeside + ")");

        // Every name the window may send is a key name the library knows (window_host.sh counts the
        // refusals in the log: this made-up one only). Releases of keys never pressed do nothing.
        for (String name : KeyNames.all()) TesselUFree.renderer().key(name, false);
        TesselUFree.renderer().key("no such key", false);
        frames(2);

        for (String[] c : host.commands) System.out.println("     command " + c[0] + " \"" + c[1] + "\"");
        finish();
    }
}
