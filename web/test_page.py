#!/usr/bin/python3
"""Plays every bot of bots/ in the real page in headless Chromium, through the page's test
hooks, and prints the same table as scripts/bots; then takes the page's screenshots and checks
that a reload keeps what the game stored. Exits non-zero when a bot misses its result or a check
fails.

    test_page.py BUILD_WEB_FOLDER REPO_ROOT
"""
import base64
import concurrent.futures
import json
import os
import pathlib
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import serve  # noqa: E402

WIDTH, HEIGHT = 540, 960
BOT_TIMEOUT_S = 300
PARALLEL = int(os.environ.get("POUNCE_WEB_PARALLEL", "3"))


def chromium_path():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        found = shutil.which(name)
        if found:
            return found
    sys.exit("web test: no chromium on PATH (scripts/setup installs the Debian package chromium)")


class Browser:
    """One headless Chromium with a fresh profile, driven over the DevTools protocol."""

    def __init__(self, width=WIDTH, height=HEIGHT):
        self.profile = tempfile.mkdtemp(prefix="pounce-chromium-")
        args = [chromium_path(), "--headless=new", "--use-gl=angle", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-quic",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows", "--autoplay-policy=no-user-gesture-required",
                f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
                f"--window-size={width},{height}", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to run as root with its sandbox
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = pathlib.Path(self.profile) / "DevToolsActivePort"
        deadline = time.time() + 30
        while not port_file.exists() or not port_file.read_text().strip():
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("chromium did not start")
            time.sleep(0.05)
        port = port_file.read_text().split()[0]
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = next(t for t in targets if t["type"] == "page")
        self.ws = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=5,
                                              suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.call("Runtime.enable")
        self.call("Page.enable")
        # A phone-sized page whatever room the headless window's frame takes.
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=False)

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        deadline = time.time() + 60
        while time.time() < deadline:
            message = self._receive(deadline)
            if message and message.get("id") == ident:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
        raise RuntimeError(f"{method}: no answer")

    def _receive(self, deadline):
        self.ws.settimeout(max(0.05, min(1.0, deadline - time.time())))
        try:
            message = json.loads(self.ws.recv())
        except websocket.WebSocketTimeoutException:
            return None
        if message.get("method") == "Runtime.consoleAPICalled":
            args = message["params"].get("args", [])
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        return message

    def wait_console(self, prefix, timeout):
        """The first console line starting with `prefix` (from now on or already seen)."""
        deadline = time.time() + timeout
        seen = 0
        while True:
            for line in self.console[seen:]:
                if line.startswith(prefix):
                    return line
            seen = len(self.console)
            if time.time() > deadline:
                return None
            self._receive(deadline)

    def navigate(self, url):
        self.console = []
        self.call("Page.navigate", url=url)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"page script failed: {result['exceptionDetails']}")
        return result["result"].get("value")

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        pathlib.Path(path).write_bytes(base64.b64decode(data))

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


def header(path, key):
    match = re.search(rf"^# {key}: *(\S+)", path.read_text(), re.M)
    return match.group(1) if match else ""


def play_bot(base, bot):
    level, expect = header(bot, "level"), header(bot, "expect")
    browser = Browser()
    try:
        browser.navigate(f"{base}/index.html?level={level}&input=/bots/{bot.name}&until={expect}")
        line = browser.wait_console("pounce-result ", BOT_TIMEOUT_S)
        errors = [l for l in browser.console if "pounce:" in l or "error" in l.lower()][:3]
    finally:
        browser.close()
    outcome = json.loads(line[len("pounce-result "):]) if line else {"result": "none"}
    return level, expect, outcome, errors


def play_bots(base, root, levels):
    bots = sorted((root / "bots").glob("*.txt"))
    failures = 0
    print(f"{'bot':<24} {'pos':<4} {'aim':<40} {'result':<6} time")
    with concurrent.futures.ThreadPoolExecutor(PARALLEL) as pool:
        runs = {bot: pool.submit(play_bot, base, bot) for bot in bots}
        for bot, run in runs.items():
            level, expect, outcome, errors = run.result()
            result = outcome.get("result", "none")
            shown_time = outcome.get("time", "-") if result in ("won", "lost") else "-"
            print(f"{bot.stem:<24} {level:<4} {levels.get(level, ''):<40} {result:<6} {shown_time}",
                  flush=True)
            if result != expect:
                failures += 1
                print(f"  {bot} expected {expect}, got {result}", *errors, sep="\n  ",
                      file=sys.stderr)
    print(f"web bots: {len(bots) - failures} of {len(bots)} reached their result")
    return failures


def screenshots(base, root):
    shots = root / "docs" / "screenshots"
    shots.mkdir(parents=True, exist_ok=True)
    browser = Browser()
    try:
        # The menu, as a player first sees it.
        browser.navigate(f"{base}/index.html?data=screenshot")
        deadline = time.time() + 120
        shown = "(() => { const c = document.getElementById('cover'); " \
                "return !!c && c.classList.contains('hidden'); })()"
        while not browser.evaluate(shown):
            if time.time() > deadline:
                raise RuntimeError("the menu did not show")
            time.sleep(0.2)
        time.sleep(3)  # the menu's first tweens
        browser.screenshot(shots / "web_menu.png")
        # A level under way: the first bot's first seconds.
        browser.navigate(f"{base}/index.html?level=1&input=/bots/catch_mouse.txt&frames=300")
        if not browser.wait_console("pounce-result ", 180):
            raise RuntimeError("the level run did not end")
        time.sleep(0.5)
        browser.screenshot(shots / "web_level.png")
    finally:
        browser.close()
    print(f"web screenshots: {shots / 'web_menu.png'}, {shots / 'web_level.png'}")


# Lets the test hide and show the page as a phone's home button would: document.hidden follows
# window.pounceHide(flag), and the run is hidden the moment it starts.
HIDE_ON_START = """
(() => {
  let hidden = false;
  Object.defineProperty(document, "hidden", {get: () => hidden});
  Object.defineProperty(document, "visibilityState", {get: () => hidden ? "hidden" : "visible"});
  window.pounceHide = (flag) => {
    hidden = flag;
    document.dispatchEvent(new Event("visibilitychange"));
  };
  const wrap = setInterval(() => {
    if (typeof Module === "undefined" || !Module.onRunStarted) return;
    clearInterval(wrap);
    const started = Module.onRunStarted;
    Module.onRunStarted = () => { started(); window.pounceHide(true); window.pounceStarted = true; };
  }, 1);
})();
"""


def check_hidden_pause(base):
    """A hidden page runs no game frames; shown again, the run goes on to its end."""
    browser = Browser()
    try:
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=HIDE_ON_START)
        browser.navigate(f"{base}/index.html?level=1&input=/bots/catch_mouse.txt&frames=120&fps=60")
        deadline = time.time() + 120
        while not browser.evaluate("!!window.pounceStarted"):
            if time.time() > deadline:
                raise RuntimeError("hidden page: the run did not start")
            time.sleep(0.1)
        line = browser.wait_console("pounce-result ", 4)
        if line:
            raise RuntimeError(f"hidden page: the run went on while hidden ({line})")
        browser.evaluate("window.pounceHide(false)")
        line = browser.wait_console("pounce-result ", 60)
        if not line or json.loads(line[len("pounce-result "):]).get("frame") != 120:
            raise RuntimeError(f"hidden page: shown again, the run did not end ({line})")
    finally:
        browser.close()
    print("web hidden page: paused while hidden, went on when shown")


READ_SAVED_FILE = """
new Promise((resolve, reject) => {
  const open = indexedDB.open("/persist");
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get(%s);
    get.onerror = () => reject(get.error);
    get.onsuccess = () => {
      const bytes = get.result ? get.result.contents : null;
      if (!bytes) return resolve(null);
      let text = "";
      for (let i = 0; i < bytes.length; i += 32768) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
      }
      resolve(btoa(text));
    };
  };
})
"""


def stored_values(encoded):
    """The settings table of a store file, as key -> value."""
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "settings.db"
        path.write_bytes(base64.b64decode(encoded))
        db = sqlite3.connect(path)
        try:
            return {key: value for key, value in db.execute("SELECT key, value FROM settings")}
        finally:
            db.close()


def check_reload(base, tests_mount):
    """A won level's stored settings are in IndexedDB and the reloaded game plays on from them."""
    (tests_mount / "quit.txt").write_text("0.5 quit\n")
    browser = Browser()
    try:
        browser.navigate(f"{base}/index.html?data=reload&level=3&input=/bots/leg_strike.txt&until=won")
        line = browser.wait_console("pounce-result ", BOT_TIMEOUT_S)
        if not line or json.loads(line.split(" ", 1)[1])["result"] != "won":
            raise RuntimeError("the level to store did not end in a win")
        written = {}
        for event_line in browser.console:
            if event_line.startswith("pounce-event "):
                event = json.loads(event_line.split(" ", 1)[1])
                if event.get("type") == "store":
                    written[event["key"]] = event["value"]
        # The page is closed at once: what the win stored must already be on its way.
        browser.navigate(f"{base}/manifest.webmanifest")
        time.sleep(1.0)
        saved = browser.evaluate(READ_SAVED_FILE % json.dumps("/persist/reload/settings.db"))
        if not saved:
            raise RuntimeError("nothing of the store reached IndexedDB")
        values = stored_values(saved)
        wrong = {k: (v, values.get(k)) for k, v in written.items()
                 if not (values.get(k) == v or (isinstance(v, float) and
                                                abs(float(values.get(k) or 0) - v) < 1e-6))}
        if not written or wrong:
            raise RuntimeError(f"stored keys differ after the reload (written, read): {wrong}")
        # The game itself, reloaded, starts at the level the win stored.
        browser.navigate(f"{base}/index.html?data=reload&input=/tests/quit.txt")
        if not browser.wait_console("pounce-result ", 120):
            raise RuntimeError("the reloaded game did not run")
        scenes = [json.loads(l.split(" ", 1)[1]) for l in browser.console
                  if l.startswith("pounce-event ") and '"type":"scene"' in l]
        level_key = next((k for k in written if "level" in k.lower()), None)
        if scenes and level_key is not None and scenes[0].get("level") != written[level_key]:
            raise RuntimeError(f"the reloaded game loaded level {scenes[0].get('level')}, "
                               f"not the stored {written[level_key]}")
        if not scenes:
            raise RuntimeError("the reloaded game loaded no scene")
    finally:
        browser.close()
    print(f"web reload: the {len(written)} stored keys came back, and the game played on from them")


def main():
    out, root = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    pounce = os.environ.get("POUNCE", str(root / "build/release/src/pounce"))
    levels = {str(l["position"]): l["levelAim"]
              for l in json.loads(subprocess.check_output([pounce, "levels", "--json"]))}
    tests_mount = pathlib.Path(tempfile.mkdtemp(prefix="pounce-web-test-"))
    server = serve.make_server(str(out), 0, {"/bots": str(root / "bots"), "/tests": str(tests_mount)})
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}"
    failures = 0
    try:
        failures += play_bots(base, root, levels)
        for check in (lambda: screenshots(base, root), lambda: check_reload(base, tests_mount),
                      lambda: check_hidden_pause(base)):
            try:
                check()
            except Exception as e:  # a failed check is reported and counted, the others still run
                print(f"web test: {e}", file=sys.stderr)
                failures += 1
    finally:
        server.shutdown()
        shutil.rmtree(tests_mount, ignore_errors=True)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
