import com.lanternworks.rovozororev.TesselUFree;
import org.hostx.lib.HostxRenderer;

import java.io.File;

/**
 * Calls System.exit(7) from the main thread while another thread draws frames as fast as it can:
 * the library must end the frame in progress and then stay out of the engine while the process
 * tears it down. exit_while_drawing.sh runs it many times and checks every exit.
 *
 * Usage: ExitWhileDrawing MODE ASSETS DATA_DIR DELAY_MS, MODE "offscreen" (a thread of our own
 * draws into the software surface, in Classic from the menu on) or "window" (the desktop window;
 * its animator draws with GL).
 */
public class ExitWhileDrawing {
    static volatile boolean menu = false;

    public static void main(String[] args) throws Exception {
        String mode = args[0], assets = args[1];
        String data = new File(args[2]).getAbsolutePath();
        long delay = Long.parseLong(args[3]);
        new File(data).mkdirs();
        TesselUFree.loadLibrary();
        if (mode.equals("window")) {
            org.hostx.desktop.GameWindow.open(assets, data, 320, 480, true);
        } else {
            HostxRenderer renderer = new HostxRenderer(TesselUFree.CLASS_NAME);
            TesselUFree.setRenderer(renderer);
            TesselUFree.setServices(new TesselUFree.Services() {
                @Override public void command(String command, String argument) {
                    if (command.equals("KA_InitGameCenter")) menu = true;
                }
                @Override public boolean networkAvailable() { return false; }
                @Override public void rate(String message, long handle) {}
            });
            Thread gl = new Thread(() -> {
                renderer.setPaths(assets, data);
                renderer.onSurfaceCreated(320, 480);
                int sinceMenu = 0;
                while (true) {
                    renderer.onDrawFrame();
                    // Classic from the menu: more of the engine at work in every frame.
                    if (menu && ++sinceMenu == 40) {
                        renderer.touchBegin(0, 160, 225);
                        renderer.onDrawFrame();
                        renderer.touchEnd(0, 160, 225);
                    }
                }
            }, "drawing");
            gl.start();
        }
        Thread.sleep(delay);
        System.out.println("exiting after " + delay + " ms");
        System.exit(7);
    }
}
