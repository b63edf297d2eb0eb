#!/usr/bin/env python3
"""Times whole commands run in turn, one after the other, N times over, and prints each one's
median wall time and peak memory (resident set), with their ratios to the first command's.
Taking turns spreads a change of the machine's load over all the commands alike, where runs of
one command after another would charge it to one of them.

    bench/run_in_turn.py N NAME=COMMAND [NAME=COMMAND ...]

The first three turns warm the caches and are not counted. A command's output is discarded; a
command that fails stops the timing with its exit code.
"""
import os
import shlex
import statistics
import subprocess
import sys
import time

WARM_UP_TURNS = 3


class Runs:
    """One command's wall times (ms) and peak resident sets (MB), a pair per counted turn."""

    def __init__(self, name):
        self.name = name
        self.times = []
        self.peaks = []


def run_once(command, env=None):
    """Wall time in ms and peak resident set in MB of one run; exits on a failed run."""
    start = time.perf_counter()
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = (time.perf_counter() - start) * 1000.0
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"run_in_turn: {shlex.join(command)} exited with {code}")
    return elapsed, usage.ru_maxrss / 1024.0


def in_turn(turns, commands, env=None, before_each=None):
    """Runs (name, argv) commands in turn; `before_each(name)` may prepare each run."""
    runs = {name: Runs(name) for name, _ in commands}
    for turn in range(WARM_UP_TURNS + turns):
        for name, command in commands:
            if before_each:
                before_each(name)
            elapsed, peak = run_once(command, env)
            if turn >= WARM_UP_TURNS:
                runs[name].times.append(elapsed)
                runs[name].peaks.append(peak)
    return [runs[name] for name, _ in commands]


def report(results):
    """One line per command: median time and peak, quartiles of the time, ratios to the first."""
    base_time = statistics.median(results[0].times)
    base_peak = statistics.median(results[0].peaks)
    for r in results:
        median = statistics.median(r.times)
        peak = statistics.median(r.peaks)
        low, _, high = statistics.quantiles(r.times, n=4)
        print(f"{r.name:10s} {median:7.1f} ms (quartiles {low:.1f} to {high:.1f})  "
              f"{median / base_time:.2f}x   peak {peak:6.1f} MB  {peak / base_peak:.2f}x")


def main(argv):
    if len(argv) < 3 or not argv[1].isdigit() or int(argv[1]) < 2:
        sys.exit(__doc__)
    commands = []
    for spec in argv[2:]:
        name, sep, command = spec.partition("=")
        if not sep or not name or not command.strip():
            sys.exit(f"run_in_turn: '{spec}' is not NAME=COMMAND")
        commands.append((name, shlex.split(command)))
    report(in_turn(int(argv[1]), commands))


if __name__ == "__main__":
    main(sys.argv)
