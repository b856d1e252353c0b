#!/usr/bin/env python3
"""Draws the About window's backdrop, AboutWindowMetalPicture.png: 300 x 100 of light brushed
metal, lighter at the top, with fine horizontal streaks. Deterministic: run it again and the same
file comes out. Needs only Python's standard library."""
import random
import sys
from pathlib import Path

from png_file import encode

WIDTH, HEIGHT = 300, 100


def streaked_row(rng, base):
    # Noise smoothed along the row reads as brush strokes.
    noise = [rng.uniform(-9.0, 9.0) for _ in range(WIDTH + 12)]
    row = []
    for x in range(WIDTH):
        stroke = sum(noise[x:x + 12]) / 12.0
        grain = rng.uniform(-2.0, 2.0)
        row.append(max(0, min(255, round(base + stroke * 1.6 + grain))))
    return row


def pixels():
    rng = random.Random(20240517)
    rows = []
    for y in range(HEIGHT):
        base = 226 - 22 * y / (HEIGHT - 1) + rng.uniform(-3.0, 3.0)
        grey = streaked_row(rng, base)
        # A cool tint, as polished aluminium has.
        rows.append([(max(0, g - 4), max(0, g - 2), g) for g in grey])
    # A one-point bevel: light along the top and left, dark along the bottom and right.
    for x in range(WIDTH):
        rows[0][x] = (250, 250, 252)
        rows[HEIGHT - 1][x] = (150, 152, 156)
    for y in range(HEIGHT):
        rows[y][0] = (250, 250, 252)
        rows[y][WIDTH - 1] = (150, 152, 156)
    return rows


if __name__ == "__main__":
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name(
        "AboutWindowMetalPicture.png")
    target.write_bytes(encode(pixels()))
