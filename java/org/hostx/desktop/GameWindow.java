package org.hostx.desktop;

import com.jogamp.common.nio.Buffers;
import com.jogamp.nativewindow.WindowClosingProtocol.WindowClosingMode;
import com.jogamp.nativewindow.util.Point;
import com.jogamp.newt.event.KeyAdapter;
import com.jogamp.newt.event.KeyEvent;
import com.jogamp.newt.event.MouseAdapter;
import com.jogamp.newt.event.MouseEvent;
import com.jogamp.newt.event.WindowAdapter;
import com.jogamp.newt.event.WindowEvent;
import com.jogamp.newt.opengl.GLWindow;
import com.jogamp.opengl.GL;
import com.jogamp.opengl.GLAutoDrawable;
import com.jogamp.opengl.GLCapabilities;
import com.jogamp.opengl.GLEventListener;
import com.jogamp.opengl.GLProfile;
import com.jogamp.opengl.util.FPSAnimator;
import com.lanternworks.rovozororev.TesselUFree;
import org.hostx.lib.HostxRenderer;

import java.awt.Rectangle;
import java.nio.ByteBuffer;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicLong;

/**
 * The phone's GL view in a desktop window: a NEWT window with a GLES2 context (EGL) whose
 * GLEventListener drives libtessel.so as a phone's renderer does. init gives the library the
 * surface, display draws one frame at 60 frames a second (JOGL swaps), reshape gives it the new
 * size. The mouse is a finger (origin top left), keys go by the desktop host's names, losing the
 * focus sends the game to the background and getting it back brings it to the foreground, and
 * closing the window ends the program cleanly.
 *
 * Every call into the library is made by the thread that draws: the animator's. When JOGL
 * delivers init or reshape on another thread, the next display hands the surface over again
 * (the library moves its GL thread to the caller of nativeInit).
 *
 * Usage: GameWindow ASSETS DATA_DIR [--size WIDTHxHEIGHT] [--offline]
 */
public final class GameWindow {
    public static final String TITLE = "Tessel";
    private static final int MOUSE_TOUCH = 1;

    /** A frame read back from the window's framebuffer: RGBA, top row first. */
    public static final class Frame {
        public final int width, height;
        public final byte[] rgba;

        Frame(int width, int height, byte[] rgba) {
            this.width = width;
            this.height = height;
            this.rgba = rgba;
        }
    }

    private final HostxRenderer renderer;
    private final DesktopServices services;
    private final AtomicLong frames = new AtomicLong();
    private final CountDownLatch closed = new CountDownLatch(1);
    private volatile GLWindow window;
    private FPSAnimator animator;
    private volatile boolean background = false;
    private volatile boolean closing = false;

    // The drawing thread's own state.
    private Thread surfaceThread;
    private int surfaceWidth, surfaceHeight;
    private volatile boolean sizeChanged;

    private GameWindow(HostxRenderer renderer, DesktopServices services) {
        this.renderer = renderer;
        this.services = services;
    }

    /**
     * Opens the window of width × height pixels and starts the game in it, answered by the
     * desktop's services ({@link DesktopServices}; `offline`: no network whatever the machine
     * has). The library must be loaded.
     */
    public static GameWindow open(String assets, String dataDir, int width, int height, boolean offline) {
        HostxRenderer renderer = new HostxRenderer(TesselUFree.CLASS_NAME);
        TesselUFree.setRenderer(renderer);
        GameWindow[] self = new GameWindow[1];
        DesktopServices services = new DesktopServices(() -> self[0] != null ? self[0].screenBounds() : null);
        services.setOffline(offline);
        self[0] = new GameWindow(renderer, services);
        TesselUFree.setServices(services);
        renderer.setPaths(assets, dataDir);
        self[0].makeDrawable(width, height, -1, -1);
        return self[0];
    }

    public DesktopServices services() { return services; }
    public long frameCount() { return frames.get(); }
    /** The X window (xdotool's window id). */
    public long windowHandle() { return window.getWindowHandle(); }

    /** Where the drawing surface is on the screen. */
    public Rectangle screenBounds() {
        GLWindow w = window;
        if (w == null) return null;
        Point p = w.getLocationOnScreen(null);
        return new Rectangle(p.getX(), p.getY(), w.getSurfaceWidth(), w.getSurfaceHeight());
    }

    /** The next frame's pixels, read from the framebuffer after the game drew it, before the swap. */
    public Frame capture() {
        Frame[] out = new Frame[1];
        window.invoke(true, drawable -> {
            int w = drawable.getSurfaceWidth(), h = drawable.getSurfaceHeight();
            ByteBuffer pixels = Buffers.newDirectByteBuffer(w * h * 4);
            GL gl = drawable.getGL();
            gl.glPixelStorei(GL.GL_PACK_ALIGNMENT, 1);
            gl.glReadPixels(0, 0, w, h, GL.GL_RGBA, GL.GL_UNSIGNED_BYTE, pixels);
            byte[] rgba = new byte[w * h * 4];
            for (int row = 0; row < h; row++) {  // GL's rows run bottom up
                pixels.position((h - 1 - row) * w * 4);
                pixels.get(rgba, row * w * 4, w * 4);
            }
            out[0] = new Frame(w, h, rgba);
            return true;
        });
        return out[0];
    }

    /**
     * The GL drawable goes away with its context and a new one is made in the same place, drawn
     * by a new animator thread, as a phone's GL view does after a pause. The game goes on.
     */
    public synchronized void recreateDrawable() {
        GLWindow old = window;
        Rectangle where = screenBounds();
        // The old window's destruction is not the player leaving: it sends no background.
        old.removeWindowListener(windowEvents);
        animator.stop();
        old.destroy();
        makeDrawable(where.width, where.height, where.x, where.y);
    }

    /** Ends the program as closing the window does: the game goes to the background, then exit. */
    public void close(int status) {
        if (closing) return;
        closing = true;
        Thread closer = new Thread(() -> {
            if (!background) window.invoke(true, drawable -> {
                renderer.onPause();
                return true;
            });
            animator.stop();
            window.destroy();
            closed.countDown();
            System.exit(status);
        }, "tessel-close");
        closer.start();
    }

    private synchronized void makeDrawable(int width, int height, int x, int y) {
        GLCapabilities caps = new GLCapabilities(GLProfile.get(GLProfile.GLES2));
        GLWindow w = GLWindow.create(caps);
        w.setTitle(TITLE);
        w.setSize(width, height);
        if (x >= 0 && y >= 0) w.setPosition(x, y);
        w.setDefaultCloseOperation(WindowClosingMode.DO_NOTHING_ON_CLOSE);
        w.addGLEventListener(glEvents);
        w.addMouseListener(mouseEvents);
        w.addKeyListener(keyEvents);
        w.addWindowListener(windowEvents);
        window = w;
        animator = new FPSAnimator(w, 60, true);
        animator.start();
        w.setVisible(true);
        w.requestFocus();
    }

    private final GLEventListener glEvents = new GLEventListener() {
        @Override public void init(GLAutoDrawable drawable) {
            drawable.getGL().setSwapInterval(0);  // the animator keeps the pace
            surface(drawable.getSurfaceWidth(), drawable.getSurfaceHeight());
        }

        @Override public void reshape(GLAutoDrawable drawable, int x, int y, int width, int height) {
            if (width == surfaceWidth && height == surfaceHeight) return;
            surfaceWidth = width;
            surfaceHeight = height;
            sizeChanged = true;
        }

        @Override public void display(GLAutoDrawable drawable) {
            if (Thread.currentThread() != surfaceThread || sizeChanged) {
                surface(drawable.getSurfaceWidth(), drawable.getSurfaceHeight());
            }
            renderer.onDrawFrame();
            frames.incrementAndGet();
        }

        @Override public void dispose(GLAutoDrawable drawable) {
            // The context goes with the drawable; the library forgets its objects at the next init.
        }
    };

    private void surface(int width, int height) {
        surfaceThread = Thread.currentThread();
        surfaceWidth = width;
        surfaceHeight = height;
        sizeChanged = false;
        renderer.onSurfaceCreated(width, height);
    }

    private final MouseAdapter mouseEvents = new MouseAdapter() {
        @Override public void mousePressed(MouseEvent e) {
            if (e.getButton() == MouseEvent.BUTTON1) renderer.touchBegin(MOUSE_TOUCH, e.getX(), e.getY());
        }

        @Override public void mouseDragged(MouseEvent e) {
            if (e.isButtonDown(MouseEvent.BUTTON1)) renderer.touchMove(MOUSE_TOUCH, e.getX(), e.getY());
        }

        @Override public void mouseReleased(MouseEvent e) {
            if (e.getButton() == MouseEvent.BUTTON1) renderer.touchEnd(MOUSE_TOUCH, e.getX(), e.getY());
        }
    };

    private final KeyAdapter keyEvents = new KeyAdapter() {
        @Override public void keyPressed(KeyEvent e) {
            if (e.isAutoRepeat()) return;  // the game repeats held keys itself
            if (e.getKeyCode() == KeyEvent.VK_F11) {
                window.setFullscreen(!window.isFullscreen());
                return;
            }
            String name = KeyNames.of(e);
            if (name != null) renderer.key(name, true);
        }

        @Override public void keyReleased(KeyEvent e) {
            if (e.isAutoRepeat() || e.getKeyCode() == KeyEvent.VK_F11) return;
            String name = KeyNames.of(e);
            if (name != null) renderer.key(name, false);
        }
    };

    private final WindowAdapter windowEvents = new WindowAdapter() {
        @Override public void windowLostFocus(WindowEvent e) {
            // Our own rating dialog takes the focus without the player leaving the game.
            if (closing || background || services.dialogShowing()) return;
            background = true;
            renderer.onPause();
        }

        @Override public void windowGainedFocus(WindowEvent e) {
            if (!background || closing) return;
            background = false;
            renderer.onResume();
        }

        @Override public void windowDestroyNotify(WindowEvent e) { close(0); }
    };

    /** Blocks until the window was closed. */
    public void awaitClose() throws InterruptedException { closed.await(); }

    public static void main(String[] args) throws Exception {
        if (args.length < 2) {
            System.err.println("usage: GameWindow ASSETS DATA_DIR [--size WIDTHxHEIGHT] [--offline]");
            System.exit(2);
        }
        // The design frame, made smaller to fit the screen when it does not.
        int width = 640, height = 960;
        Rectangle screen = java.awt.GraphicsEnvironment.getLocalGraphicsEnvironment().getMaximumWindowBounds();
        if (screen.height * 9 / 10 < height) {
            height = screen.height * 9 / 10;
            width = height * 2 / 3;
        }
        boolean offline = false;
        for (int i = 2; i < args.length; i++) {
            if (args[i].equals("--offline")) {
                offline = true;
            } else if (args[i].equals("--size") && i + 1 < args.length) {
                String[] wh = args[++i].split("x");
                width = Integer.parseInt(wh[0]);
                height = Integer.parseInt(wh[1]);
            } else {
                System.err.println("GameWindow: unknown argument " + args[i]);
                System.exit(2);
            }
        }
        TesselUFree.loadLibrary();
        GameWindow game = open(args[0], args[1], width, height, offline);
        game.awaitClose();
    }
}
