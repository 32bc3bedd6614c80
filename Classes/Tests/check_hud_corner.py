#!/usr/bin/env python3
"""check_hud_corner.py SHOT: the demo HUD of the screenshot hangs from the frame's upper left corner,
whatever its size: the progress bar's light frame (240 x 24 layout pixels centred 130 right of and
66 below the corner, one layout pixel a screen pixel from 320 to 1536 pixels of height) starts at
x = 10 on its middle row and at y = 54 in its right part, the volume slider's frame (160 x 16
centred 90 right of and 106 below the corner) at x = 10 on its middle row and at y = 98 in column
60, and the distance label's white glyphs
(its box's top left 10 pixels in from the corner, 24-pixel glyphs) lie in the 300 x 40 box from
(10, 10), none of them above or left of it."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_png import read_png  # noqa: E402


def bright(rows, x, y):
    p = rows[y][x * 4:x * 4 + 3]
    return min(p) >= 200


def main():
    width, height, rows = read_png(sys.argv[1])
    failures = []
    left = next((x for x in range(0, 60) if bright(rows, x, 66)), None)
    top = next((y for y in range(44, 80) if bright(rows, 240, y)), None)
    if left not in (10, 11):
        failures.append("the bar's frame starts at x = %s on row 66, not 10" % left)
    if top not in (54, 55):
        failures.append("the bar's frame starts at y = %s in column 240, not 54" % top)
    slider_left = next((x for x in range(0, 60) if bright(rows, x, 106)), None)
    slider_top = next((y for y in range(84, 120) if bright(rows, 60, y)), None)
    if slider_left not in (10, 11) or slider_top not in (98, 99):
        failures.append("the volume slider's frame starts at (%s, %s), not (10, 98)" % (slider_left, slider_top))
    ink = [(x, y) for y in range(0, 50) for x in range(0, 320) if bright(rows, x, y)]
    corner = (min(x for x, _ in ink), min(y for _, y in ink)) if ink else None
    if not ink:
        failures.append("no glyph of the distance label in the upper left corner")
    else:
        min_x, min_y = corner
        if not (10 <= min_x <= 16 and 10 <= min_y <= 20):
            failures.append("the distance label's glyphs start at (%d, %d), not just inside (10, 10)" % (min_x, min_y))
    print("%dx%d: bar frame at x %s, y %s; slider frame at x %s, y %s; label ink from %s" %
          (width, height, left, top, slider_left, slider_top, corner))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
