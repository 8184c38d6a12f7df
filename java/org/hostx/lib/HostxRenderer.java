package org.hostx.lib;

import java.util.concurrent.ConcurrentLinkedQueue;

/**
 * Drives libtessel.so from one thread, the "GL thread": every native call of the library and
 * every queued event runs on the thread that calls {@link #onSurfaceCreated} and
 * {@link #onDrawFrame}. Other threads hand work over with {@link #queueEvent}.
 *
 * With a GL context current on that thread when {@link #onSurfaceCreated} is called, the library
 * draws each frame into that context's framebuffer and the host swaps; without one it draws
 * offscreen. A new context (a new GL view or drawable) calls {@link #onSurfaceCreated} again, on
 * whatever thread now has it: that thread becomes the GL thread.
 *
 * At exit a shutdown hook lets the library end the frame in progress before the process tears
 * it down; from then on every call returns without effect.
 */
public class HostxRenderer {
    static {
        Runtime.getRuntime().addShutdownHook(new Thread(HostxRenderer::exitHook, "tessel-exit"));
    }

    private static void exitHook() {
        try {
            nativeExit();
        } catch (UnsatisfiedLinkError notLoaded) {
            // The library was never loaded: nothing to end.
        }
    }

    private final String activityClassName;
    private final ConcurrentLinkedQueue<Runnable> events = new ConcurrentLinkedQueue<>();

    /** @param activityClassName the host activity class in slash form, e.g. "a/b/Host". */
    public HostxRenderer(String activityClassName) {
        this.activityClassName = activityClassName;
    }

    /** Optional, before the first surface: where the assets are and where the game may write. */
    public void setPaths(String assetRoot, String writableDir) {
        nativeSetPaths(assetRoot, writableDir);
    }

    /**
     * The surface exists (first start, again after the context was lost and made again, and with
     * the same context when its size changed).
     */
    public void onSurfaceCreated(int width, int height) {
        nativeInit(width, height, activityClassName);
    }

    /** One frame of 1/60 s, after the events queued since the last frame. */
    public void onDrawFrame() {
        Runnable event;
        while ((event = events.poll()) != null) {
            event.run();
        }
        nativeRender();
    }

    /** Runs {@code event} on the GL thread before the next frame. Safe from any thread. */
    public void queueEvent(Runnable event) {
        events.add(event);
    }

    // Touches in surface pixels, origin at the top left.
    public void touchBegin(int id, float x, float y) { nativeTouchesBegin(id, x, y); }
    public void touchMove(int id, float x, float y) { nativeTouchesMove(id, x, y); }
    public void touchEnd(int id, float x, float y) { nativeTouchesEnd(id, x, y); }
    public void touchCancel(int id, float x, float y) { nativeTouchesCancel(id, x, y); }

    /**
     * A key pressed or let go, under the desktop host's names: SDL's key names in lower case
     * ("left", "space", "return", "escape", "a", "f1"). No auto-repeat presses.
     */
    public void key(String name, boolean down) { nativeKey(name, down); }

    /** The app goes to the background / comes back to the foreground. */
    public void onPause() { nativeOnPause(); }
    public void onResume() { nativeOnResume(); }

    public static native void nativeSetPaths(String assetRoot, String writableDir);
    public static native void nativeInit(int width, int height, String activityClassName);
    public static native void nativeRender();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int id, float x, float y);
    public static native void nativeOnPause();
    public static native void nativeOnResume();
    public static native void nativeKey(String name, boolean down);
    public static native void nativeExit();
}
