#!/usr/bin/env python3
"""Draws the flat check-box and radio-button glyphs the colour tones switch the grid to, 16 x 16 each, as PNG
files beside this script. Magenta 0xFF00FF is see-through (the top-left pixel keys the transparent colour).
Run again after changing a shape: python3 make_metro.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixelart import MAGENTA, png, seg_dist  # noqa: E402

FRAME = (96, 96, 96)
FACE = (255, 255, 255)
MARK = (64, 64, 64)
SIZE = 16


def check(checked):
    px = [[MAGENTA] * SIZE for _ in range(SIZE)]
    for y in range(1, 15):
        for x in range(1, 15):
            edge = x in (1, 14) or y in (1, 14)
            px[y][x] = FRAME if edge else (MARK if checked else FACE)
    if checked:
        for y in range(2, 14):
            for x in range(2, 14):
                cx, cy = x + 0.5, y + 0.5
                d = min(seg_dist(cx, cy, 4.0, 8.0, 6.8, 10.8), seg_dist(cx, cy, 6.8, 10.8, 12.0, 5.2))
                if d < 1.1:
                    px[y][x] = FACE
    return px


def radio(on):
    px = [[MAGENTA] * SIZE for _ in range(SIZE)]
    c = 7.5
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - c, y - c)
            if r <= 7.0:
                px[y][x] = FRAME if r > 5.9 else FACE
            if on and r <= 3.3:
                px[y][x] = MARK
    return px


here = os.path.dirname(os.path.abspath(__file__))
png(os.path.join(here, "metrocheckon.png"), check(True))
png(os.path.join(here, "metrocheckoff.png"), check(False))
png(os.path.join(here, "metroradioon.png"), radio(True))
png(os.path.join(here, "metroradiooff.png"), radio(False))
