#!/usr/bin/env python3
"""The game's cold start and peak memory against the floor (bench/floor/floor2.c, which opens a
window, compiles one lit program, draws a sphere, opens a sound device and leaves), run in turn
so that the machine's load falls on both alike. Prints both medians and the two ratios.

    bench/cold_start.py [--build DIR] [--turns N] [--window] [--empty-shader-cache]

--build       a build folder holding src/pounce and bench/floor/floor2 (default build/release)
--turns       counted turns (default 25), after three that warm the caches
--window      in a window: on $DISPLAY, or on a virtual X server (Xvfb) started for the run
--empty-shader-cache
              every run starts with an empty Mesa shader cache, as a first launch does

The game plays one frame with a data folder kept across the turns, as a player's is.
"""
import argparse
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import run_in_turn  # noqa: E402

START_TARGET = 1.3
PEAK_TARGET = 1.25


def start_virtual_display():
    """An Xvfb on the first free display from :90, or exits when none starts."""
    if not shutil.which("Xvfb"):
        sys.exit("cold_start: --window with no DISPLAY needs Xvfb (package xvfb)")
    for number in range(90, 100):
        if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24",
                                   "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return server, f":{number}"
            if server.poll() is not None:
                break
            time.sleep(0.1)
        server.kill()
        server.wait()
    sys.exit("cold_start: no Xvfb display from :90 to :99 would start")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--turns", type=int, default=25)
    parser.add_argument("--window", action="store_true")
    parser.add_argument("--empty-shader-cache", action="store_true")
    args = parser.parse_args()
    if args.turns < 2:
        sys.exit("cold_start: --turns must be at least 2")

    build = pathlib.Path(args.build)
    game, floor = build / "src" / "pounce", build / "bench" / "floor" / "floor2"
    for program in (game, floor):
        if not os.access(program, os.X_OK):
            sys.exit(f"cold_start: {program} is not built (cmake --build {build})")

    scratch = pathlib.Path(tempfile.mkdtemp(prefix="pounce-cold-start-"))
    env = dict(os.environ)
    server = None
    try:
        game_command = [str(game), "play", "--frames", "1", "--data-dir", str(scratch / "data")]
        if args.window:
            env.pop("SDL_VIDEODRIVER", None)
            if not env.get("DISPLAY"):
                server, env["DISPLAY"] = start_virtual_display()
        else:
            env["SDL_VIDEODRIVER"] = "offscreen"
            game_command.insert(2, "--offscreen")
        before_each = None
        if args.empty_shader_cache:
            cache = scratch / "shader-cache"
            env["MESA_SHADER_CACHE_DIR"] = str(cache)

            def before_each(_name):
                shutil.rmtree(cache, ignore_errors=True)
                cache.mkdir()

        where = f"in a window on {env['DISPLAY']}" if args.window else "offscreen"
        cache_state = "empty" if args.empty_shader_cache else "warm"
        print(f"{where}, {cache_state} shader cache, {args.turns} turns, "
              f"{os.cpu_count()} cores, load {os.getloadavg()[0]:.1f} at the start")
        results = run_in_turn.in_turn(args.turns,
                                      [("floor2", [str(floor), "--quick"]), ("pounce", game_command)],
                                      env, before_each)
        print(f"load {os.getloadavg()[0]:.1f} at the end")
        run_in_turn.report(results)
        floor_runs, game_runs = results
        start = statistics.median(game_runs.times) / statistics.median(floor_runs.times)
        peak = statistics.median(game_runs.peaks) / statistics.median(floor_runs.peaks)
        print(f"cold start {start:.2f}x the floor (target {START_TARGET}x), "
              f"peak memory {peak:.2f}x (target {PEAK_TARGET}x)")
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
