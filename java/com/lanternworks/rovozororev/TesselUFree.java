package com.lanternworks.rovozororev;

import org.hostx.lib.HostxRenderer;

/**
 * The host activity. The library calls hostEventType2, hostGetNetworkStatus and hostKaRate on a
 * bare instance made without a constructor, so everything those methods reach is static.
 *
 * What the phone's services do with each command is the business of a {@link Services}
 * implementation; the built-in one logs the commands, reports no network and never answers
 * a rating dialog.
 */
public class TesselUFree {
    /** The class name the library looks the host methods up under. */
    public static final String CLASS_NAME = "com/lanternworks/rovozororev/TesselUFree";

    /** The phone's services as the library sees them. Called on the GL thread. */
    public interface Services {
        void command(String command, String argument);
        boolean networkAvailable();
        /** Show the dialog; answer later with {@link TesselUFree#answerRating}. */
        void rate(String message, long handle);
    }

    private static final Services LOG_ONLY = new Services() {
        @Override public void command(String command, String argument) {
            System.err.println("I/TesselHost: command " + command + " \"" + argument + "\"");
        }
        @Override public boolean networkAvailable() { return false; }
        @Override public void rate(String message, long handle) {
            System.err.println("I/TesselHost: rating dialog \"" + message + "\" left unanswered");
        }
    };

    private static volatile Services services = LOG_ONLY;
    private static volatile HostxRenderer renderer;

    public static void loadLibrary() { System.loadLibrary("tessel"); }
    public static void setServices(Services s) { services = (s != null) ? s : LOG_ONLY; }
    public static void setRenderer(HostxRenderer r) { renderer = r; }
    public static HostxRenderer renderer() { return renderer; }

    /**
     * Completes a rating dialog: the answer is handed to the library on the GL thread before the
     * next frame. "REVIEWED" means the player chose to rate.
     */
    public static void answerRating(long handle, String result) {
        HostxRenderer r = renderer;
        if (r != null) {
            r.queueEvent(() -> nativeExecute(handle, result));
        }
    }

    // Called by the library.
    public void hostEventType2(String command, String argument) { services.command(command, argument); }
    public boolean hostGetNetworkStatus() { return services.networkAvailable(); }
    public void hostKaRate(String message, long handle) { services.rate(message, handle); }

    // Provided by the library; GL thread only.
    public static native int nativeGetGameStatus();
    public static native void nativeDisplayPauseMenu();
    public static native void nativeExecute(long handle, String result);

    /**
     * A headless run: {@code TesselUFree ASSETS DATA_DIR FRAMES [WIDTH HEIGHT]} steps the game for
     * FRAMES frames on an offscreen surface and logs the commands it sends.
     */
    public static void main(String[] args) {
        if (args.length < 3) {
            System.err.println("usage: TesselUFree ASSETS DATA_DIR FRAMES [WIDTH HEIGHT]");
            System.exit(2);
        }
        int frames = Integer.parseInt(args[2]);
        int width = args.length > 4 ? Integer.parseInt(args[3]) : 640;
        int height = args.length > 4 ? Integer.parseInt(args[4]) : 960;
        loadLibrary();
        HostxRenderer r = new HostxRenderer(CLASS_NAME);
        setRenderer(r);
        r.setPaths(args[0], args[1]);
        r.onSurfaceCreated(width, height);
        for (int i = 0; i < frames; i++) {
            r.onDrawFrame();
        }
    }
}
