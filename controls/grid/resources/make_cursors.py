"""Draws the grid's selection cursors (32 x 32, magenta is see-through): a black arrow with a white rim
pointing along a row (GRIDROW), down a column (GRIDCOL), into the corner (GRIDALL) and a thin cross for the
cell picker (GRIDCELL). The hot spot is the arrow's tip (the cross's centre); grid code keeps them."""
import math
import os

from pixelart import MAGENTA, png, seg_dist

HERE = os.path.dirname(os.path.abspath(__file__))
BLACK, WHITE = (0, 0, 0), (255, 255, 255)
N = 32


def arrow(tip, angle):
    """A short thick arrow ending at tip, pointing in direction angle (radians)."""
    tx, ty = tip
    dx, dy = math.cos(angle), math.sin(angle)
    tail = (tx - dx * 12, ty - dy * 12)
    wing = 5.0
    back = (tx - dx * 6, ty - dy * 6)
    l = (back[0] - dy * wing, back[1] + dx * wing)
    r = (back[0] + dy * wing, back[1] - dx * wing)
    segs = [(tail, back, 1.2), (l, tip, 1.0), (r, tip, 1.0), (l, r, 1.0)]

    def inside_head(x, y):
        # Barycentric test of the head triangle.
        (x1, y1), (x2, y2), (x3, y3) = tip, l, r
        d = (y2 - y3) * (x1 - x3) + (x3 - x2) * (y1 - y3)
        a = ((y2 - y3) * (x - x3) + (x3 - x2) * (y - y3)) / d
        b = ((y3 - y1) * (x - x3) + (x1 - x3) * (y - y3)) / d
        return a >= 0 and b >= 0 and a + b <= 1

    px = [[MAGENTA] * N for _ in range(N)]
    for y in range(N):
        for x in range(N):
            cx, cy = x + 0.5, y + 0.5
            d = min(seg_dist(cx, cy, *a, *b) - w for a, b, w in segs)
            if inside_head(cx, cy) or d <= 0.3:
                px[y][x] = BLACK
            elif d <= 1.5:
                px[y][x] = WHITE
    return px


def cross():
    px = [[MAGENTA] * N for _ in range(N)]
    for i in range(4, 29):
        for w in (15, 16):
            px[w][i] = BLACK
            px[i][w] = BLACK
    for i in range(3, 30):
        for w in (14, 17):
            if px[w][i] == MAGENTA:
                px[w][i] = WHITE
            if px[i][w] == MAGENTA:
                px[i][w] = WHITE
    return px


if __name__ == "__main__":
    png(os.path.join(HERE, "GRIDROW.png"), arrow((18, 8), 0.0))
    png(os.path.join(HERE, "GRIDCOL.png"), arrow((8, 18), math.pi / 2))
    png(os.path.join(HERE, "GRIDALL.png"), arrow((16, 16), math.pi / 4))
    png(os.path.join(HERE, "GRIDCELL.png"), cross())
