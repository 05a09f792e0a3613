#!/usr/bin/env python3
"""Draws the design panel's 14 x 14 close box (ASGCLOSE.png) beside this script.

Magenta 0xFF00FF is see-through (the top-left pixel keys the transparent colour). Run again after changing
the shape: python3 make_close.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixelart import MAGENTA, png  # noqa: E402

FRAME = (128, 128, 128)
FACE = (240, 240, 240)
CROSS = (64, 64, 64)


def close_box():
    n = 14
    px = [[MAGENTA] * n for _ in range(n)]
    for y in range(1, n):
        for x in range(1, n):
            edge = x in (1, n - 1) or y in (1, n - 1)
            px[y][x] = FRAME if edge else FACE
    for i in range(4, n - 3):
        for d in (0, 1):
            if i + d < n - 3:
                px[i][i + d] = CROSS
                px[i][n - i - d] = CROSS
    return px


if __name__ == "__main__":
    png(os.path.join(os.path.dirname(os.path.abspath(__file__)), "ASGCLOSE.png"), close_box())
