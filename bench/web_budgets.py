#!/usr/bin/python3
"""The web build's budgets, measured on this machine: the gzip download of the page's files,
the time from navigation to the first frame in headless Chromium (warm cache, the service
worker serving the build; median of 10) beside the native --offscreen cold start, and the
frames per second of level 1 and of the dog chase at 540x960, Chromium on SwiftShader beside the
native build on llvmpipe (a fixed-step run draws every frame as fast as it can).

    bench/web_budgets.py [BUILD_WEB_FOLDER [POUNCE]]    (after scripts/web build)
"""
import gzip
import json
import pathlib
import statistics
import subprocess
import sys
import tempfile
import threading
import time

root = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(root / "web"))
import serve  # noqa: E402
import test_page  # noqa: E402

RUNS = 10
LEVELS = (("level 1", "1", "catch_mouse.txt"), ("dog chase", "8", "dog_chase.txt"))


def download(out):
    total = 0
    for name in ("pounce.js", "pounce.wasm", "pounce.data"):
        raw = (out / name).read_bytes()
        packed = len(gzip.compress(raw, 9))
        total += packed
        print(f"download  {name:<12} {len(raw) / 1048576:6.2f} MB, gzip {packed / 1048576:5.2f} MB")
    print(f"download  all          gzip {total / 1048576:5.2f} MB (budget 4 MB)")


def timing(browser, timeout=300):
    """The page's first timing line: written at its first frame."""
    line = browser.wait_console("pounce-timing ", timeout)
    if not line:
        raise RuntimeError("the page drew no first frame")
    return json.loads(line.split(" ", 1)[1])


def first_frame(base):
    browser = test_page.Browser()
    try:
        times = []
        for i in range(RUNS + 1):  # the first visit fills the cache and installs the worker
            browser.navigate(f"{base}/index.html?data=bench")
            t = timing(browser)["firstFrameMs"]
            if i > 0:
                times.append(t)
        return statistics.median(times)
    finally:
        browser.close()


def native_start(pounce):
    times = []
    for _ in range(RUNS):
        with tempfile.TemporaryDirectory() as data:
            start = time.perf_counter()
            subprocess.run([pounce, "play", "--offscreen", "--frames", "1", "--data-dir", data],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def browser_fps(base, level, bot):
    browser = test_page.Browser()
    try:
        browser.navigate(f"{base}/index.html?level={level}&input=/bots/{bot}&until=ended")
        line = browser.wait_console("pounce-result ", 600)
        frames = json.loads(line.split(" ", 1)[1])["frame"]
        marks = [json.loads(l.split(" ", 1)[1]) for l in browser.console
                 if l.startswith("pounce-timing ")]
        end = marks[-1]
        return frames / ((end["endMs"] - end["firstFrameMs"]) / 1000)
    finally:
        browser.close()


def native_fps(pounce, level, bot):
    with tempfile.TemporaryDirectory() as data:
        start = time.perf_counter()
        out = subprocess.run([pounce, "play", "--offscreen", "--width", "540", "--height", "960",
                              "--level", level, "--input", str(root / "bots" / bot), "--until",
                              "ended", "--events", "-", "--data-dir", data],
                             check=True, capture_output=True, text=True).stdout
        seconds = time.perf_counter() - start
    frames = max(json.loads(l)["frame"] for l in out.splitlines() if l.startswith("{"))
    return frames / seconds


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "build/web"
    pounce = sys.argv[2] if len(sys.argv) > 2 else str(root / "build/release/src/pounce")
    download(out)
    server = serve.make_server(str(out), 0, {"/bots": str(root / "bots")})
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}"
    print(f"start     browser, navigation to first frame: median {first_frame(base):7.0f} ms")
    print(f"start     native --offscreen cold start:      median {native_start(pounce):7.0f} ms")
    for name, level, bot in LEVELS:
        print(f"fps       {name:<10} Chromium/SwiftShader {browser_fps(base, level, bot):6.1f}, "
              f"native llvmpipe {native_fps(pounce, level, bot):6.1f} (540x960)")
    server.shutdown()


if __name__ == "__main__":
    main()
