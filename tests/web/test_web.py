#!/usr/bin/env python3
"""The browser version in a real headless Chromium (WebGL through SwiftShader): the built site
served on 127.0.0.1, played with the browser's own key, mouse and touch events.

Frames are stepped by the test (?frames=manual: game time is the frame count, as in the
desktop's --headless runs), so a seeded frame is the same frame on both hosts.

  test_web.py --site build-web/site --desktop build/desktop/tessel [unittest options]
"""
import argparse
import http.server
import io
import os
import random
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402

SITE = None
DESKTOP = None
# A channel differs when it is more than this many levels off; a frame matches when at most
# kMaxDifferentShare of its pixels have such a channel. Text is drawn by the browser's
# rasteriser on the page and by FreeType on the desktop: glyph edges differ by a pixel's
# anti-aliasing, nothing else may.
kLevelTolerance = 16
kMaxDifferentShare = 0.01
# Left alone, a seeded Classic game ends by gravity after about 6600 frames; driven by drops it
# ends well within this many, so a game that ends in time was played by the input under test.
kClassicInputFrames = 3000


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """web/serve.py on a free port of 127.0.0.1."""

    def __init__(self, root):
        self.port = free_port()
        serve = os.path.join(os.path.dirname(__file__), "..", "..", "web", "serve.py")
        self.process = subprocess.Popen([sys.executable, serve, "--root", root, "--port", str(self.port)],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                        env={**os.environ, "TESSEL_SERVE_QUIET": "1"})
        self.process.stdout.readline()  # "serving ..." once it listens
        threading.Thread(target=self.process.stdout.read, daemon=True).start()

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/{query}"

    def close(self):
        self.process.terminate()
        self.process.wait(10)


class PromotionServer:
    """A promotion server on 127.0.0.1 that lets any page ask it (CORS): the answer names its own
    banner, a small PNG. Records the paths it was asked for."""

    def __init__(self):
        banner = io.BytesIO()
        Image.new("RGB", (300, 60), (200, 40, 40)).save(banner, "PNG")
        paths = self.paths = []
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                paths.append(self.path)
                if self.path.startswith("/banner"):
                    body, kind = banner.getvalue(), "image/png"
                else:
                    body = f"http://127.0.0.1:{server.port}/banner-7.png|https://example.org/game".encode()
                    kind = "text/plain"
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Access-Control-Allow-Origin", "*")
                self.end_headers()
                self.wfile.write(body)

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def differing_share(a, b):
    """The share of pixels of which a channel differs by more than kLevelTolerance."""
    diff = ImageChops.difference(a.convert("RGB"), b.convert("RGB"))
    bands = [band.point(lambda v: 255 if v > kLevelTolerance else 0) for band in diff.split()]
    mask = ImageChops.lighter(ImageChops.lighter(bands[0], bands[1]), bands[2])
    return mask.histogram()[255] / (a.width * a.height)


class WebPage(unittest.TestCase):
    server = None

    @classmethod
    def setUpClass(cls):
        cls.server = Server(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def setUp(self):
        self.browser = Browser()
        self.addCleanup(self.browser.close)

    def start(self, query):
        b = self.browser
        b.open(self.server.url(query))
        b.wait_for("typeof Module !== 'undefined' && Module.tessel.state().started", timeout=60)

    def step(self, frames):
        self.browser.evaluate(f"Module.tessel.step({frames})")

    def state(self):
        return self.browser.evaluate("Module.tessel.state()")

    def frame(self):
        return Image.open(io.BytesIO(self.browser.png()))

    def step_until(self, condition, limit, chunk=10, between=None):
        frames = 0
        while frames < limit:
            if condition(self.state()):
                return frames
            if between:
                between()
            self.step(chunk)
            frames += chunk
        self.fail(f"not reached within {limit} frames: {self.state()}")

    def assertNoConsoleErrors(self):
        self.assertEqual(self.browser.errors(), [])

    # (screen, language, largest share of pixels off by more than kLevelTolerance). The menu's
    # words are drawn into its images: the frames agree within a few levels. The Controls page
    # writes its words at run time: glyph edges differ (the page's rasteriser against FreeType).
    SEEDED_FRAMES = [("menu", "en", kMaxDifferentShare), ("controls", "ko", 0.06)]

    def test_seeded_frames_match_the_desktop_software_frames(self):
        for screen, language, tolerance in self.SEEDED_FRAMES:
            with self.subTest(screen=screen):
                self.start(f"?start={screen}&seed=7&lang={language}&frames=manual")
                self.step(60)
                self.assertEqual(self.state()["screen"], screen)
                page = self.frame()
                self.assertEqual(page.size, (640, 960))
                with tempfile.TemporaryDirectory() as data:
                    shot = os.path.join(data, "frame.png")
                    subprocess.run([DESKTOP, "--headless", "--renderer", "software", "--start", screen,
                                    "--seed", "7", "--lang", language, "--frames", "60", "--screenshot", shot,
                                    "--data-dir", data],
                                   check=True, capture_output=True, env={**os.environ, "SDL_AUDIODRIVER": "dummy"})
                    desktop = Image.open(shot)
                    desktop.load()
                share = differing_share(page, desktop)
                print(f"\n{screen} frame 60: {share:.2%} of the pixels differ by more than {kLevelTolerance} levels",
                      file=sys.stderr)
                if share > tolerance:
                    page.save(f"web-{screen}-page.png")
                    desktop.save(f"web-{screen}-desktop.png")
                self.assertLessEqual(share, tolerance)
                self.assertNoConsoleErrors()

    def test_the_page_reaches_the_menu_on_its_own(self):
        # Real time, the page's animation frames: the intro plays and hands over to the menu.
        self.start("?lang=en")
        self.browser.wait_for("Module.tessel.state().screen === 'menu'", timeout=60)
        first = self.browser.evaluate("Module.tesselFirstFrameMs")
        print(f"\nfirst frame {first:.0f} ms after the page started loading", file=sys.stderr)
        # The loading bar ran to its end, and the panel gave way to the canvas.
        self.assertEqual(self.browser.evaluate("document.getElementById('fill').style.width"), "100%")
        self.assertTrue(self.browser.evaluate("document.getElementById('panel').hidden"))
        self.assertNoConsoleErrors()

    def test_the_full_screen_button_goes_full_screen_and_back(self):
        b = self.browser
        self.start("?start=menu&lang=en&frames=manual")
        self.step(30)
        box = b.evaluate("JSON.parse(JSON.stringify(document.getElementById('full').getBoundingClientRect()))")
        x, y = box["x"] + box["width"] / 2, box["y"] + box["height"] / 2
        for expected in (True, False):
            b.mouse("mousePressed", x, y)
            b.mouse("mouseReleased", x, y)
            b.wait_for(f"!!document.fullscreenElement === {str(expected).lower()}", timeout=10)
            self.step(5)
        self.assertEqual(self.state()["screen"], "menu", "the click was the page's, not the game's")
        self.assertNoConsoleErrors()

    def test_without_webgl_the_page_says_so(self):
        b = Browser(extra_args=["--disable-webgl"])
        self.addCleanup(b.close)
        b.open(self.server.url("?lang=en"))
        text = b.wait_for("document.getElementById('panel').innerText.includes('WebGL') && "
                          "document.getElementById('panel').innerText", timeout=30)
        self.assertIn("cannot show Tessel", text)
        self.assertFalse(b.evaluate("document.getElementById('panel').hidden"))
        self.assertFalse(b.evaluate("typeof Module !== 'undefined' && !!Module.calledRun"), "the game was not loaded")
        self.assertEqual(b.errors(), [])

    def test_seeded_classic_by_keys_reaches_its_result_and_its_best_survives_a_reload(self):
        self.start("?start=classic&seed=3&lang=en&frames=manual")
        self.step(30)
        b = self.browser

        def drop():
            b.press("left" if random.random() < 0.5 else "right")
            b.press("space")

        # No sound before the first key (the browsers' autoplay rule), the game's music after it.
        self.assertIsNone(b.evaluate("Module.tesselAudio.ctx"))
        random.seed(3)
        drop()
        self.step(2)
        b.wait_for("Module.tesselAudio.ctx.state === 'running'", timeout=10)
        b.wait_for("!!(Module.tesselAudio.music && Module.tesselAudio.music.source)", timeout=10)
        self.step_until(lambda s: s["gameEnded"], limit=kClassicInputFrames, chunk=20, between=drop)
        score = self.state()["score"]
        self.assertGreater(score, 0)
        # The end strips run, then the result is shown and the record is saved.
        self.step_until(lambda s: s["bestClassic"] == score, limit=1200, chunk=20)
        self.step(120)
        self.assertTrue(self.state()["paused"], "the result overlay shows")
        self.assertNoConsoleErrors()
        # The page again: the best score is read back from the browser's storage.
        b.wait_for("!Module.tesselData.dirty && !Module.tesselData.syncing", timeout=10)
        self.start("?start=menu&frames=manual")
        self.assertEqual(self.state()["bestClassic"], score)

    def test_refused_storage_is_told_once_and_the_game_goes_on(self):
        b = self.browser
        b.send("Page.addScriptToEvaluateOnNewDocument",
               {"source": "Object.defineProperty(window, 'indexedDB', {value: undefined});"})
        self.start("?start=classic&seed=3&lang=en&frames=manual")
        self.assertFalse(self.state()["saveFailed"])
        random.seed(3)
        for game in range(2):
            self.step_until(lambda s: s["gameEnded"], limit=kClassicInputFrames, chunk=20,
                            between=lambda: (b.press("left"), b.press("space")))
            self.step_until(lambda s: s["paused"], limit=1500, chunk=20)
            self.assertTrue(self.state()["saveFailed"], "the player is told the record was not kept")
            b.press("r")  # another game: nothing more is told
            self.step(60)
            self.assertFalse(self.state()["gameEnded"], "R retried")
        refusals = [t for _, t in b.console if "refused its storage" in t]
        self.assertEqual(len(refusals), 1)
        self.assertNoConsoleErrors()

    def test_a_gamepad_plays_through_the_gamepad_api(self):
        # A standard-mapping controller as the Gamepad API reports it (the page polls it each frame).
        b = self.browser
        b.send("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.testPad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 1,
                              axes: [0, 0, 0, 0],
                              buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
            navigator.getGamepads = () => [window.testPad];
            window.padButton = (index, down) => {
                testPad.buttons[index] = {pressed: down, touched: down, value: down ? 1 : 0};
                testPad.timestamp++;
            };"""})
        self.start("?start=classic&seed=6&lang=en&frames=manual")
        self.step(30)

        def drop():  # B drops, the stick pushed left moves first
            b.evaluate("testPad.axes[0] = -1; testPad.timestamp++")
            self.step(2)
            b.evaluate("testPad.axes[0] = 0; padButton(1, true)")
            self.step(2)
            b.evaluate("padButton(1, false)")

        self.step_until(lambda s: s["gameEnded"], limit=kClassicInputFrames, chunk=20, between=drop)
        self.step_until(lambda s: s["paused"], limit=1500, chunk=20)
        self.assertNoConsoleErrors()

    def test_a_name_typed_through_the_text_field_and_an_input_method_is_kept(self):
        b = self.browser
        self.start("?start=options&lang=ko&frames=manual")
        self.step(60)
        before = self.state()["player"]
        b.mouse("mousePressed", 320, 92)  # the name row at the top
        self.step(2)
        b.mouse("mouseReleased", 320, 92)
        self.step(10)
        self.assertTrue(b.evaluate("document.activeElement.id === 'text-field'"), "the text field has the focus")
        b.send("Input.insertText", {"text": "한글"})  # what an input method commits
        self.step(2)
        b.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": "a", "code": "KeyA", "text": "a",
                                          "windowsVirtualKeyCode": 65})
        b.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": "a", "code": "KeyA", "windowsVirtualKeyCode": 65})
        self.step(2)
        b.press("return")
        self.step(10)
        self.assertFalse(b.evaluate("document.activeElement.id === 'text-field'"), "the field let the focus go")
        self.assertEqual(self.state()["player"], before + "한글a")
        b.wait_for("!Module.tesselData.dirty && !Module.tesselData.syncing", timeout=10)
        self.start("?start=menu&frames=manual")
        self.assertEqual(self.state()["player"], before + "한글a")
        self.assertNoConsoleErrors()

    def test_1010_by_mouse_drags_reaches_its_result(self):
        self.start("?start=1010&seed=5&lang=en&frames=manual")
        self.step(30)
        b = self.browser
        attempt = [0]

        def drag():
            # Tray slots in turn, each dragged over the grid's cells in a spread order; a piece
            # that does not fit where it is let go goes back to the tray.
            n = attempt[0]
            attempt[0] += 1
            slot, cell = n % 3, (n * 7) % 100
            x0, y0 = 107 + 213 * slot, 830
            x1 = 45 + 55 * (cell % 10) + 27.5
            y1 = 960 - 240 - 55 * (cell // 10) - 27.5 + 100  # the piece floats 100 above the pointer
            b.mouse("mousePressed", x0, y0)
            self.step(1)
            for t in (0.5, 1.0):
                b.mouse("mouseMoved", x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
                self.step(1)
            b.mouse("mouseReleased", x1, y1)

        self.step_until(lambda s: s["gameEnded"], limit=40000, chunk=4, between=drag)
        self.step(240)
        self.assertTrue(self.state()["paused"], "the result overlay shows")
        self.assertNoConsoleErrors()

    def test_brick_breaker_by_touches_reaches_its_result(self):
        b = self.browser
        b.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.start("?start=brick:1&seed=9&lang=en&frames=manual")
        self.step(30)

        def tap():
            # A tap on the field launches the ball; the paddle is left where it is.
            b.touch("touchStart", [(0, (320, 700))])
            self.step(2)
            b.touch("touchEnd", [])

        self.step_until(lambda s: s["gameEnded"], limit=60000, chunk=60, between=tap)
        self.step(120)
        self.assertNoConsoleErrors()

    def test_the_promotion_request_and_banner_go_through_the_browsers_fetch(self):
        promo = PromotionServer()
        self.addCleanup(promo.close)
        self.start(f"?start=intro&lang=en&frames=manual&promo=http://127.0.0.1:{promo.port}")
        b = self.browser
        self.step_until(lambda s: s["screen"] == "menu", limit=3000, chunk=10)
        self.assertEqual(promo.paths[0], "/?title=tessel&platform=android&lang=en")
        self.assertIn("/banner-7.png", promo.paths)
        kept = [name for name in b.evaluate("FS.readdir('/data')") if name.endswith("banner-7.png")]
        self.assertEqual(len(kept), 1, "the banner is kept in the data folder")
        self.assertNoConsoleErrors()

    def test_offline_the_intro_asks_nothing(self):
        promo = PromotionServer()
        self.addCleanup(promo.close)
        b = self.browser
        b.send("Network.enable")
        self.start(f"?start=intro&lang=en&frames=manual&promo=http://127.0.0.1:{promo.port}")
        # The browser tells the page it went offline (navigator.onLine), as the desktop's --offline.
        b.send("Network.emulateNetworkConditions",
               {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.assertFalse(b.evaluate("navigator.onLine"))
        self.step_until(lambda s: s["screen"] == "menu", limit=3000, chunk=10)
        self.assertEqual(promo.paths, [])

    def test_without_a_promotion_server_the_intro_asks_nothing(self):
        self.start("?start=intro&lang=en&frames=manual")
        self.step_until(lambda s: s["screen"] == "menu", limit=3000, chunk=10)
        self.assertIn("no promotion server configured",
                      " ".join(text for _, text in self.browser.console))

    def test_the_banner_opens_its_link_in_a_new_tab(self):
        b = self.browser
        self.start("?start=menu&seed=7&lang=en&frames=manual")
        self.step(60)
        b.send("Target.setDiscoverTargets", {"discover": True})
        b.mouse("mousePressed", 550, 918)  # the banner's play button, at the bottom
        self.step(2)
        b.mouse("mouseReleased", 550, 918)
        self.step(10)
        opened = {}
        for _ in range(200):
            for e in b.events:
                info = e.get("params", {}).get("targetInfo")
                if e.get("method") in ("Target.targetCreated", "Target.targetInfoChanged") and \
                        info["type"] == "page" and info["targetId"] != b.target_id:
                    opened[info["targetId"]] = info["url"]
            if any(opened.values()):
                break
            b.evaluate("0")  # lets the browser's events in
        opened = list(opened.values())
        self.assertEqual(len(opened), 1, "one new tab")
        self.assertTrue(opened[0].startswith("https://"), opened[0])
        self.assertEqual(self.state()["screen"], "menu", "the game stays where it was")

    def test_a_tab_hidden_during_play_shows_the_pause_panel(self):
        self.start("?start=classic&seed=4&lang=en&frames=manual")
        self.step(60)
        self.assertFalse(self.state()["paused"])
        b = self.browser
        # Another tab in front: this one is hidden, as when the player switches tabs.
        other = b.send("Target.createTarget", {"url": "about:blank", "background": False})
        b.wait_for("document.visibilityState === 'hidden'", timeout=10)
        state = self.state()
        self.assertTrue(state["background"])
        self.assertTrue(state["paused"], "the pause panel opened")
        b.send("Target.closeTarget", {"targetId": other["targetId"]})
        b.send("Page.bringToFront")
        b.wait_for("document.visibilityState === 'visible'", timeout=10)
        self.step(30)
        state = self.state()
        self.assertFalse(state["background"])
        self.assertTrue(state["paused"], "the game waits on its pause panel")
        self.assertNoConsoleErrors()


def main():
    global SITE, DESKTOP
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--site", required=True)
    ap.add_argument("--desktop", required=True, help="the desktop host, for the reference frame")
    args, rest = ap.parse_known_args()
    SITE, DESKTOP = os.path.abspath(args.site), os.path.abspath(args.desktop)
    if not os.path.isfile(os.path.join(SITE, "tessel.wasm")):
        print(f"no web build in {SITE} (scripts/web.sh build makes it)")
        return 77  # skipped
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    sys.exit(main())
