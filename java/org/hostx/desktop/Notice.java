package org.hostx.desktop;

import java.awt.BorderLayout;
import java.awt.Color;
import java.awt.Font;
import java.awt.Rectangle;
import java.util.function.Supplier;
import javax.swing.BorderFactory;
import javax.swing.JLabel;
import javax.swing.JWindow;
import javax.swing.SwingUtilities;
import javax.swing.Timer;

/**
 * A line of text over the top of the game window for a few seconds, where a phone's game service
 * shows its banners. A newer line replaces the one showing. Safe from any thread.
 */
final class Notice {
    private static final int SHOWN_MS = 2500;

    private final Supplier<Rectangle> gameBounds;
    private volatile String lastText;
    private JWindow window;  // Swing's thread only
    private JLabel label;
    private Timer hide;

    Notice(Supplier<Rectangle> gameBounds) { this.gameBounds = gameBounds; }

    String lastText() { return lastText; }

    void show(String text) {
        lastText = text;
        SwingUtilities.invokeLater(() -> showNow(text));
    }

    private void showNow(String text) {
        if (window == null) {
            window = new JWindow();
            window.setFocusableWindowState(false);  // the game keeps the keyboard
            window.setAlwaysOnTop(true);
            label = new JLabel("", JLabel.CENTER);
            label.setOpaque(true);
            label.setBackground(new Color(30, 30, 40));
            label.setForeground(Color.WHITE);
            label.setFont(label.getFont().deriveFont(Font.BOLD, 15f));
            label.setBorder(BorderFactory.createEmptyBorder(10, 18, 10, 18));
            window.getContentPane().add(label, BorderLayout.CENTER);
            hide = new Timer(SHOWN_MS, e -> window.setVisible(false));
            hide.setRepeats(false);
        }
        label.setText(text);
        window.pack();
        Rectangle game = gameBounds.get();
        if (game != null) window.setLocation(game.x + (game.width - window.getWidth()) / 2, game.y + 24);
        window.setVisible(true);
        hide.restart();
    }
}
