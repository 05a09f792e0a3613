#!/usr/bin/env python3
"""Draws the grid's node glyphs as PNG files beside this script.

Magenta 0xFF00FF is see-through (the top-left pixel keys the transparent colour). The leaf look is a 16 x 16
folder (open: expanded, closed: contracted), the XP look a 9 x 9 box with a minus (open) or plus (closed).
Run again after changing a shape: python3 make_nodes.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pixelart import MAGENTA, mix, png  # noqa: E402


HERE = os.path.dirname(os.path.abspath(__file__))


def folder(opened):
    px = [[MAGENTA] * 16 for _ in range(16)]
    edge, back, front = (128, 96, 16), (224, 176, 64), (252, 212, 100)
    # back panel with its tab
    for y in range(3, 14):
        for x in range(1, 15):
            if y == 3 and not 1 <= x <= 6:
                continue
            px[y][x] = edge if x in (1, 14) or y in (3, 13) or (y == 4 and x > 6) else back
    if opened:
        # front flap tilted open: a parallelogram leaning right
        for y in range(7, 14):
            shift = (13 - y) // 2
            for x in range(2 + shift, 15 + min(shift, 1)):
                if x > 15:
                    continue
                inside = 3 + shift <= x <= 13 + min(shift, 1) and 7 < y < 13
                px[y][x] = mix(front, (255, 240, 180), (13 - y) / 8) if inside else edge
    else:
        for y in range(6, 14):
            for x in range(1, 15):
                px[y][x] = edge if x in (1, 14) or y in (6, 13) else mix(front, back, (y - 6) / 8)
    return px


def xp_box(opened):
    px = [[(255, 255, 255)] * 9 for _ in range(9)]
    border = (148, 163, 196)
    for y in range(9):
        for x in range(9):
            if x in (0, 8) or y in (0, 8):
                px[y][x] = border
            else:
                px[y][x] = mix((255, 255, 255), (198, 208, 226), y / 8)
    for c in ((0, 0), (0, 8), (8, 0), (8, 8)):
        px[c[1]][c[0]] = MAGENTA
    for x in range(2, 7):
        px[4][x] = (0, 0, 0)
    if not opened:
        for y in range(2, 7):
            px[y][4] = (0, 0, 0)
    return px


if __name__ == "__main__":
    png(os.path.join(HERE, "ASGLEAFOPEN.png"), folder(True))
    png(os.path.join(HERE, "ASGLEAFCLOSE.png"), folder(False))
    png(os.path.join(HERE, "XPNODEO.png"), xp_box(True))
    png(os.path.join(HERE, "XPNODEC.png"), xp_box(False))
