import com.lanternworks.rovozororev.TesselUFree;
import org.hostx.lib.HostxRenderer;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * A careless host against libtessel.so in this JVM: surfaces of absurd sizes, entries called from
 * threads other than the GL thread, and a flood of forged rating handles. The game must neither
 * crash nor run anything beside its GL thread. host_threads.sh checks the log's length.
 *
 * Usage: HostThreadsTest ASSETS DATA_DIR. Exit status 0 when every check passed.
 */
public class HostThreadsTest {
    static final int WIDTH = 320, HEIGHT = 480;
    static int failures = 0;

    static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    static final class Recorder implements TesselUFree.Services {
        volatile Thread glThread = Thread.currentThread();
        final List<String> commands = new ArrayList<>();
        volatile int offThreadCalls = 0;
        final List<Long> handles = new ArrayList<>();
        @Override public synchronized void command(String command, String argument) {
            if (Thread.currentThread() != glThread) offThreadCalls++;
            commands.add(command);
        }
        @Override public boolean networkAvailable() { return false; }
        @Override public synchronized void rate(String message, long handle) {
            if (Thread.currentThread() != glThread) offThreadCalls++;
            handles.add(handle);
        }
    }

    static String reviewed(Path settings) throws Exception {
        if (!Files.exists(settings)) return "";
        String xml = new String(Files.readAllBytes(settings), StandardCharsets.UTF_8);
        int at = xml.indexOf("<key>USER_DEF_REVIEWED</key>");
        if (at < 0) return "";
        int start = xml.indexOf("<integer>", at) + 9;
        return xml.substring(start, xml.indexOf("</integer>", start)).trim();
    }

    static void frames(HostxRenderer renderer, int n) {
        for (int i = 0; i < n; i++) renderer.onDrawFrame();
    }

    /** Starts `count` threads running `body` until `stop`; returns them. */
    static List<Thread> crowd(int count, AtomicBoolean stop, Runnable body) {
        List<Thread> threads = new ArrayList<>();
        for (int i = 0; i < count; i++) {
            Thread t = new Thread(() -> { while (!stop.get()) body.run(); });
            t.start();
            threads.add(t);
        }
        return threads;
    }

    public static void main(String[] args) throws Exception {
        String assets = args[0];
        Path data = new File(args[1]).toPath().toAbsolutePath();
        Files.createDirectories(data);
        for (File f : data.toFile().listFiles()) f.delete();
        // The 30th build of the menu asks for a rating: a pending handle for the thread checks.
        Path settings = RatingDue.write(data);

        TesselUFree.loadLibrary();
        Recorder host = new Recorder();
        TesselUFree.setServices(host);
        HostxRenderer renderer = new HostxRenderer(TesselUFree.CLASS_NAME);
        TesselUFree.setRenderer(renderer);
        // Before any surface, eight threads set the paths at once (this freed one string twice):
        // the first caller is the GL thread, the others hand their calls over.
        List<Thread> setters = new ArrayList<>();
        for (int t = 0; t < 8; t++) {
            Thread setter = new Thread(() -> {
                for (int i = 0; i < 500; i++) renderer.setPaths(assets, data.toString());
            });
            setter.start();
            setters.add(setter);
        }
        for (Thread t : setters) t.join();
        check(true, "eight threads setting the paths before any surface do not crash");

        // A surface beyond what a window may be is refused; the next frame draws nothing.
        renderer.onSurfaceCreated(30000, 30000);
        frames(renderer, 120);
        check(host.handles.isEmpty() && !Files.exists(data.resolve("gamedata.plist")),
              "nativeInit(30000, 30000) is refused: nativeRender runs no game on it");
        renderer.onSurfaceCreated(WIDTH, HEIGHT);
        for (int i = 0; i < 600 && host.handles.isEmpty(); i++) renderer.onDrawFrame();
        check(host.handles.size() == 1, "the game runs on a surface of a sane size and asks for a rating");

        // A second surface of 46341² or 65536² (pitch × height past 2^31) keeps the old one.
        for (int side : new int[] {46341, 65536, 0}) {
            renderer.onSurfaceCreated(side, side);
            frames(renderer, 3);
        }
        TesselUFree.nativeDisplayPauseMenu();
        frames(renderer, 3);
        check(TesselUFree.nativeGetGameStatus() == 0 && host.handles.size() == 1,
              "second surfaces of 46341, 65536 and 0 a side are refused and the game goes on");

        // A new GL view brings a new thread: its nativeInit moves the GL thread there, and the game
        // goes on there (a tap on the ranking button answers on it); the old thread's frames are
        // refused from then on.
        frames(renderer, 40);
        int before = host.commands.size();
        Thread newView = new Thread(() -> {
            host.glThread = Thread.currentThread();
            renderer.onSurfaceCreated(WIDTH, HEIGHT);
            float x = 320f * WIDTH / 640f, y = HEIGHT - 190f * HEIGHT / 960f;
            renderer.touchBegin(0, x, y);
            frames(renderer, 2);
            renderer.touchEnd(0, x, y);
            frames(renderer, 4);
        });
        newView.start();
        newView.join();
        check(host.commands.size() == before + 1 && host.commands.get(before).equals("KA_ShowGameCenter")
                && host.offThreadCalls == 0, "nativeInit on a new thread moves the GL thread there and the game goes on");
        float ax = 320f * WIDTH / 640f, ay = HEIGHT - 120f * HEIGHT / 960f;  // the achievement button
        renderer.touchBegin(0, ax, ay);
        frames(renderer, 2);
        renderer.touchEnd(0, ax, ay);
        frames(renderer, 30);
        check(host.commands.size() == before + 1, "the old thread's frames are refused: its touches wait for the new one");

        // And back: the first thread's nativeInit makes it the GL thread again.
        host.glThread = Thread.currentThread();
        renderer.onSurfaceCreated(WIDTH, HEIGHT);
        frames(renderer, 30);
        check(host.commands.size() == before + 2 && host.commands.get(before + 1).equals("KA_ShowAchievement"),
              "its nativeInit takes the GL thread back, and the waiting touches reach the game");

        // Frames and touches from four other threads while the GL thread draws.
        AtomicBoolean stop = new AtomicBoolean(false);
        List<Thread> threads = crowd(4, stop, () -> {
            HostxRenderer.nativeRender();
            renderer.touchBegin(3, 160, 240);
            renderer.touchMove(3, 150, 250);
            renderer.touchEnd(3, 150, 250);
            TesselUFree.nativeGetGameStatus();
        });
        for (int i = 0; i < 120; i++) renderer.onDrawFrame();
        stop.set(true);
        for (Thread t : threads) t.join();
        frames(renderer, 5);
        check(host.offThreadCalls == 0, "no host call came from another thread");

        // A rating answered from a second thread completes on the GL thread, at its next frame.
        long handle = host.handles.get(0);
        Thread answer = new Thread(() -> TesselUFree.nativeExecute(handle, "REVIEWED"));
        answer.start();
        answer.join();
        check(reviewed(settings).equals("0"), "the answer from another thread waits for the GL thread");
        frames(renderer, 1);
        check(reviewed(settings).equals("1"), "and completes there before the next frame");
        check(host.offThreadCalls == 0, "still no host call from another thread");

        // Two hundred thousand forged handles, from this thread and another one.
        Thread forger = new Thread(() -> {
            for (long h = 1; h <= 100000; h++) TesselUFree.nativeExecute(0x5000000000L + h, "REVIEWED");
        });
        forger.start();
        for (long h = 1; h <= 100000; h++) TesselUFree.nativeExecute(0x6000000000L + h, "x");
        forger.join();
        frames(renderer, 2);
        check(reviewed(settings).equals("1") && host.offThreadCalls == 0 && host.handles.size() == 1,
              "a flood of forged handles changes nothing");

        System.out.println(failures == 0 ? "all checks passed" : failures + " check(s) failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
