#!/usr/bin/env python3
"""Draws the push button's kind glyphs and popup arrow as PNG files beside this script.

Each kind bitmap is a strip of two 18 x 18 cells (normal, disabled) on magenta 0xFF00FF, the colour the
button treats as see-through (its bottom-left pixel); "LBALL" is 19 pixels high. Run it again after
changing a shape: python3 make_glyphs.py
"""
import math
import os
import struct
import zlib

MAGENTA = (255, 0, 255)
GREY = (128, 128, 128)
WHITE = (255, 255, 255)


def seg_dist(px, py, x0, y0, x1, y1):
    dx, dy = x1 - x0, y1 - y0
    if dx == 0 and dy == 0:
        return math.hypot(px - x0, py - y0)
    t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy))


class Cell:
    """An 18-pixel-wide cell; shapes are tested at pixel centres, so edges stay crisp."""

    def __init__(self, h=18):
        self.h = h
        self.px = [[None] * 18 for _ in range(h)]

    def paint(self, test, color):
        for y in range(self.h):
            for x in range(18):
                if test(x + 0.5, y + 0.5):
                    self.px[y][x] = color

    def line(self, pts, width, color):
        def t(x, y):
            return any(seg_dist(x, y, *pts[i], *pts[i + 1]) <= width / 2 for i in range(len(pts) - 1))
        self.paint(t, color)

    def ring(self, cx, cy, r, width, color, a0=0.0, a1=360.0):
        def t(x, y):
            d = math.hypot(x - cx, y - cy)
            if abs(d - r) > width / 2:
                return False
            a = math.degrees(math.atan2(cy - y, x - cx)) % 360  # counter-clockwise from east
            return (a0 <= a <= a1) if a0 <= a1 else (a >= a0 or a <= a1)
        self.paint(t, color)

    def disc(self, cx, cy, r, color):
        self.paint(lambda x, y: math.hypot(x - cx, y - cy) <= r, color)

    def box(self, x0, y0, x1, y1, color):
        self.paint(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, color)


def disabled(cell):
    """The disabled look: the shape in grey over a white copy shifted by one pixel."""
    out = Cell(cell.h)
    for y in range(cell.h):
        for x in range(18):
            if cell.px[y][x] is not None and x + 1 < 18 and y + 1 < cell.h:
                out.px[y + 1][x + 1] = WHITE
    for y in range(cell.h):
        for x in range(18):
            if cell.px[y][x] is not None:
                out.px[y][x] = GREY
    return out


def write_png(path, rows):
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def strip(cell):
    dis = disabled(cell)
    rows = []
    for y in range(cell.h):
        row = [cell.px[y][x] or MAGENTA for x in range(18)] + [dis.px[y][x] or MAGENTA for x in range(18)]
        rows.append(row)
    assert rows[-1][0] == MAGENTA, "the bottom-left pixel must stay see-through"
    return rows


def tick(c, color, dx=0.0, dy=0.0):
    c.line([(3.5 + dx, 9.5 + dy), (7.0 + dx, 13.0 + dy), (14.5 + dx, 4.5 + dy)], 2.6, color)


def glyphs():
    g = {}

    c = Cell()
    tick(c, (0, 150, 0))
    g["LBOK"] = c

    c = Cell()
    c.line([(4.5, 4.5), (13.5, 13.5)], 2.6, (200, 0, 0))
    c.line([(13.5, 4.5), (4.5, 13.5)], 2.6, (200, 0, 0))
    g["LBCANCEL"] = c

    c = Cell()
    blue = (0, 0, 200)
    c.ring(9.0, 6.5, 3.3, 2.2, blue, 300, 180)
    c.line([(11.6, 8.6), (9.0, 11.0), (9.0, 12.2)], 2.2, blue)
    c.disc(9.0, 15.0, 1.3, blue)
    g["LBHELP"] = c

    c = Cell()
    tick(c, (0, 110, 0))
    c.box(3, 15, 15, 16, (0, 110, 0))
    g["LBYES"] = c

    c = Cell()
    red = (200, 0, 0)
    c.ring(9.0, 9.0, 6.2, 2.2, red)
    c.line([(4.8, 4.8), (13.2, 13.2)], 2.2, red)
    g["LBNO"] = c

    c = Cell()
    brown = (128, 64, 0)
    c.box(3, 2, 4, 16, brown)
    c.box(3, 2, 11, 3, brown)
    c.box(3, 15, 11, 16, brown)
    c.box(10, 2, 11, 6, brown)
    c.box(10, 12, 11, 16, brown)
    green = (0, 130, 0)
    c.line([(6.5, 9.0), (15.0, 9.0)], 2.0, green)
    c.line([(12.0, 6.0), (15.0, 9.0), (12.0, 12.0)], 2.0, green)
    g["LBCLOSE"] = c

    c = Cell()
    c.disc(9.0, 9.0, 7.0, (200, 0, 0))
    c.box(4.5, 8, 13.5, 10, WHITE)
    g["LBABORT"] = c

    c = Cell()
    teal = (0, 120, 200)
    c.ring(9.0, 9.5, 5.2, 2.2, teal, 100, 40)
    c.line([(14.8, 6.2), (14.6, 10.5), (10.6, 9.4)], 1.8, teal)
    g["LBRETRY"] = c

    c = Cell()
    navy = (0, 0, 160)
    c.line([(4.0, 4.0), (8.5, 9.0), (4.0, 14.0)], 2.2, navy)
    c.line([(9.5, 4.0), (14.0, 9.0), (9.5, 14.0)], 2.2, navy)
    g["LBIGNORE"] = c

    c = Cell(19)
    tick(c, (0, 150, 0), -1.5, -1.5)
    tick(c, (0, 110, 0), 1.5, 3.5)
    g["LBALL"] = c
    return g


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, cell in glyphs().items():
        write_png(os.path.join(here, name + ".png"), strip(cell))
    black = (0, 0, 0)
    m = MAGENTA
    write_png(os.path.join(here, "LBARROW.png"), [[black] * 5, [m, black, black, black, m], [m, m, black, m, m]])


if __name__ == "__main__":
    main()
