#!/usr/bin/env python3
"""Draws the search footer's button glyphs beside this script: find next and previous (16 x 16 arrows, normal
and disabled), the close box's hot and pressed faces (14 x 14, beside ASGCLOSE.png) and the highlight marker
(16 x 16, normal and disabled).

Magenta 0xFF00FF is see-through (the top-left pixel keys the transparent colour). Run again after changing
a shape: python3 make_findbar.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_close import close_box  # noqa: E402
from pixelart import MAGENTA, png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ARROW = (0, 120, 0)
GREY = (160, 160, 160)


def arrow(down, colour):
    n = 16
    px = [[MAGENTA] * n for _ in range(n)]
    # A shaft and a triangular head.
    for y in range(2, 9):
        for x in (7, 8):
            px[y if down else n - 1 - y][x] = colour
    for k in range(6):
        y = 8 + k
        for x in range(2 + k, 14 - k):
            px[y if down else n - 1 - y][x] = colour
    return px


def recolour(px, old, new):
    return [[new if p == old else p for p in row] for row in px]


def marker(colour, ink):
    n = 16
    px = [[MAGENTA] * n for _ in range(n)]
    # A highlighter stroke under a line of text.
    for y in range(9, 14):
        for x in range(1, 15):
            px[y][x] = colour
    for x in range(3, 13):
        if x % 3 != 2:
            for y in (4, 5, 10, 11):
                px[y][x] = ink
    return px


if __name__ == "__main__":
    png(os.path.join(HERE, "ASGARDOWN.png"), arrow(True, ARROW))
    png(os.path.join(HERE, "ASGARDOWND.png"), arrow(True, GREY))
    png(os.path.join(HERE, "ASGARUP.png"), arrow(False, ARROW))
    png(os.path.join(HERE, "ASGARUPD.png"), arrow(False, GREY))
    box = close_box()
    png(os.path.join(HERE, "ASGCLOSEH.png"), recolour(recolour(box, (64, 64, 64), (200, 0, 0)), (240, 240, 240), (255, 236, 236)))
    png(os.path.join(HERE, "ASGCLOSED.png"), recolour(recolour(box, (64, 64, 64), (255, 255, 255)), (240, 240, 240), (160, 0, 0)))
    png(os.path.join(HERE, "ASGHI.png"), marker((255, 230, 0), (40, 40, 40)))
    png(os.path.join(HERE, "ASGHID.png"), marker((210, 210, 210), GREY))
