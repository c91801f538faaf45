"""The browser build driven in Debian's headless Chromium as a phone would use it: the
platform serving the page on loopback, a portrait phone's viewport with touch, real touches
at the game's elements and typed text. Shared by the phone drive (tests/web/phone_drive.py)
and the browser benchmark (bench/web_level_session.py).

Every wait is for something the game shows or logs, with a generous limit; nothing waits a
fixed time for the game.
"""

import json
import os
import queue
import re
import shutil
import subprocess
import tempfile
import threading
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput

# A portrait phone: 390 × 844 CSS pixels at a device pixel ratio of 3, with touch.
PHONE = {"width": 390, "height": 844, "pixelRatio": 3.0, "touch": True}
PHONE_AGENT = ("Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 "
               "(KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36")
REFERENCE = (1080, 1920)  # the game's mock-up coordinates
LIMIT = float(os.environ.get("FLOORBOUND_WEB_WAIT", "120"))  # seconds, for every wait


class Failure(Exception):
    pass


def find_chromium():
    for name in (os.environ.get("FLOORBOUND_CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise Failure("no chromium on PATH (scripts/install-web-deps installs Debian's)")


class Platform:
    """floorbound-platform serving `site` on a free loopback port."""

    def __init__(self, binary, site, scratch, secret):
        env = dict(os.environ, FLOORBOUND_APP_SECRET=secret, ASAN_OPTIONS="detect_leaks=0")
        self.process = subprocess.Popen(
            [binary, "--listen", "127.0.0.1:0", "--web", site,
             "--db", os.path.join(scratch, "platform.sqlite3")],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.origin = None
        deadline = time.monotonic() + LIMIT
        while self.origin is None:
            try:
                line = self.lines.get(timeout=max(0.1, deadline - time.monotonic()))
            except queue.Empty:
                raise Failure("floorbound-platform did not say where it serves")
            m = re.search(r"serving (https://127\.0\.0\.1:\d+)", line)
            if m:
                self.origin = m.group(1)
            if self.process.poll() is not None and self.lines.empty():
                raise Failure("floorbound-platform stopped: " + line)

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()


class Phone:
    """Headless Chromium emulating the phone, on a page of the game."""

    def __init__(self, scratch, shots, extra_flags=(), profile="chromium", metrics=None):
        self.shots = shots
        options = webdriver.ChromeOptions()
        options.binary_location = find_chromium()
        flags = ["--headless=new", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--no-first-run", "--disable-quic", "--mute-audio",
                 # the platform's own certificate, made for this run
                 "--ignore-certificate-errors",
                 # WebGL without a GPU
                 "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--user-data-dir=" + os.path.join(scratch, profile)] + list(extra_flags)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium will not start as root with its sandbox
        for flag in flags:
            options.add_argument(flag)
        options.add_experimental_option("mobileEmulation",
                                        {"deviceMetrics": metrics or PHONE, "userAgent": PHONE_AGENT})
        driver = shutil.which("chromedriver") or "/usr/bin/chromedriver"
        self.driver = webdriver.Chrome(service=Service(driver), options=options)
        self.driver.set_script_timeout(LIMIT)
        self.seen = 0  # log lines already looked at

    def quit(self):
        try:
            self.driver.quit()
        except WebDriverException:
            pass

    # -- the page ---------------------------------------------------------------------------

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def open(self, url):
        self.seen = 0
        self.driver.get(url)

    def reload(self):
        self.seen = 0
        self.driver.refresh()

    def until(self, what, check, limit=LIMIT):
        deadline = time.monotonic() + limit
        while True:
            value = check()
            if value:
                return value
            stopped = self.js("return (window.floorboundMarks || {}).stopped")
            if stopped:
                raise Failure(what + ": the game stopped\n" + self.tail())
            if time.monotonic() > deadline:
                raise Failure("gave up waiting for " + what + "\n" + self.tail())
            time.sleep(0.1)

    def mark(self, name):
        """Milliseconds from the navigation to the page's mark `name` (first-frame, ...)."""
        return self.until("the mark " + name,
                          lambda: self.js("return (window.floorboundMarks || {})[arguments[0]]", name))

    def log(self):
        return self.js("return (window.floorboundLog || []).map(e => [e.t, e.line])") or []

    def tail(self, lines=15):
        return "\n".join(line for _, line in self.log()[-lines:])

    def wait_log(self, pattern, since=None):
        """Waits for a log line matching `pattern` after the lines seen; returns (time, line)."""
        start = self.seen if since is None else since
        regex = re.compile(pattern)

        def found():
            entries = self.log()
            for i in range(start, len(entries)):
                if regex.search(entries[i][1]):
                    self.seen = i + 1
                    return entries[i]
            return None
        return self.until("a log line " + pattern, found)

    def shot(self, name):
        path = os.path.join(self.shots, name + ".png")
        self.driver.save_screenshot(path)
        return path

    def stored(self, key):
        """A value of the game's IndexedDB store, read as another tab would."""
        return self.driver.execute_async_script("""
            const [key, done] = arguments;
            const open = indexedDB.open("floorbound");
            open.onerror = () => done(null);
            open.onsuccess = () => {
              const db = open.result;
              const get = db.transaction("kv").objectStore("kv").get(key);
              get.onsuccess = () => { done(get.result === undefined ? null : get.result); db.close(); };
              get.onerror = () => { done(null); db.close(); };
            };""", key)

    def profile(self):
        text = self.stored("player_data")
        return json.loads(text) if text else None

    def wait_profile(self, what, check):
        return self.until("the stored profile to show " + what,
                          lambda: (lambda p: p if p and check(p) else None)(self.profile()))

    # -- the game's elements ----------------------------------------------------------------

    def script(self, text):
        if not self.js("return Module.ccall('floorbound_run_script', 'number', ['string'], [arguments[0]])",
                       text):
            raise Failure("the game did not take the script " + text)

    def locate(self, path):
        """The page point (CSS pixels) of an element of the game that a tap would reach."""
        def located():
            start = len(self.log())
            self.script("0 locate " + path)
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline:
                for _, line in self.log()[start:]:
                    m = re.search(r"Element (\S+) at (-?\d+) (-?\d+)$", line)
                    if m and m.group(1) == path:
                        return int(m.group(2)), int(m.group(3))
                    if "Input script stopped" in line:
                        return None  # not there (yet), hidden or covered
                time.sleep(0.05)
            return None
        x, y = self.until("the element " + path, located)
        return self.to_page(x, y)

    def to_page(self, x, y):
        # The canvas fills the page; the game letterboxes its 1080 × 1920 in the middle.
        w, h = self.js("return [innerWidth, innerHeight]")
        scale = min(w / REFERENCE[0], h / REFERENCE[1])
        return ((w - REFERENCE[0] * scale) / 2 + x * scale,
                (h - REFERENCE[1] * scale) / 2 + y * scale)

    def wait_still(self, path):
        """Waits until an element stops moving (a panel has opened) and returns its point."""
        last = None
        same = 0

        def still():
            nonlocal last, same
            point = self.locate(path)
            same = same + 1 if point == last else 0
            last = point
            return point if same >= 2 else None
        return self.until("the element " + path + " to stand still", still)

    def _finger(self):
        return ActionBuilder(self.driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))

    def tap(self, path):
        x, y = self.wait_still(path)
        actions = self._finger()
        actions.pointer_action.move_to_location(int(x), int(y)).pointer_down().pause(float(os.environ.get("TAP_HOLD", "0.06"))).pointer_up()
        actions.perform()

    def drag(self, source, target, steps=12):
        (x0, y0), (x1, y1) = self.wait_still(source), self.locate(target)
        actions = self._finger()
        finger = actions.pointer_action
        finger.move_to_location(int(x0), int(y0)).pointer_down().pause(0.1)
        for i in range(1, steps + 1):
            f = i / steps
            finger.move_to_location(int(x0 + (x1 - x0) * f), int(y0 + (y1 - y0) * f)).pause(0.03)
        finger.pause(0.1).pointer_up()
        actions.perform()

    def type(self, text):
        """Types into what has the focus: the page's field for the phone's keyboard."""
        focused = self.until("the keyboard's field to have the focus",
                             lambda: self.js("return document.activeElement && document.activeElement.id == 'typing'"))
        for ch in text:  # one key at a time, as a keyboard sends them
            ActionChains(self.driver).send_keys(ch).perform()
        return focused

    def frame_stats(self):
        """The game's frame work times since the last call (see floorbound_frame_stats)."""
        return json.loads(self.js("""
            const p = Module._floorbound_frame_stats();
            const text = Module.UTF8ToString(p);
            Module._free(p);
            return text;"""))

    def downloaded(self):
        """Bytes of the page's files as they came over the network (compressed)."""
        return self.js("""
            const sizes = {};
            const nav = performance.getEntriesByType("navigation")[0];
            if (nav) sizes["index.html"] = nav.encodedBodySize;
            for (const e of performance.getEntriesByType("resource")) {
              const name = new URL(e.name).pathname.replace(/^\\//, "");
              if (/^index\\.(js|wasm|data)$/.test(name)) sizes[name] = e.encodedBodySize;
            }
            return sizes;""")


def scratch_dir(label):
    return tempfile.mkdtemp(prefix="floorbound-" + label + "-")
