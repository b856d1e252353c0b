#!/usr/bin/env python3
"""Draws the application's icon, hicolor/<size>x<size>/apps/attribute-editor.png at each size a
desktop asks for: a page with a folded corner and three lines of text, and an orange tag hung on
it. Every size is drawn from the same shapes, with outlines a whole number of pixels wide so that
the small ones stay crisp. Deterministic: run it again and the same files come out. Needs only
Python's standard library."""
import math
import sys
from pathlib import Path

from png_file import encode

SIZES = (16, 32, 48, 64, 128, 256)
NAME = "attribute-editor.png"
SAMPLES = 4  # per pixel and axis: the edges are smoothed by averaging 16 points

PAPER, PAPER_EDGE, FOLD = (252, 252, 250), (84, 92, 104), (214, 219, 226)
TEXT = (150, 160, 172)
TAG, TAG_EDGE, EYELET = (242, 146, 38), (160, 82, 14), (255, 244, 226)


def rotated(points, centre, degrees):
    angle = math.radians(degrees)
    c, s = math.cos(angle), math.sin(angle)
    cx, cy = centre
    return [(cx + x * c - y * s, cy + x * s + y * c) for x, y in points]


def polygon(points):
    """The signed distance to a polygon: negative inside."""
    edges = list(zip(points, points[1:] + points[:1]))

    def distance(px, py):
        nearest, inside = math.inf, False
        for (ax, ay), (bx, by) in edges:
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
            nearest = min(nearest, math.hypot(px - ax - t * dx, py - ay - t * dy))
            if (ay > py) != (by > py) and px < ax + (py - ay) * dx / dy:
                inside = not inside
        return -nearest if inside else nearest

    return distance


def circle(cx, cy, radius):
    return lambda px, py: math.hypot(px - cx, py - cy) - radius


def rectangle(left, top, right, bottom):
    return polygon([(left, top), (right, top), (right, bottom), (left, bottom)])


# The tag: a card with a pointed end and an eyelet near the point, hung slanting over the page's
# lower right corner, its point up to the left. Coordinates run from 0 to 1 across the icon.
TAG_CENTRE, TAG_SLANT = (0.64, 0.68), 35
TAG_SHAPE = [(-0.30, 0.0), (-0.15, -0.15), (0.24, -0.15), (0.24, 0.15), (-0.15, 0.15)]
EYELET_AT = rotated([(-0.13, 0.0)], TAG_CENTRE, TAG_SLANT)[0]

# Back to front: (shape, fill, outline or None). The page's edges fall on sixteenths: whole pixels
# at 16 and at each multiple of it.
LAYERS = [
    (polygon([(2 / 16, 1 / 16), (9 / 16, 1 / 16), (13 / 16, 5 / 16), (13 / 16, 15 / 16),
              (2 / 16, 15 / 16)]), PAPER, PAPER_EDGE),
    (polygon([(9 / 16, 1 / 16), (9 / 16, 5 / 16), (13 / 16, 5 / 16)]), FOLD, PAPER_EDGE),
    (rectangle(4 / 16, 5 / 16, 8 / 16, 6 / 16), TEXT, None),
    (rectangle(4 / 16, 7 / 16, 11 / 16, 8 / 16), TEXT, None),
    (rectangle(4 / 16, 9 / 16, 8 / 16, 10 / 16), TEXT, None),
    (polygon(rotated(TAG_SHAPE, TAG_CENTRE, TAG_SLANT)), TAG, TAG_EDGE),
    (circle(EYELET_AT[0], EYELET_AT[1], 0.045), EYELET, TAG_EDGE),
]


def colour_at(px, py, outline):
    """The colour of the topmost shape under the point, or None where nothing is drawn."""
    for shape, fill, edge in reversed(LAYERS):
        distance = shape(px, py)
        if distance <= 0:
            return edge if edge is not None and distance > -outline else fill
    return None


def pixels(size):
    # An outline of 1/32 of the icon in whole pixels, never thinner than one.
    outline = max(1, round(size / 32)) / size
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            red = green = blue = covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = colour_at((x + (sx + 0.5) / SAMPLES) / size,
                                       (y + (sy + 0.5) / SAMPLES) / size, outline)
                    if colour is not None:
                        red, green, blue = red + colour[0], green + colour[1], blue + colour[2]
                        covered += 1
            if covered:
                row.append((round(red / covered), round(green / covered), round(blue / covered),
                            round(255 * covered / SAMPLES ** 2)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


if __name__ == "__main__":
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name("hicolor")
    for size in SIZES:
        folder = root / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / NAME).write_bytes(encode(pixels(size)))
