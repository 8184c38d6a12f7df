"""Debian's Chromium, headless, driven through the DevTools protocol: a page of the site served
on 127.0.0.1, its console, and real input events (keys, the mouse, touches) sent the way the
browser's own input arrives."""
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket  # Debian's python3-websocket


def find_chromium():
    for name in (os.environ.get("TESSEL_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise RuntimeError("no chromium on PATH (set TESSEL_CHROMIUM)")


class Browser:
    """One headless Chromium with one page. WebGL comes from its SwiftShader."""

    def __init__(self, width=640, height=960, extra_args=()):
        self.profile = tempfile.mkdtemp(prefix="tessel-chromium-")
        args = [find_chromium(), "--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-extensions",
                "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
                "--autoplay-policy=user-gesture-required",
                f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
                f"--window-size={width},{height}", *extra_args, "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to start as root without it
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        port = self._devtools_port()
        pages = []
        for _ in range(100):
            pages = [t for t in json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
                     if t["type"] == "page"]
            if pages:
                break
            time.sleep(0.05)
        self.port = port
        self.target_id = pages[0]["id"]
        self.ws = websocket.create_connection(pages[0]["webSocketDebuggerUrl"], timeout=180,
                                              suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.console = []  # (level, text) of every console message and uncaught exception
        self.send("Runtime.enable")
        self.send("Log.enable")
        self.send("Page.enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

    def _devtools_port(self):
        deadline = time.time() + 30
        while time.time() < deadline:
            line = self.process.stderr.readline()
            m = re.search(r"DevTools listening on ws://127\.0\.0\.1:(\d+)/", line)
            if m:
                # Chromium goes on writing to stderr: keep reading it so that it never blocks.
                threading.Thread(target=self.process.stderr.read, daemon=True).start()
                return int(m.group(1))
            if not line and self.process.poll() is not None:
                break
        raise RuntimeError("chromium did not start its DevTools server")

    def _note(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append((params.get("type"), text))
        elif method == "Runtime.exceptionThrown":
            d = params.get("exceptionDetails", {})
            self.console.append(("error", d.get("exception", {}).get("description", d.get("text", ""))))
        elif method == "Log.entryAdded":
            e = params.get("entry", {})
            self.console.append((e.get("level"), e.get("text", "") + " " + e.get("url", "")))
        self.events.append(message)

    def send(self, method, params=None):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params or {}}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._note(message)

    def evaluate(self, expression, await_promise=False):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise})
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def open(self, url):
        self.send("Page.navigate", {"url": url})

    def wait_for(self, expression, timeout=30, interval=0.05):
        # Until the expression holds; one that throws meanwhile (the page is still being replaced
        # by the one navigated to) counts as not yet.
        deadline = time.time() + timeout
        failure = None
        while time.time() < deadline:
            try:
                value = self.evaluate(expression)
                failure = None
            except RuntimeError as e:
                value, failure = None, e
            if value:
                return value
            time.sleep(interval)
        raise TimeoutError(f"still false after {timeout} s: {expression}" + (f" ({failure})" if failure else ""))

    def errors(self):
        return [text for level, text in self.console if level == "error"]

    # Input, as the browser's own.
    KEYS = {"space": (" ", "Space", 32), "left": ("ArrowLeft", "ArrowLeft", 37),
            "right": ("ArrowRight", "ArrowRight", 39), "up": ("ArrowUp", "ArrowUp", 38),
            "down": ("ArrowDown", "ArrowDown", 40), "return": ("Enter", "Enter", 13),
            "escape": ("Escape", "Escape", 27), "p": ("p", "KeyP", 80), "r": ("r", "KeyR", 82)}

    def key(self, name, down=True):
        key, code, vk = self.KEYS[name]
        params = {"type": "keyDown" if down else "keyUp", "key": key, "code": code,
                  "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk}
        if down and len(key) == 1:
            params["text"] = key
        self.send("Input.dispatchKeyEvent", params)

    def press(self, name):
        self.key(name, True)
        self.key(name, False)

    def mouse(self, kind, x, y):
        self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                               "buttons": 1 if kind != "mouseReleased" else 0,
                                               "clickCount": 1})

    def touch(self, kind, points):
        self.send("Input.dispatchTouchEvent",
                  {"type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in points]})

    def png(self):
        """The canvas's pixels as PNG bytes (the game's frame, read back from WebGL)."""
        url = self.evaluate("Module.tessel.png()")
        return base64.b64decode(url.split(",", 1)[1])

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)
