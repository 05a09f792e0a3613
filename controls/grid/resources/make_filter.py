#!/usr/bin/env python3
"""Draws the header filter glyph ASGFILT.png (16 x 16, a funnel) beside this script.

Magenta 0xFF00FF is see-through (the top-left pixel keys the transparent colour). Run again after changing
the shape: python3 make_filter.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixelart import MAGENTA, mix, png  # noqa: E402

EDGE = (64, 64, 64)
FACE_TOP = (255, 255, 255)
FACE_BOTTOM = (176, 176, 176)


def funnel():
    px = [[MAGENTA] * 16 for _ in range(16)]
    # (row, first, last) spans: the cone narrows from 12 pixels to the 2-pixel stem.
    spans = [(3, 2, 13), (4, 3, 12), (5, 4, 11), (6, 5, 10), (7, 6, 9), (8, 6, 9)]
    spans += [(y, 7, 9) for y in range(9, 13)]
    rows = {y: (a, b) for y, a, b in spans}
    top, bottom = spans[0][0], spans[-1][0]
    for y, (a, b) in rows.items():
        for x in range(a, b + 1):
            edge = x in (a, b) or y in (top, bottom)
            px[y][x] = EDGE if edge else mix(FACE_TOP, FACE_BOTTOM, (y - top) / (bottom - top))
    return px


if __name__ == "__main__":
    png(os.path.join(os.path.dirname(os.path.abspath(__file__)), "ASGFILT.png"), funnel())
