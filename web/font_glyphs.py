#!/usr/bin/env python3
"""Prints every character the game can draw: printable ASCII (numbers, typed text) and every
other character in the texts of the game's sources and assets. The web build's fonts are cut
down to these, which makes them a tenth of their size."""
import pathlib
import sys

root = pathlib.Path(sys.argv[1])
chars = {chr(c) for c in range(0x20, 0x7F)}
for folder, patterns in (("assets", ("*.json",)), ("src", ("*.cpp", "*.h"))):
    for pattern in patterns:
        for path in (root / folder).rglob(pattern):
            chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F)
# The replacement mark, drawn for anything unforeseen.
chars.add("\ufffd")
sys.stdout.write("".join(sorted(chars)))
