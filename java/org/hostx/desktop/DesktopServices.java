package org.hostx.desktop;

import com.lanternworks.rovozororev.TesselUFree;

import java.awt.GraphicsEnvironment;
import java.awt.Rectangle;
import java.io.IOException;
import java.net.NetworkInterface;
import java.net.SocketException;
import java.util.Collections;
import java.util.Locale;
import java.util.function.Supplier;
import javax.swing.JButton;
import javax.swing.JDialog;
import javax.swing.JOptionPane;
import javax.swing.SwingUtilities;
import javax.swing.WindowConstants;

/**
 * The phone's services the desktop way, for the Java window:
 *   - every command is logged ("I/TesselHost: command NAME "ARGUMENT""), and what a phone would
 *     show for it (a leaderboard, an achievement banner, an advert) is named in a notice over the
 *     game window;
 *   - "openURL" hands http and https addresses to the desktop's browser (xdg-open, or the program
 *     the system property "tessel.browser" names, with the address as its one argument and no
 *     shell) and refuses anything else;
 *   - the network state is the machine's: an interface that is up, not loopback, with an address;
 *   - the rating dialog is a Swing dialog with the game's three captions, answered through
 *     {@link TesselUFree#answerRating} (once; closing it answers "LATER", as Escape does on the
 *     SDL host).
 * Called on the GL thread; nothing here waits for the dialog or the browser.
 */
public class DesktopServices implements TesselUFree.Services {
    /** Answers of the three buttons, in the order of the message's captions. */
    public static final String[] ANSWERS = {"LATER", "REVIEWED", "CANCEL"};
    private static final String[] FALLBACK_CAPTIONS = {"Later", "Rate now", "Cancel"};
    public static final String DIALOG_TITLE = "Rate Tessel";
    private static final String BROWSER = System.getProperty("tessel.browser", "xdg-open");

    private final Notice notice;
    private final Supplier<Rectangle> gameBounds;
    private volatile boolean offline = false;
    private volatile boolean dialogShowing = false;

    /** @param gameBounds where the game window is on the screen (dialogs and notices go over it) */
    public DesktopServices(Supplier<Rectangle> gameBounds) {
        this.gameBounds = gameBounds;
        this.notice = new Notice(gameBounds);
    }

    @Override
    public void command(String command, String argument) {
        System.err.println("I/TesselHost: command " + command + " \"" + printable(argument) + "\"");
        if (command.equals("openURL")) {
            if (!isOpenableUrl(argument)) {
                System.err.println("I/TesselHost: openURL refused: \"" + printable(argument)
                        + "\" is not an http or https address");
                return;
            }
            openInBrowser(argument);
            return;
        }
        String shown = describe(command, argument);
        if (shown != null) notice.show(shown);
    }

    @Override
    public boolean networkAvailable() { return !offline && machineOnline(); }

    /** Offline: the game is told there is no network, whatever the machine has. */
    public void setOffline(boolean offline) { this.offline = offline; }

    /** True while the rating dialog is open (it has the focus; the game is not left). */
    public boolean dialogShowing() { return dialogShowing; }

    @Override
    public void rate(String message, long handle) {
        String[] fields = message.split("/--/", -1);
        String text = fields.length > 0 ? fields[0] : "";
        String[] captions = new String[3];
        for (int i = 0; i < 3; i++) {
            captions[i] = i + 1 < fields.length && !fields[i + 1].isEmpty() ? fields[i + 1] : FALLBACK_CAPTIONS[i];
        }
        dialogShowing = true;
        SwingUtilities.invokeLater(() -> showRatingDialog(text, captions, handle));
    }

    /** The notice last shown (tests), or null. */
    public String lastNotice() { return notice.lastText(); }

    /** What a phone shows for a command, in words; null for the ones it shows nothing for. */
    static String describe(String command, String argument) {
        String[] fields = argument.split("/--/", -1);
        switch (command) {
            case "KA_ShowGameCenter": return "Game service: rankings";
            case "KA_ShowAchievement": return "Game service: achievements";
            case "KA_ShowLeaderboard": return "Leaderboard " + argument;
            case "KA_ReportScore":
                return fields.length == 2 ? "Score " + fields[1] + " sent to leaderboard " + fields[0]
                                          : "Score sent: " + argument;
            case "KA_ReportAchievement": return "Achievement unlocked: " + argument;
            case "KA_ShowInterstitial": return "An advert would show here";
            default: return null;
        }
    }

    /** "http://" or "https://" (any case), a host, and no blank or control character anywhere. */
    public static boolean isOpenableUrl(String address) {
        String lower = address.toLowerCase(Locale.ROOT);
        int hostStart;
        if (lower.startsWith("https://")) hostStart = 8;
        else if (lower.startsWith("http://")) hostStart = 7;
        else return false;
        for (int i = 0; i < address.length(); i++) {
            char c = address.charAt(i);
            if (c <= 0x20 || c == 0x7f) return false;
        }
        int hostEnd = hostStart;
        while (hostEnd < address.length() && "/?#".indexOf(address.charAt(hostEnd)) < 0) hostEnd++;
        String authority = address.substring(hostStart, hostEnd);
        String host = authority.substring(authority.lastIndexOf('@') + 1);
        return !host.isEmpty() && host.charAt(0) != ':';
    }

    static boolean machineOnline() {
        try {
            for (NetworkInterface i : Collections.list(NetworkInterface.getNetworkInterfaces())) {
                if (i.isUp() && !i.isLoopback() && i.getInetAddresses().hasMoreElements()) return true;
            }
        } catch (SocketException e) {
            System.err.println("E/TesselHost: the network interfaces cannot be listed: " + e.getMessage());
        }
        return false;
    }

    private static void openInBrowser(String address) {
        try {
            new ProcessBuilder(BROWSER, address).inheritIO().start();
        } catch (IOException e) {
            System.err.println("E/TesselHost: " + BROWSER + " did not start: " + e.getMessage());
        }
    }

    private void showRatingDialog(String text, String[] captions, long handle) {
        // The text wraps at about the game window's width.
        String html = "<html><body style='width: 240px'>" + text.replace("&", "&amp;").replace("<", "&lt;")
                .replace(">", "&gt;").replace("\n", "<br>") + "</body></html>";
        JOptionPane pane = new JOptionPane(html, JOptionPane.QUESTION_MESSAGE, JOptionPane.DEFAULT_OPTION, null,
                captions, captions[1]);
        JDialog dialog = pane.createDialog(DIALOG_TITLE);
        dialog.setModal(false);
        dialog.setAlwaysOnTop(true);  // over the game window, which keeps drawing below it
        dialog.setDefaultCloseOperation(WindowConstants.DISPOSE_ON_CLOSE);
        Rectangle game = gameBounds.get();
        if (game != null) {
            Rectangle screen = GraphicsEnvironment.getLocalGraphicsEnvironment().getMaximumWindowBounds();
            int x = game.x + (game.width - dialog.getWidth()) / 2, y = game.y + (game.height - dialog.getHeight()) / 2;
            x = Math.max(screen.x, Math.min(x, screen.x + screen.width - dialog.getWidth()));
            y = Math.max(screen.y, Math.min(y, screen.y + screen.height - dialog.getHeight()));
            dialog.setLocation(x, y);
        }
        boolean[] answered = {false};
        pane.addPropertyChangeListener(JOptionPane.VALUE_PROPERTY, e -> {
            if (answered[0] || e.getNewValue() == JOptionPane.UNINITIALIZED_VALUE) return;
            answered[0] = true;
            int chosen = -1;
            for (int i = 0; i < captions.length; i++) if (captions[i].equals(e.getNewValue())) chosen = i;
            String answer = chosen >= 0 ? ANSWERS[chosen] : ANSWERS[0];
            System.err.println("I/TesselHost: rating dialog answered " + answer);
            TesselUFree.answerRating(handle, answer);
            dialog.dispose();
            dialogShowing = false;
        });
        dialog.setVisible(true);
    }

    /** The dialog's button with this caption (tests). */
    public static JButton findButton(java.awt.Container in, String caption) {
        for (java.awt.Component c : in.getComponents()) {
            if (c instanceof JButton && caption.equals(((JButton) c).getText())) return (JButton) c;
            if (c instanceof java.awt.Container) {
                JButton found = findButton((java.awt.Container) c, caption);
                if (found != null) return found;
            }
        }
        return null;
    }

    static String printable(String text) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < text.length() && out.length() < 512; i++) {
            char c = text.charAt(i);
            if (c < 0x20 || c == 0x7f) out.append(String.format("\\x%02x", (int) c));
            else if (c == '"' || c == '\\') out.append('\\').append(c);
            else out.append(c);
        }
        return out.toString();
    }
}
