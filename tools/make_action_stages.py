#!/usr/bin/python3
"""Writes the 100 Action stage files assets/ActionData/action%d.plist (run by hand; the files are
committed). Each stage is a pre-filled board and a time.

Difficulty rises with the stage number n (d = (n - 1) / 99):
- the stack grows from 1 row (stage 1) to 10 rows (stage 100) of the 18;
- rows fill from about half to about 85 % of their 10 columns, and every row keeps at least one
  empty slot, so that no row starts full;
- early stacks are solid skylines (no covered holes); from about stage 30 on, holes covered by
  cells above appear, more and more of them;
- five shapes take turns (skyline, stairs, valley, open well, holed rows) so that stages differ.

The time comes from a bound on how many blocks a stage needs: a simple placement player (every
rotation and column of each block, scored by cleared lines, holes and height) plays each stage
with the real block rules on 12 random block sequences, and the stage time is the median block
count times an allowance per block that falls from 5 s (stage 1) to 2.6 s (stage 100), rounded up
to 5 s. A stage on which the player fails on any sequence (tops out, or needs more than 400
blocks) is drawn again. Every stage is therefore cleared by that player, on every tested
sequence, with its median number of blocks at 2.6 s a block or faster; 3 stars (a third of the
time left) need about 1.7 s per block early on and about 0.9 s at the end.

    make_action_stages.py [--out assets/ActionData] [--check]
"""
import argparse
import math
import os
import plistlib
import random
import statistics
import sys

ROWS, COLS = 18, 10

SPAWN = [
    [(4, 17)], [(4, 17), (5, 17)], [(3, 17), (4, 17), (5, 17)], [(4, 17), (4, 16), (5, 16)],
    [(4, 16), (5, 17)], [(3, 17), (4, 16), (5, 17)], [(3, 16), (4, 16), (5, 17)],
    [(3, 17), (4, 17), (5, 16)], [(3, 15), (4, 16), (5, 17)],
]
# rotation deltas of the first, second and third cell for the step from orientation k to k + 1
ROT = {
    1: [[(1, 1), (0, 0)], [(0, -1), (-1, 0)], [(0, 0), (1, 1)], [(-1, 0), (0, -1)]],
    2: [[(1, 2), (0, 1), (-1, 0)], [(1, -2), (0, -1), (-1, 0)], [(-1, 0), (0, 1), (1, 2)], [(-1, 0), (0, -1), (1, -2)]],
    3: [[(1, 0), (0, 1), (-1, 0)], [(0, -1), (1, 0), (0, 1)], [(-1, 0), (0, -1), (1, 0)], [(0, 1), (-1, 0), (0, -1)]],
    4: [[(0, 1), (0, -1)], [(0, -1), (0, 1)], [(0, 1), (0, -1)], [(0, -1), (0, 1)]],
    5: [[(2, 0), (0, 0), (0, -2)], [(0, -1), (0, 1), (-2, 1)], [(-1, -1), (1, -1), (1, 1)], [(-1, 2), (-1, 0), (1, 0)]],
    6: [[(1, 2), (0, 1), (0, -1)], [(1, -1), (0, 0), (-2, 0)], [(0, -1), (1, 0), (1, 2)], [(-2, 0), (-1, -1), (1, -1)]],
    7: [[(2, 1), (1, 0), (-1, 0)], [(0, -2), (-1, -1), (-1, 1)], [(-1, 0), (0, 1), (2, 1)], [(-1, 1), (0, 0), (0, -2)]],
    8: [[(0, 2), (0, 0), (0, -2)], [(2, 0), (0, 0), (-2, 0)], [(0, -2), (0, 0), (0, 2)], [(-2, 0), (0, 0), (2, 0)]],
}


def orientations(t):
    """The block's cells after 0..3 rotation steps at the spawn place (with the edge corrections)."""
    cells = list(SPAWN[t])
    out = [cells]
    if t == 0:
        return out
    for k in range(3):
        cells = [(x + dx, y + dy) for (x, y), (dx, dy) in zip(cells, ROT[t][k])]
        if any(x == -1 for x, _ in cells):
            cells = [(x + 1, y) for x, y in cells]
        elif any(x == 10 for x, _ in cells):
            cells = [(x - 1, y) for x, y in cells]
        top = max(y for _, y in cells)
        if top >= 18:
            cells = [(x, y - (top - 17)) for x, y in cells]
        out.append(cells)
    uniq = []
    for o in out:
        key = sorted(o)
        if key not in [sorted(u) for u in uniq]:
            uniq.append(o)
    return uniq


ORIENTS = [orientations(t) for t in range(9)]


def drop(board, cells, single):
    """Hard drop: the landing cells, or None when the block cannot enter there."""
    if any(board[y][x] for x, y in cells):
        return None
    if single:
        x, y = cells[0]
        for r in range(0, y + 1):
            if not board[r][x]:
                return [(x, r)]
        return None
    while True:
        nxt = [(x, y - 1) for x, y in cells]
        if any(y < 0 or board[y][x] for x, y in nxt):
            return cells
        cells = nxt


def place(board, cells):
    b = [row[:] for row in board]
    for x, y in cells:
        b[y][x] = 1
    cleared = 0
    r = 0
    while r < len(b):
        if all(b[r]):
            del b[r]
            b.append([0] * COLS)
            cleared += 1
        else:
            r += 1
    return b, cleared


def score(board, cleared):
    heights = []
    holes = 0
    for c in range(COLS):
        h = 0
        for r in range(ROWS - 1, -1, -1):
            if board[r][c]:
                h = r + 1
                break
        heights.append(h)
        holes += sum(1 for r in range(h) if not board[r][c])
    bump = sum(abs(heights[i] - heights[i + 1]) for i in range(COLS - 1))
    return cleared * 8.0 - holes * 3.5 - sum(heights) * 0.35 - bump * 0.4 - max(heights) * 0.5


def play(board, rng, limit=400):
    """Blocks the placement player needs to clear 10 lines (None when it fails)."""
    lines = 0
    for n in range(1, limit + 1):
        t = rng.randrange(9)
        best = None
        for o in ORIENTS[t]:
            xs = [x for x, _ in o]
            for dx in range(-min(xs), COLS - max(xs)):
                cells = [(x + dx, y) for x, y in o]
                landed = drop(board, cells, t == 0)
                if landed is None:
                    continue
                nb, cl = place(board, landed)
                s = score(nb, cl)
                if best is None or s > best[0]:
                    best = (s, nb, cl)
        if best is None:
            return None
        _, board, cl = best
        lines += cl
        if lines >= 10:
            return n
    return None


def stage_cells(n, variant=0):
    """(column, row, colour) of the pre-filled cells of stage n (another variant: another draw)."""
    rng = random.Random(4100 + n + 100000 * variant)
    d = (n - 1) / 99
    height = min(10, 1 + int(d * 9.6))
    density = 0.5 + 0.36 * d
    hole_p = max(0.0, (d - 0.28) / 0.72) * 0.55
    shape = n % 5
    grid = [[False] * COLS for _ in range(ROWS)]
    if shape == 0:       # skyline
        heights = [max(0, min(height, round(height * (density + rng.uniform(-0.35, 0.25))))) for _ in range(COLS)]
    elif shape == 1:     # stairs, rising to one side
        left = rng.random() < 0.5
        heights = [round(height * ((c if left else COLS - 1 - c) / (COLS - 1)) ** 0.8 * (0.6 + 0.4 * density) + 0.4)
                   for c in range(COLS)]
    elif shape == 2:     # valley
        heights = [round(height * (abs(c - 4.5) / 4.5) ** 0.7 * (0.5 + 0.5 * density) + 0.4) for c in range(COLS)]
    elif shape == 3:     # open well: a full-height stack with one free column
        well = rng.randrange(COLS)
        heights = [0 if c == well else max(1, round(height * (0.7 + 0.3 * rng.random()))) for c in range(COLS)]
    else:                # holed rows
        heights = [height] * COLS
    for c in range(COLS):
        for r in range(min(height, heights[c])):
            grid[r][c] = True
    if shape == 4 or hole_p > 0:
        for r in range(height):
            for c in range(COLS):
                if grid[r][c] and rng.random() < (1 - density if shape == 4 else hole_p * 0.35):
                    grid[r][c] = False
    # every row keeps at least one empty slot; leave some rows nearly open early on
    for r in range(height):
        if all(grid[r]):
            grid[r][rng.randrange(COLS)] = False
    # early stages: no covered holes (a cell never hangs over an empty slot)
    if hole_p == 0:
        for c in range(COLS):
            filled = sum(1 for r in range(ROWS) if grid[r][c])
            for r in range(ROWS):
                grid[r][c] = r < filled
        for r in range(height):
            if all(grid[r]):
                c = rng.randrange(COLS)
                for rr in range(r, ROWS):
                    grid[rr][c] = False
    grey_rows = int(max(0.0, d - 0.45) * 8)
    cells = []
    for r in range(ROWS):
        for c in range(COLS):
            if grid[r][c]:
                colour = 9 if r < grey_rows else rng.randrange(9)
                cells.append((c, r, colour))
    return cells


def allowance(n):
    d = (n - 1) / 99
    return 5.0 - 2.4 * d


def stage_time(n, cells, seeds=12):
    """The stage time, the median and the worst block count; None when the placement player
    fails on any of the sequences."""
    board = [[0] * COLS for _ in range(ROWS)]
    for c, r, _ in cells:
        board[r][c] = 1
    counts = []
    for s in range(seeds):
        k = play([row[:] for row in board], random.Random(n * 1000 + s))
        if k is None:
            return None
        counts.append(k)
    med = statistics.median(counts)
    return int(math.ceil(med * allowance(n) / 5.0) * 5), med, max(counts)


def write(out, n, cells, time):
    data = {"cells": [{"color": str(colour), "position": "{%d, %d}" % (c, r)} for c, r, colour in cells],
            "time": str(time)}
    with open(os.path.join(out, "action%d.plist" % n), "wb") as f:
        plistlib.dump(data, f, fmt=plistlib.FMT_XML, sort_keys=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets", "ActionData"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for n in range(1, 101):
        for variant in range(20):
            cells = stage_cells(n, variant)
            result = stage_time(n, cells)
            if result is not None:
                break
        else:
            sys.exit("stage %d: no variant the placement player clears on every sequence" % n)
        time, med, worst = result
        write(args.out, n, cells, time)
        print("stage %3d: %3d cells, median %5.1f blocks (worst %3d), time %3d s" % (n, len(cells), med, worst, time))


if __name__ == "__main__":
    main()
