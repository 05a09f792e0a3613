#!/usr/bin/env python3
"""Draws the grid's check-box and radio-button bitmaps as PNG files beside this script.

Magenta 0xFF00FF is see-through (the top-left pixel keys the transparent colour). Check boxes of the grid's
own look are 20 x 20, the other look's and every radio button 16 x 16. Order of each set: checked, unchecked,
checked disabled, unchecked disabled. Run again after changing a shape: python3 make_checks.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixelart import MAGENTA, mix, png, seg_dist  # noqa: E402


def check_box(size, box, border, face_top, face_bottom, tick, checked, round_corners):
    """box: (left, top, right, bottom) of the frame, inclusive."""
    l, t, r, b = box
    px = [[MAGENTA] * size for _ in range(size)]
    for y in range(t, b + 1):
        for x in range(l, r + 1):
            corner = round_corners and (x in (l, r)) and (y in (t, b))
            if corner:
                continue
            if x in (l, r) or y in (t, b):
                px[y][x] = border
            else:
                px[y][x] = mix(face_top, face_bottom, (y - t) / max(b - t, 1))
    if checked:
        w = r - l
        pts = [(l + 0.22 * w, t + 0.52 * w), (l + 0.42 * w, t + 0.74 * w), (l + 0.80 * w, t + 0.26 * w)]
        for y in range(t + 1, b):
            for x in range(l + 1, r):
                cx, cy = x + 0.5, y + 0.5
                d = min(seg_dist(cx, cy, *pts[0], *pts[1]), seg_dist(cx, cy, *pts[1], *pts[2]))
                if d < 1.05:
                    px[y][x] = tick
                elif d < 1.6:
                    px[y][x] = mix(tick, px[y][x], 0.55)
    return px


def radio(border, face_top, face_bottom, dot, checked):
    px = [[MAGENTA] * 16 for _ in range(16)]
    c = 7.5
    for y in range(16):
        for x in range(16):
            d = math.hypot(x + 0.5 - c - 0.5, y + 0.5 - c - 0.5)
            if d <= 6.6:
                px[y][x] = border if d > 5.6 else mix(face_top, face_bottom, y / 15)
            if checked and d <= 3.0:
                px[y][x] = dot if d <= 2.6 else mix(dot, px[y][x], 0.5)
    return px


HERE = os.path.dirname(os.path.abspath(__file__))
# The grid's own look: blue-grey frame, soft face, deep blue tick; the other look: navy frame, green tick.
own = dict(border=(58, 96, 150), top=(255, 255, 255), bottom=(214, 226, 242), mark=(24, 58, 120))
xp = dict(border=(28, 81, 128), top=(220, 220, 215), bottom=(255, 255, 255), mark=(33, 161, 33))
off = dict(border=(170, 170, 170), top=(244, 244, 244), bottom=(232, 232, 232), mark=(150, 150, 150))

sets = [
    ("ASGCHK0%d", 1, 20, (2, 2, 17, 17), True, own),
    ("ASGCHK0%d", 5, 16, (1, 1, 13, 13), False, xp),
]
for name, first, size, box, rounded, look in sets:
    for i, (checked, enabled) in enumerate([(True, True), (False, True), (True, False), (False, False)]):
        k = look if enabled else off
        png(os.path.join(HERE, name % (first + i) + ".png"),
            check_box(size, box, k["border"], k["top"], k["bottom"], k["mark"], checked, rounded))
for first, look in ((1, own), (5, xp)):
    for i, (checked, enabled) in enumerate([(True, True), (False, True), (True, False), (False, False)]):
        k = look if enabled else off
        png(os.path.join(HERE, "ASGRAD0%d.png" % (first + i)), radio(k["border"], k["top"], k["bottom"], k["mark"], checked))
