"""Headless Chromium driven over its DevTools protocol, and a static web
server for the pages it opens.

    with Site(directory) as site, Chromium() as browser:
        browser.open(site.url("index.html"))
        browser.key("F1")
        browser.click(x, y, "right")
        width, height, rgba = browser.canvas_pixels("canvas")

Input goes in as the browser's own input events (Input.dispatchKeyEvent,
Input.dispatchMouseEvent), which reach the page exactly as a person's do.
Every error the page reports in its console, every exception it throws and
every error the browser logs for it is collected; check_console() raises
when there is one.
"""
import asyncio
import base64
import concurrent.futures
import itertools
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websockets.client

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import serve_web  # noqa: E402 (found through the path above)

CHROMIUM = "/usr/bin/chromium"


class BrowserError(Exception):
    pass


class _TestHandler(serve_web.Handler):
    """Serves files as ./run web does, and notes what was asked for and
    sent."""

    quiet = True

    def end_headers(self):
        self.cache_control = self.server.cache_control
        super().end_headers()

    def send_header(self, keyword, value):
        if keyword == "Content-Length":
            with self.lock:
                self.server.sent += int(value)
        super().send_header(keyword, value)

    def do_GET(self):
        self.server.requested.append(self.path.split("?")[0])
        if self.server.down:
            # As a network that is gone: the connection ends unanswered.
            self.close_connection = True
            return
        super().do_GET()


class Site:
    """A directory served over HTTP on 127.0.0.1, on a port the system picks,
    as ./run web serves it, but fresh on every request unless
    cache_control="no-cache" (a host's: cached and checked); `requested`
    lists the paths asked for, sent() counts the bytes of the bodies sent."""

    def __init__(self, directory, cache_control="no-store"):
        self.directory = os.path.abspath(directory)
        self.server = serve_web.server(self.directory, handler=_TestHandler)
        self.server.requested = []
        self.server.down = False
        self.server.sent = 0
        self.server.cache_control = cache_control
        self.requested = self.server.requested
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()

    def sent(self):
        return self.server.sent

    def set_down(self, down):
        """Makes the site unreachable (True) or serves it again."""
        self.server.down = down

    def url(self, path=""):
        return f"http://127.0.0.1:{self.server.server_address[1]}/{path}"


# Key names as the tests write them -> (key, code, Windows virtual key code,
# text typed). Letters and digits are added below.
KEYS = {
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Escape": ("Escape", "Escape", 27, ""),
    "Backspace": ("Backspace", "Backspace", 8, ""),
    "Tab": ("Tab", "Tab", 9, ""),
    "Space": (" ", "Space", 32, " "),
    "Left": ("ArrowLeft", "ArrowLeft", 37, ""),
    "Up": ("ArrowUp", "ArrowUp", 38, ""),
    "Right": ("ArrowRight", "ArrowRight", 39, ""),
    "Down": ("ArrowDown", "ArrowDown", 40, ""),
    **{f"F{n}": (f"F{n}", f"F{n}", 111 + n, "") for n in range(1, 13)},
    **{c: (c, f"Key{c.upper()}", ord(c.upper()), c) for c in "abcdefghijklmnopqrstuvwxyz"},
    **{c: (c, f"Digit{c}", ord(c), c) for c in "0123456789"},
}

BUTTONS = {"left": 1, "right": 2, "middle": 4}  # the `buttons` bit of each


class Chromium:
    """Debian's chromium, headless, in a fresh profile of its own (or in
    `profile`, a directory kept between runs, to find what a page stored),
    showing a `width` x `height` page of `ratio` device pixels per CSS pixel;
    `phone` emulates a phone's screen: a mobile viewport and touch alone."""

    def __init__(self, profile=None, width=800, height=600, ratio=1, phone=False):
        self.own_profile = profile is None
        self.browser = None  # the browser a tab of new_tab() belongs to
        self.profile = tempfile.mkdtemp(prefix="chromium-") if profile is None else profile
        self.size = (width, height)
        self.ratio = ratio
        self.phone = phone
        self.proc = None
        self.loop = None
        self.ids = itertools.count(1)
        self.pending = {}
        self.events = []
        self.errors = []
        self.changed = threading.Condition()
        self.buttons = 0
        self.pointer = (0, 0)

    # --- start and end -------------------------------------------------

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _start(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)  # a kept profile holds the last run's
        self.log = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(
            [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-default-apps", "--disable-extensions", "--mute-audio",
             f"--window-size={self.size[0]},{self.size[1]}",
             f"--user-data-dir={self.profile}", "--remote-debugging-port=0", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, start_new_session=True)
        port = self._wait(lambda: _read_port(port_file), 60, "chromium did not open its DevTools port")
        self.port = port
        target = self._wait(lambda: _page_target(port), 30, "chromium showed no page")
        self._attach(target)

    def _attach(self, target):
        """Drives the page whose DevTools address is `target`."""
        self.loop = asyncio.new_event_loop()
        threading.Thread(target=self.loop.run_forever, daemon=True).start()
        async def connect():
            return await websockets.client.connect(target, max_size=None, ping_interval=None)
        self.ws = self._run(connect(), 30)
        asyncio.run_coroutine_threadsafe(self._read(), self.loop)
        for domain in ("Page", "Runtime", "Log"):
            self.call(f"{domain}.enable")
        if self.phone:
            self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.resize(*self.size, self.ratio)

    def new_tab(self, window=True):
        """Another tab of this browser, in the same profile, driven as a
        Chromium of its own; closing it closes the tab alone. It opens in a
        window of its own, or (not `window`) in front of the tabs of this
        one's window, which are then hidden: a window shows its front tab
        alone."""
        target = self.call("Target.createTarget", url="about:blank", newWindow=window)["targetId"]
        tab = Chromium(profile=self.profile, width=self.size[0], height=self.size[1], ratio=self.ratio,
                       phone=self.phone)
        tab.own_profile = False
        tab.target = target
        tab.browser = self
        try:
            tab._attach(f"ws://127.0.0.1:{self.port}/devtools/page/{target}")
        except BaseException:
            tab.close()
            raise
        return tab

    def _wait(self, probe, timeout, what):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise BrowserError(f"{what}: it ended with {self.proc.returncode}\n{self.stderr()}")
            value = probe()
            if value:
                return value
            time.sleep(0.05)
        raise BrowserError(f"{what} within {timeout} s\n{self.stderr()}")

    def stderr(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-4000:]

    def close(self):
        if self.browser is not None:
            # A tab: the browser closes it, and goes on.
            try:
                self._run(self.ws.close(), 10)
                self.browser.call("Target.closeTarget", timeout=10, targetId=self.target)
            except Exception:
                pass
            self.browser = None
        if self.proc is not None and self.proc.poll() is None:
            try:
                self.call("Browser.close", timeout=10)
                self.proc.wait(10)
            except Exception:
                pass
        if self.proc is not None:
            # The whole session: the browser's helpers too, if it left any.
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.proc.wait()
            self.proc = None
        if self.loop is not None:
            self.loop.call_soon_threadsafe(self.loop.stop)
            self.loop = None
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    # --- the protocol --------------------------------------------------

    def _run(self, coroutine, timeout):
        return asyncio.run_coroutine_threadsafe(coroutine, self.loop).result(timeout)

    async def _read(self):
        try:
            async for message in self.ws:
                data = json.loads(message)
                if "id" in data:
                    future = self.pending.pop(data["id"], None)
                    if future is not None:
                        future.set_result(data)
                    continue
                with self.changed:
                    self.events.append((data["method"], data.get("params", {})))
                    error = _console_error(data["method"], data.get("params", {}))
                    if error:
                        self.errors.append(error)
                    self.changed.notify_all()
        except websockets.exceptions.ConnectionClosed:
            pass

    def call(self, method, timeout=60, **params):
        """Sends one command and returns its result; raises on an error."""
        if self.loop is None:
            raise BrowserError(f"{method}: the browser is not connected")
        number = next(self.ids)
        future = concurrent.futures.Future()
        self.pending[number] = future
        self._run(self.ws.send(json.dumps({"id": number, "method": method, "params": params})), timeout)
        try:
            reply = future.result(timeout)
        except concurrent.futures.TimeoutError:
            raise BrowserError(f"{method}: no answer within {timeout} s") from None
        if "error" in reply:
            raise BrowserError(f"{method}: {reply['error']}")
        return reply.get("result", {})

    def wait_event(self, method, since=0, test=lambda params: True, timeout=60):
        """The parameters of the first event `method` (from the `since`th
        event on) that passes the test."""
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                for name, params in self.events[since:]:
                    if name == method and test(params):
                        return params
                left = deadline - time.monotonic()
                if left <= 0:
                    raise BrowserError(f"no {method} event within {timeout} s")
                self.changed.wait(left)

    def evaluate(self, expression, timeout=60):
        """The value of a JavaScript expression in the page (promises awaited)."""
        result = self.call("Runtime.evaluate", timeout=timeout, expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression[:80]!r} threw: {result['exceptionDetails']}")
        return result["result"].get("value")

    def until(self, expression, timeout=60, what=None):
        """Polls a JavaScript expression until it is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError(f"{what or expression} did not come true within {timeout} s")
            time.sleep(0.05)

    # --- pages ---------------------------------------------------------

    def open(self, url, timeout=60):
        """Loads a page and waits for its load event; clears the errors seen."""
        with self.changed:
            since = len(self.events)
            self.errors.clear()
        self.call("Page.navigate", url=url)
        self.wait_event("Page.loadEventFired", since, timeout=timeout)

    def reload(self, timeout=60, ignore_cache=True):
        """Reloads the page; ignore_cache=False reloads as a plain reload
        does, through the page's service worker and the browser's cache."""
        with self.changed:
            since = len(self.events)
        self.call("Page.reload", ignoreCache=ignore_cache)
        self.wait_event("Page.loadEventFired", since, timeout=timeout)

    def check_console(self):
        """Raises when the page reported an error since it was opened."""
        with self.changed:
            if self.errors:
                raise BrowserError("the page's console shows errors:\n  " + "\n  ".join(self.errors))

    def console_messages(self):
        """Everything the page logged, as text, oldest first."""
        with self.changed:
            return [" ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", []))
                    for name, p in self.events if name == "Runtime.consoleAPICalled"]

    def resize(self, width, height, ratio=1):
        """Makes the page `width` x `height` CSS pixels of `ratio` device
        pixels each (a high-DPI screen above 1); on a phone, the screen turns
        to portrait or landscape as the size says."""
        self.size, self.ratio = (width, height), ratio
        orientation = {}
        if self.phone:
            portrait = height >= width
            orientation = {"screenOrientation": {"type": "portraitPrimary" if portrait else "landscapePrimary",
                                                 "angle": 0 if portrait else 90}}
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=ratio, mobile=self.phone, **orientation)

    # --- input ---------------------------------------------------------

    def key_down(self, name, repeat=False):
        """A key goes down, or (`repeat`) a held key repeats."""
        key, code, vk, text = KEYS[name]
        self.call("Input.dispatchKeyEvent", type="keyDown" if text else "rawKeyDown", key=key, code=code,
                  windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk, text=text, unmodifiedText=text,
                  autoRepeat=repeat)

    def key_up(self, name):
        key, code, vk, _ = KEYS[name]
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)

    def key(self, name, hold=0.05):
        """Presses and releases a key, held as long as a quick hand holds it."""
        self.key_down(name)
        time.sleep(hold)
        self.key_up(name)

    def type(self, text):
        for ch in text:
            self.key(ch)

    def move(self, x, y):
        self.pointer = (x, y)
        self._mouse("mouseMoved", button="none")

    def press(self, button):
        self.buttons |= BUTTONS[button]
        self._mouse("mousePressed", button=button, clickCount=1)

    def release(self, button):
        self.buttons &= ~BUTTONS[button]
        self._mouse("mouseReleased", button=button, clickCount=1)

    def click(self, x, y, button="left", hold=0.05):
        self.move(x, y)
        self.press(button)
        time.sleep(hold)
        self.release(button)

    def touch(self, kind, points):
        """One touch event: kind "start", "move", "end" or "cancel", with
        the (x, y) of each finger on the screen, in CSS pixels (a finger
        lifted is one left out of an end)."""
        self.call("Input.dispatchTouchEvent", type="touch" + kind.capitalize(),
                  touchPoints=[{"x": x, "y": y, "id": n, "radiusX": 4, "radiusY": 4, "force": 1}
                               for n, (x, y) in points])

    def wheel(self, x, y, dy):
        self.pointer = (x, y)
        self._mouse("mouseWheel", deltaX=0, deltaY=dy)

    def _mouse(self, kind, **params):
        x, y = self.pointer
        self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, buttons=self.buttons, **params)

    # --- pixels --------------------------------------------------------

    def canvas_pixels(self, selector):
        """The canvas's backing store: (width, height, RGB bytes)."""
        width, height, data = self.evaluate(
            f"""(() => {{
              const c = document.querySelector({json.dumps(selector)});
              const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
              let s = '';
              for (let i = 0; i < d.length; i += 0x8000)
                s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
              return [c.width, c.height, btoa(s)];
            }})()""")
        rgba = base64.b64decode(data)
        return width, height, _rgb(rgba)

    def screenshot(self):
        """What the page shows: (width, height, RGB bytes), one a device pixel."""
        png = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        size = subprocess.run(["identify", "-format", "%w %h", "png:-"], input=png, check=True,
                              capture_output=True).stdout.split()
        rgb = subprocess.run(["convert", "png:-", "-depth", "8", "rgb:-"], input=png, check=True,
                             capture_output=True).stdout
        return int(size[0]), int(size[1]), rgb

    def rect(self, selector):
        """An element's box in CSS pixels: (left, top, width, height)."""
        return tuple(self.evaluate(
            f"(() => {{ const r = document.querySelector({json.dumps(selector)}).getBoundingClientRect();"
            f" return [r.left, r.top, r.width, r.height]; }})()"))

    # --- what the browser costs ----------------------------------------

    def processes(self):
        """The browser's process and every process it started."""
        children = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/stat") as f:
                        ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                except (FileNotFoundError, ProcessLookupError, IndexError):
                    continue
                children.setdefault(ppid, []).append(int(entry))
        tree, todo = [], [self.proc.pid]
        while todo:
            pid = todo.pop()
            tree.append(pid)
            todo += children.get(pid, [])
        return tree

    def cpu_seconds(self):
        """User and system CPU time of the browser's processes so far."""
        tick = os.sysconf("SC_CLK_TCK")
        total = 0
        for pid in self.processes():
            try:
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                total += int(fields[11]) + int(fields[12])  # utime, stime
            except (FileNotFoundError, ProcessLookupError):
                continue  # a process that ended meanwhile
        return total / tick


def _rgb(rgba):
    out = bytearray(len(rgba) // 4 * 3)
    out[0::3], out[1::3], out[2::3] = rgba[0::4], rgba[1::4], rgba[2::4]
    return bytes(out)


def _read_port(path):
    try:
        with open(path) as f:
            first = f.readline().strip()
        return int(first) if first.isdigit() else None
    except FileNotFoundError:
        return None


def _page_target(port):
    try:
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=5) as reply:
            targets = json.load(reply)
    except OSError:
        return None
    return next((t["webSocketDebuggerUrl"] for t in targets if t.get("type") == "page"), None)


def _console_error(method, params):
    """The text of an error the page reported, or None."""
    if method == "Runtime.exceptionThrown":
        details = params["exceptionDetails"]
        return "exception: " + details.get("exception", {}).get("description", details.get("text", ""))
    if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
        return "console." + params["type"] + ": " + " ".join(
            str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
    if method == "Log.entryAdded" and params["entry"].get("level") == "error":
        entry = params["entry"]
        return f"{entry.get('source')}: {entry.get('text')} {entry.get('url', '')}".rstrip()
    return None
