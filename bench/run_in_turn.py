#!/usr/bin/env python3
"""Times whole commands run in turn, one after the other, N times over, and prints each one's
median wall time and its ratio to the first command's. Taking turns spreads a change of the
machine's load over all the commands alike, where runs of one command after another would
charge it to one of them.

    bench/run_in_turn.py N NAME=COMMAND [NAME=COMMAND ...]

The first three turns warm the caches and are not counted. A command's output is discarded; a
command that fails stops the timing with its exit code.
"""
import shlex
import statistics
import subprocess
import sys
import time

WARM_UP_TURNS = 3


def main(argv):
    if len(argv) < 3 or not argv[1].isdigit() or int(argv[1]) < 2:
        sys.exit(__doc__)
    turns = int(argv[1])
    commands = []
    for spec in argv[2:]:
        name, sep, command = spec.partition("=")
        if not sep or not name or not command.strip():
            sys.exit(f"run_in_turn: '{spec}' is not NAME=COMMAND")
        commands.append((name, shlex.split(command)))
    times = {name: [] for name, _ in commands}
    for turn in range(WARM_UP_TURNS + turns):
        for name, command in commands:
            start = time.perf_counter()
            done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            elapsed = (time.perf_counter() - start) * 1000.0
            if done.returncode != 0:
                sys.exit(f"run_in_turn: {name} exited with {done.returncode}")
            if turn >= WARM_UP_TURNS:
                times[name].append(elapsed)
    base = statistics.median(times[commands[0][0]])
    for name, _ in commands:
        median = statistics.median(times[name])
        low, _, high = statistics.quantiles(times[name], n=4)
        print(f"{name:10s} {median:7.1f} ms (quartiles {low:.1f} to {high:.1f})  {median / base:.2f}x")


if __name__ == "__main__":
    main(sys.argv)
