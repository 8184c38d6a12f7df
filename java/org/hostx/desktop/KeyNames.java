package org.hostx.desktop;

import com.jogamp.newt.event.KeyEvent;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * NEWT's keys under the names the desktop host gives the game: SDL's key names in lower case.
 * Characters follow the keyboard layout (the key symbol), as SDL's key codes do.
 */
public final class KeyNames {
    private static final Map<Short, String> NAMES = new HashMap<>();

    private static void put(short key, String name) { NAMES.put(key, name); }

    static {
        put(KeyEvent.VK_LEFT, "left");
        put(KeyEvent.VK_RIGHT, "right");
        put(KeyEvent.VK_UP, "up");
        put(KeyEvent.VK_DOWN, "down");
        put(KeyEvent.VK_SPACE, "space");
        put(KeyEvent.VK_ENTER, "return");
        put(KeyEvent.VK_ESCAPE, "escape");
        put(KeyEvent.VK_BACK_SPACE, "backspace");
        put(KeyEvent.VK_TAB, "tab");
        put(KeyEvent.VK_DELETE, "delete");
        put(KeyEvent.VK_INSERT, "insert");
        put(KeyEvent.VK_HOME, "home");
        put(KeyEvent.VK_END, "end");
        put(KeyEvent.VK_PAGE_UP, "pageup");
        put(KeyEvent.VK_PAGE_DOWN, "pagedown");
        put(KeyEvent.VK_SHIFT, "left shift");
        put(KeyEvent.VK_CONTROL, "left ctrl");
        put(KeyEvent.VK_ALT, "left alt");
        put(KeyEvent.VK_ALT_GRAPH, "right alt");
        put(KeyEvent.VK_CAPS_LOCK, "capslock");
        put(KeyEvent.VK_PAUSE, "pause");
        put(KeyEvent.VK_MINUS, "-");
        put(KeyEvent.VK_EQUALS, "=");
        put(KeyEvent.VK_COMMA, ",");
        put(KeyEvent.VK_PERIOD, ".");
        put(KeyEvent.VK_SLASH, "/");
        put(KeyEvent.VK_SEMICOLON, ";");
        put(KeyEvent.VK_QUOTE, "'");
        put(KeyEvent.VK_OPEN_BRACKET, "[");
        put(KeyEvent.VK_CLOSE_BRACKET, "]");
        put(KeyEvent.VK_BACK_SLASH, "\\");
        put(KeyEvent.VK_BACK_QUOTE, "`");
        put(KeyEvent.VK_ADD, "keypad +");
        put(KeyEvent.VK_SUBTRACT, "keypad -");
        put(KeyEvent.VK_MULTIPLY, "keypad *");
        put(KeyEvent.VK_DIVIDE, "keypad /");
        put(KeyEvent.VK_DECIMAL, "keypad .");
        for (int i = 0; i < 10; i++) {
            put((short) (KeyEvent.VK_0 + i), String.valueOf((char) ('0' + i)));
            put((short) (KeyEvent.VK_NUMPAD0 + i), "keypad " + i);
        }
        for (int i = 0; i < 26; i++) put((short) (KeyEvent.VK_A + i), String.valueOf((char) ('a' + i)));
        for (int i = 0; i < 12; i++) put((short) (KeyEvent.VK_F1 + i), "f" + (i + 1));
    }

    private KeyNames() {}

    /** The game's name of the key (its symbol under the layout), or null for a key it has none for. */
    public static String of(KeyEvent e) {
        String name = NAMES.get(e.getKeySymbol());
        return name != null ? name : NAMES.get(e.getKeyCode());
    }

    /** Every name this host may send (tests: each must be one the library knows). */
    public static List<String> all() { return new ArrayList<>(NAMES.values()); }
}
