#!/usr/bin/python3
"""Designs the brick breaker's 150 walls and writes them into Classes/BrickWalls.cpp.

Stages 1 to 100 are the walls first designed from the pictures and patterns (`kept.py`: stages
1, 3 and 13 fixed, every other a picture or pattern of its own, sized and hardened for its place
on the curve); they stay as they are while they pass the checks below, and a wall that fails
them is designed again from its picture or pattern. Stages 101 to 150 are drawn whole in
`late.py` (pictures and structures whose steel shapes play); the designer only chooses how low
each hangs, how many of its coloured bricks turn three-hit and how many low steel posts it gets.

The ball stops speeding up at stage 100, so from there the walls make a stage harder by risk,
not by length: lower walls and low posts leave less time to reach a ball, while the clear time
stays near a steady target.

Every wall is checked before it is kept:
  - well formed: 14 to 120 codes, rows 0 to 14, no two bricks on one cell;
  - every breakable brick reachable (not sealed in by indestructible bricks);
  - played by the autopilot of build/tools/wallcheck/brick-wallcheck (with a person's reaction
    delay and paddle speed) on many seeds: cleared on every seed within 900 s, never a ball
    flying 20 s without touching the paddle or a breakable brick (a loop the game would have
    to bend the ball out of), the last two bricks not left standing long (bricks only a lucky
    bounce reaches), median clear time at most 4 minutes and 90th percentile at most 7.
Among the walls that pass, the designer keeps the one nearest the stage's target clear time
and target loss of lives.

Run by hand after changing the pictures, the patterns or the curve (a build must exist):
  tools/make_brick_walls.py [--checker build/tools/wallcheck/brick-wallcheck] [--seeds 200]
then rebuild and redraw the contact sheet (tools/brickwalls/README.md). With --validate it
checks the shipped walls instead (scripts/validate-walls.sh).
Same inputs, same walls: every choice comes from one seeded generator.
"""
import argparse
import math
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "brickwalls"))
import patterns as PT  # noqa: E402
from kept import KEPT  # noqa: E402
from late import LATE  # noqa: E402
from pictures import COLOURS, PICTURES  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STAGES = 150
STRONG, STEEL = 8, 9
ROWS = 15
SEED = 20261225

FIXED = {
    1: "410 510 320 620 230 735 140 645 745 845 150 550 655 855 160 460 565 865 170 370 475 875 180 280 "
       "380 885 290 795 3A5 6A5 4B5 5B5",
    3: "515 525 625 535 735 545 845 555 855 565 865 575 775 384 484 294 394 494 594 2A4 3A4 4A4 5A4 3B4 4B4",
    13: "418 328 438 241 341 441 541 641 251 651 751 261 569 661 861 271 579 671 871 281 489 681 781 291 691 "
        "2A1 6A1 3B1 4B1 5B1",
}
FIXED_NAMES = {1: "a ring", 3: "a musical note", 13: "a mug"}
FALLBACK_NAME = "a plain block with two notches"

ROW_CHARS = "0123456789ABCDE"

# The hard limits every wall must meet (seconds of play).
MAX_MEDIAN = 240
MAX_P90 = 420
MAX_SECONDS = 900
LOOP_SECONDS = 20  # BrickField::kLoopFrames
MAX_ENDGAME_P90 = 120
FIRST_LATE = 101
DESIGN_MARGIN = 0.95


# ------------------------------------------------------------------ the curve

def is_breather(s):
    return s % 5 == 0


def target_count(s):
    """Codes in the wall: about 20 at the start, 120 from stage 140."""
    n = 20 + 100 * ((s - 1) / 139) ** 0.85
    if is_breather(s):
        n *= 0.6
    return int(max(16, min(120, round(n))))


def strong_share(s):
    if s < 7:
        return 0.0
    share = 0.08 + 0.30 * (s - 7) / 143
    return share * (0.5 if is_breather(s) else 1)


def steel_share(s):
    if s < 13:
        return 0.0
    share = 0.05 + 0.17 * (s - 13) / 137
    return share * (0.4 if is_breather(s) else 1)


def target_seconds(s):
    """Median clear time the autopilot should need: from under a minute at stage 1 to about
    three and a half minutes at stage 100; the late walls, drawn as pictures of 40 to 100 bricks
    and hung lower, aim at two minutes (they grow harder by risk, not by length)."""
    if s >= FIRST_LATE:
        return 80 if is_breather(s) else 120
    t = 55 + 160 * ((s - 1) / 99) ** 1.1
    # a breather is a third quicker, but no wall of a score of bricks clears in under 50 s
    return max(50, t * 0.65) if is_breather(s) else t


def target_lives(s):
    """Lives the autopilot should lose in a play: up to stage 100 about what the rising speed
    costs (a quarter of a life at stage 100), then rising with the walls alone to about three
    in four plays losing a life at stage 149."""
    t = 0.25 * (s / 100) ** 1.5 if s <= 100 else 0.3 + 0.45 * (s - 100) / 49
    return t * 0.6 if is_breather(s) else t


# ------------------------------------------------------------------ grids and codes

def code_of(c, r, d):
    return "%d%s%d" % (c, ROW_CHARS[r], d)


def grid_codes(g):
    return " ".join(code_of(c, r, g[(c, r)]) for (c, r) in sorted(g, key=lambda cr: (cr[1], cr[0])))


def parse_codes(text):
    g = {}
    dup = False
    for code in text.split(" "):
        c, r, d = int(code[0]), ROW_CHARS.index(code[1]), int(code[2])
        dup = dup or (c, r) in g
        g.setdefault((c, r), d)
    return g, dup


def picture_grid(name, top, colour_shift=0):
    rows = PICTURES[name]
    g = {}
    for i, row in enumerate(rows):
        full = row + row[::-1] if len(row) == 5 else row
        for c, ch in enumerate(full):
            if ch != ".":
                g[(c, top + i)] = (COLOURS.index(ch) + colour_shift) % 8
    return g


def picture_height(name):
    return len(PICTURES[name])


def outline(g):
    return {cr: v for cr, v in g.items()
            if any((cr[0] + dc, cr[1] + dr) not in g for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)))}


def field_form(name, top, rows, background, gaps):
    """The picture in its colours on a block of background bricks; `gaps` leaves some
    background cells out in a mirrored pattern."""
    h = picture_height(name)
    pic = picture_grid(name, top + (rows - h) // 2)
    g = {}
    for r in range(top, top + rows):
        for c in range(10):
            if (c, r) in pic:
                g[(c, r)] = pic[(c, r)]
            elif gaps and (min(c, 9 - c) + r) % gaps == 0:
                continue
            else:
                g[(c, r)] = background + BG
    return g


def on_field(g, count, rng):
    """Lays a design too small for its stage on a field of background bricks: the rows it
    spans, extended downward, filled in one colour it does not use, with mirrored gaps when the
    field would hold more bricks than the stage wants."""
    used = set(g.values())
    free = [c for c in range(8) if c not in used] or list(range(8))
    bg = rng.choice(free)
    top = min(r for _, r in g)
    bottom = max(r for _, r in g)
    while (bottom - top + 1) * 10 < count and bottom < ROWS - 2:
        bottom += 1
    out = dict(g)
    holes = [(c, r) for r in range(top, bottom + 1) for c in range(5) if (c, r) not in g and (9 - c, r) not in g]
    rng.shuffle(holes)
    keep = max(0, (count - len(g)) // 2)
    for c, r in holes[:keep]:
        out[(c, r)] = out[(9 - c, r)] = bg + BG
    return out


def reachable(g):
    """Every breakable brick can be reached from the open field below the wall through cells
    that are empty or breakable (a ball passes a one-cell gap; bricks touch, so diagonal
    gaps are closed)."""
    seen = set()
    todo = [(c, ROWS - 1) for c in range(10) if g.get((c, ROWS - 1)) != STEEL]
    seen.update(todo)
    while todo:
        c, r = todo.pop()
        for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            n = (c + dc, r + dr)
            if 0 <= n[0] < 10 and 0 <= n[1] < ROWS and n not in seen and g.get(n) != STEEL:
                seen.add(n)
                todo.append(n)
    return all(cr in seen for cr, d in g.items() if d != STEEL)


def well_formed(text):
    g, dup = parse_codes(text)
    codes = text.split(" ")
    return (not dup and 14 <= len(codes) <= 120 and all(len(c) == 3 for c in codes)
            and all(0 <= r < ROWS for (_, r) in g))


# ------------------------------------------------------------------ hardening

def mirror_pairs(cells):
    """Cells grouped with their mirror images (a cell on an asymmetric picture stands alone)."""
    left = sorted({cr for cr in cells if cr[0] < 5 or (9 - cr[0], cr[1]) not in cells})
    groups = []
    for c, r in left:
        m = (9 - c, r)
        groups.append([(c, r), m] if m in cells and m != (c, r) else [(c, r)])
    return groups


BG = 10  # background bricks of a picture on a field carry their colour + BG until hardened


def harden(g, rng, strong, steel, extra_steel_posts):
    """Turns about `strong` and `steel` shares of the bricks into three-hit and indestructible
    ones, keeping the picture readable and every breakable brick reachable: on a field the
    background hardens first (so the picture keeps its colours), on a picture alone whole rows
    turn three-hit from the bottom up; indestructible bricks go in mirrored pairs, lower rows
    more likely."""
    g = dict(g)
    n = len(g)
    background = [cr for cr, v in g.items() if v >= BG]
    want_steel = max(1 if steel > 0 else 0, int(round(steel * n)))
    pool = background if len(background) >= want_steel else list(g)
    groups = mirror_pairs(pool)
    groups.sort(key=lambda grp: rng.random() - 0.04 * grp[0][1])
    placed = 0
    for group in groups:
        if placed >= want_steel:
            break
        trial = dict(g)
        for cr in group:
            trial[cr] = STEEL
        if any(d != STEEL for d in trial.values()) and reachable(trial):
            g = trial
            placed += len(group)
    # steel posts in the empty space below the picture: obstacles, never walls
    empties = [(c, r) for r in range(ROWS - 1) for c in range(5) if (c, r) not in g and (9 - c, r) not in g
               and any((c, r + k) in g for k in range(-3, 0))]
    rng.shuffle(empties)
    for c, r in empties[:extra_steel_posts]:
        trial = dict(g)
        trial[(c, r)] = trial[(9 - c, r)] = STEEL
        if reachable(trial) and len(trial) <= 120:
            g = trial
    want_strong = max(1 if strong > 0 else 0, int(round(strong * n)))
    back = [cr for cr, v in g.items() if BG <= v < BG + 8]
    groups = mirror_pairs(back)
    rng.shuffle(groups)
    rows = sorted({r for cr, v in g.items() if v < 8 for r in [cr[1]]}, reverse=True)
    rows = rows[::2] + rows[1::2]
    groups += [[cr for cr, v in g.items() if cr[1] == r and v < 8] for r in rows]
    # then mirrored pairs, for a share smaller than a row
    pairs = mirror_pairs([cr for cr, v in g.items() if v < 8])
    rng.shuffle(pairs)
    groups += pairs
    placed = 0
    for group in groups:
        if placed >= want_strong:
            break
        group = [cr for cr in group if g[cr] not in (STRONG, STEEL)]
        if not group or len(group) > want_strong - placed + 1:
            continue
        for cr in group:
            g[cr] = STRONG
        placed += len(group)
    return {cr: (v - BG if BG <= v < BG + 8 else v) for cr, v in g.items()}


# ------------------------------------------------------------------ designs


class Design:
    def __init__(self, name, make):
        self.name = name
        self.make = make  # make(rng, count, top) -> grid


def picture_designs():
    out = []
    for name in PICTURES:
        def silhouette(rng, count, top, name=name):
            return picture_grid(name, top, rng.randrange(8) if rng.random() < 0.3 else 0)

        def framed(rng, count, top, name=name):
            h = picture_height(name)
            rows = max(h + 1, min(12, count // 10 + 1))
            bg = rng.randrange(8)
            while any(v == bg for v in picture_grid(name, 0).values()):
                bg = (bg + 1) % 8
            gaps = 0 if rows * 10 <= count + 8 else rng.choice([3, 4, 5])
            return field_form(name, top, rows, bg, gaps)

        out.append(Design(name, silhouette))
        out.append(Design(name + " on a field", framed))
    return out


def pattern_designs():
    P = PT
    C = lambda rng, k: rng.sample(range(8), k)  # noqa: E731
    specs = [
        ("stripes", lambda rng, n, t: P.stripes(t, max(2, min(7, n // 10)), 1, C(rng, 3))),
        ("close stripes", lambda rng, n, t: P.stripes(t, max(2, min(12, n // 10)), 0, C(rng, 4))),
        ("checkerboard", lambda rng, n, t: P.checker(t, max(3, min(14 - t, n // 5)), C(rng, 2))),
        ("offset checkerboard", lambda rng, n, t: P.checker(t, max(3, min(14 - t, n // 5)), C(rng, 3), 1)),
        ("columns", lambda rng, n, t: P.columns(t, max(3, min(14 - t, n // 6)), 2, C(rng, 3))),
        ("pillars", lambda rng, n, t: P.columns(t, max(3, min(14 - t, n // 4)), 3, C(rng, 2))),
        ("pyramid", lambda rng, n, t: P.pyramid(t, max(3, min(10, n // 6)), C(rng, 3))),
        ("funnel", lambda rng, n, t: P.pyramid(t, max(3, min(10, n // 6)), C(rng, 3), inverted=True)),
        ("frames", lambda rng, n, t: P.frames(t, max(5, min(13 - t, n // 5)), C(rng, 3), 3)),
        ("a box", lambda rng, n, t: P.frames(t, max(4, min(13 - t, n // 4)), C(rng, 2), 1)),
        ("arches", lambda rng, n, t: P.chevrons(t, max(2, min(4, n // 10)), C(rng, 2))),
        ("thick arches", lambda rng, n, t: P.chevrons(t, max(2, min(3, n // 20)), C(rng, 3), 2)),
        ("a cross", lambda rng, n, t: P.cross_x(t, max(6, min(12, n // 2)), C(rng, 2))),
        ("a thick cross", lambda rng, n, t: P.cross_x(t, max(6, min(12, n // 4)), C(rng, 2), True)),
        ("a plus", lambda rng, n, t: P.plus(t, max(6, min(12, n // 5)), C(rng, 2), 2)),
        ("a broad plus", lambda rng, n, t: P.plus(t, max(6, min(12, n // 7)), C(rng, 2), 4)),
        ("rings", lambda rng, n, t: P.rings(t, C(rng, 3), 5.6)),
        ("a target", lambda rng, n, t: P.rings(t, C(rng, 4), 5.2, hollow=False)),
        ("a rainbow", lambda rng, n, t: P.rainbow(t, [0, 1, 2, 3, 5, 6], 4)),
        ("windows", lambda rng, n, t: P.windows(t, max(4, min(12, n // 8)), C(rng, 3))),
        ("stairs", lambda rng, n, t: P.stairs(t, max(4, min(10, int(math.sqrt(n)) + 1)), C(rng, 3))),
        ("a spiral", lambda rng, n, t: P.spiral(t, C(rng, 2))),
        ("dots", lambda rng, n, t: P.dots(t, max(5, min(13, n // 3)), C(rng, 3))),
        ("close dots", lambda rng, n, t: P.dots(t, max(4, min(12, n // 5)), C(rng, 3), 1)),
        ("the letter H", lambda rng, n, t: P.letter_shape("H", t, C(rng, 2))),
        ("the letter U", lambda rng, n, t: P.letter_shape("U", t, C(rng, 2))),
        ("the letter T", lambda rng, n, t: P.letter_shape("T", t, C(rng, 2))),
        ("the letter O", lambda rng, n, t: P.letter_shape("O", t, C(rng, 2))),
        ("the letter A", lambda rng, n, t: P.letter_shape("A", t, C(rng, 2))),
        ("the letter M", lambda rng, n, t: P.letter_shape("M", t, C(rng, 2))),
        ("zigzags", lambda rng, n, t: P.zigzag(t, max(4, min(12, n // 5)), C(rng, 3))),
        ("an hourglass of bands", lambda rng, n, t: P.hourglass_bands(t, C(rng, 4))),
        ("a honeycomb", lambda rng, n, t: P.honeycomb(t, max(4, min(12, n // 6)), C(rng, 2))),
    ]
    specs += [
        ("a lattice of diamonds", lambda rng, n, t: P.lattice(t, max(6, min(12, n // 4)), C(rng, 3))),
        ("a wall of courses", lambda rng, n, t: P.bond(t, max(3, min(12, n // 8)), C(rng, 2))),
        ("twin towers", lambda rng, n, t: P.towers(t + 1, max(5, min(12, n // 4)), C(rng, 3))),
        ("a V", lambda rng, n, t: P.vee(t, C(rng, 3), 2 if n < 40 else 3)),
        ("a ladder", lambda rng, n, t: P.ladder(t, max(5, min(13, n // 3)), C(rng, 2))),
        ("a border", lambda rng, n, t: P.border(t, max(4, min(13, n // 4)), C(rng, 2))),
        ("two triangles", lambda rng, n, t: P.triangles(t, C(rng, 2))),
        ("a comb", lambda rng, n, t: P.comb(t, max(4, min(12, n // 5)), C(rng, 2))),
    ]
    for mini in P.MINI:
        specs.append(("little " + mini, lambda rng, n, t, mini=mini: P.tiled(mini, t, max(2, min(3, n // 12)))))
    return [Design(name, make) for name, make in specs]


def fallback_wall():
    """88 codes: rows 1 to 9 full, less two notches in the middle of the top row."""
    g = {(c, r): (r - 1) % 8 for r in range(1, 10) for c in range(10)}
    del g[(4, 1)], g[(5, 1)]
    return grid_codes(g)


# ------------------------------------------------------------------ checking by play


THREADS = max(2, min(8, (os.cpu_count() or 2) // 2))  # the machine is shared


def parse_result(line):
    name, stage, n, cleared, median, p90, worst, lives, failed, longest, bends, endgame, per_seed = line.split()
    return name, dict(stage=int(stage), seeds=int(n), cleared=int(cleared), median=float(median),
                      p90=float(p90), worst=float(worst), lives=float(lives), failed=int(failed),
                      longest=float(longest), bends=int(bends), endgame=float(endgame), per_seed=per_seed)


def run_checker(checker, candidates, seeds, first_seed=1):
    with tempfile.NamedTemporaryFile("w", suffix=".tsv", delete=False) as f:
        for key, stage, text in candidates:
            f.write("%s\t%d\t%s\n" % (key, stage, text))
        path = f.name
    try:
        out = subprocess.run([checker, "--candidates", path, "--seeds", str(seeds), "--first-seed",
                              str(first_seed), "--max-seconds", str(MAX_SECONDS), "--threads", str(THREADS)],
                             check=True, capture_output=True, text=True).stdout
    finally:
        os.unlink(path)
    return dict(parse_result(line) for line in out.splitlines())


def faults(res, margin=1.0):
    """What keeps a played wall out; empty when it passes. The designer asks for clear times a
    little under the limits (margin below 1), so that other seeds stay within them."""
    out = []
    if res["cleared"] < res["seeds"]:
        out.append("cleared on %d of %d seeds within %d s" % (res["cleared"], res["seeds"], MAX_SECONDS))
    if res["longest"] >= LOOP_SECONDS:
        out.append("a ball flew %.0f s without touching the paddle or a breakable brick" % res["longest"])
    if res["endgame"] > MAX_ENDGAME_P90:
        out.append("the last two bricks stood %.0f s (90th percentile)" % res["endgame"])
    if res["median"] > MAX_MEDIAN * margin or res["p90"] > MAX_P90 * margin:
        out.append("median %.0f s, 90th percentile %.0f s" % (res["median"], res["p90"]))
    return out


def miss(stage, res):
    """How far a sound wall is from the stage's targets (smaller is better). A flight without a
    touch that came near the limit counts against a wall: on other seeds it may pass it."""
    m = abs(math.log(max(1.0, res["median"]) / target_seconds(stage)))
    if res["longest"] >= 0.8 * LOOP_SECONDS:
        m += 0.5
    return m + 4 * abs(res["lives"] - target_lives(stage))


def late_grid(rows, top):
    g = {}
    for i, row in enumerate(rows):
        full = row + row[::-1] if len(row) == 5 else row
        for c, ch in enumerate(full):
            if ch == "#":
                g[(c, top + i)] = STEEL
            elif ch == "s":
                g[(c, top + i)] = STRONG
            elif ch != ".":
                g[(c, top + i)] = COLOURS.index(ch)
    return g


def late_candidates(stage):
    """Variants of a drawn late wall: hung lower (rows 0 to 5 from the top), with a tenth more of
    its coloured bricks three-hit (mirrored pairs, few enough that the picture keeps its
    colours), and with up to two pairs of low steel posts under it, which turn a falling ball
    late."""
    name, rows = LATE[stage]
    vr = random.Random(SEED + stage)
    out = []
    for top in range(0, min(5, ROWS - len(rows)) + 1):
        base = late_grid(rows, top)
        coloured = mirror_pairs([cr for cr, d in base.items() if d < 8])
        vr.shuffle(coloured)
        bottom = max(r for _, r in base)
        spots = [(c, r) for r in range(bottom + 2, ROWS) for c in range(5)
                 if (c, r) not in base and (9 - c, r) not in base]
        vr.shuffle(spots)
        for extra in (0, 0.1):
            for posts in (0, 1, 2):
                g = dict(base)
                want = int(round(extra * sum(1 for d in base.values() if d < 8)))
                for pair in coloured:
                    if want <= 0:
                        break
                    for cr in pair:
                        g[cr] = STRONG
                    want -= len(pair)
                placed = 0
                for c, r in spots:
                    if placed >= posts:
                        break
                    trial = dict(g)
                    trial[(c, r)] = trial[(9 - c, r)] = STEEL
                    if reachable(trial) and len(trial) <= 120:
                        g = trial
                        placed += 1
                if placed < posts:
                    continue
                text = grid_codes(g)
                if well_formed(text) and reachable(g) and text not in out:
                    out.append(text)
    return name, out


def make_candidates(stage, design, rng, variants, tilt=1.0):
    """Candidate walls of `design` for `stage`; `tilt` above 1 makes them harder (more bricks,
    larger shares of three-hit and indestructible ones), below 1 easier."""
    out = []
    count = int(max(16, min(120, target_count(stage) * math.sqrt(tilt))))
    for v in range(variants):
        vr = random.Random(rng.random())
        # later stages sit higher (further from the paddle) on average
        top = vr.randrange(0, 3 if stage < 60 else 2)
        g = design.make(vr, count + vr.randrange(-4, 5), top)
        if not g:
            continue
        if len(g) > count * 1.35 + 6:
            g = outline(g) if len(outline(g)) >= count * 0.6 else g
        elif len(g) < count * 0.7 and stage > 20:
            g = on_field(g, count, vr)
        posts = 0 if stage < 30 or is_breather(stage) else vr.randrange(0, 1 + stage // 40)
        g = harden(g, vr, min(0.6, strong_share(stage) * tilt * vr.uniform(0.8, 1.25)),
                   min(0.3, steel_share(stage) * tilt * vr.uniform(0.7, 1.3)), posts)
        text = grid_codes(g)
        grid = parse_codes(text)[0]
        if well_formed(text) and reachable(grid) and any(d < 9 for d in g.values()):
            out.append(text)
    return out


def assign_designs(rng):
    """One design per generated stage, none used twice, chosen so that its natural size suits
    the stage's brick count: pictures early (alone), pictures on fields later, patterns
    throughout."""
    pics = list(PICTURES)
    rng.shuffle(pics)
    pats = pattern_designs()
    rng.shuffle(pats)
    by_name = {d.name: d for d in picture_designs()}
    stages = [s for s in range(1, STAGES + 1) if s not in FIXED]
    assignment = {}
    # patterns spread evenly over the stages, pictures in between
    pattern_stages = set(stages[i] for i in range(1, len(stages), max(1, len(stages) // len(pats))))
    pattern_stages = sorted(pattern_stages)[:len(pats)]
    for s, d in zip(pattern_stages, pats):
        assignment[s] = [d]
    rest = [s for s in stages if s not in assignment]
    pics_by_size = sorted(pics, key=lambda n: len(picture_grid(n, 0)))
    small = [n for n in pics_by_size]
    for s in rest:
        n = target_count(s)
        # a picture alone while the wall is small, later on a field of bricks
        if n <= 62:
            name = min(small, key=lambda p: abs(len(picture_grid(p, 0)) - n) + rng.random() * 6)
            assignment[s] = [by_name[name]]
        else:
            name = min(small, key=lambda p: picture_height(p) * 0 + rng.random())
            assignment[s] = [by_name[name + " on a field"]]
        small.remove(name)
    return assignment


def cpp_string(text, indent):
    """The codes as adjacent string literals of at most 24 codes, a line each (the width the
    style check allows)."""
    codes = text.split(" ")
    chunks = [" ".join(codes[i:i + 24]) for i in range(0, len(codes), 24)]
    parts = ['"%s%s"' % (chunk, " " if i + 1 < len(chunks) else "") for i, chunk in enumerate(chunks)]
    return ("\n" + " " * indent).join(parts)


def brick_counts(text):
    """Codes, three-hit bricks and indestructible bricks of a wall."""
    g, _ = parse_codes(text)
    return len(g), sum(1 for d in g.values() if d == STRONG), sum(1 for d in g.values() if d == STEEL)


def write_walls(path, chosen, fallback):
    lines = [
        "// The brick breaker's walls, one code string per stage (written by tools/make_brick_walls.py;",
        "// change the generator and run it again rather than editing by hand). Each comment names the",
        "// wall and gives its codes (three-hit, indestructible) and the autopilot's median clear time.",
        '#include "BrickWalls.h"',
        "",
        "namespace {",
        "",
        "const char* const kWalls[150] = {",
    ]
    for s in range(1, STAGES + 1):
        name, text, res = chosen[s]
        count, strong, steel = brick_counts(text)
        lines.append("    // %d: %s; %d codes (%d, %d); %.0f s, %.2f lives%s" % (
            s, name, count, strong, steel, res["median"], res["lives"], ", breather" if is_breather(s) else ""))
        lines.append("    %s," % cpp_string(text, 4))
    lines += [
        "};",
        "",
        "// %s" % FALLBACK_NAME,
        "const char* const kFallback =\n    %s;" % cpp_string(fallback, 4),
        "",
        "}  // namespace",
        "",
        "const char* BrickWalls::wall(int stage) { return stage >= 1 && stage <= 150 ? kWalls[stage - 1] : nullptr; }",
        "",
        "const char* BrickWalls::fallback() { return kFallback; }",
        "",
    ]
    with open(path, "w") as f:
        f.write("\n".join(lines))


def blocks_table(results):
    """Per block of ten stages: the typical and the worst clear times and the lives lost."""
    lines = ["| stages | median s (typical) | median s (highest) | p90 s (highest) | lives lost a play "
             "| plays losing every life |",
             "|---|---:|---:|---:|---:|---:|"]
    for b in range(0, STAGES, 10):
        rs = [results[s] for s in range(b + 1, b + 11)]
        medians = sorted(r["median"] for r in rs)
        lives = sum(r["lives"] for r in rs) / len(rs)
        failed = sum(r["failed"] for r in rs) / sum(r["seeds"] for r in rs)
        lines.append("| %d-%d | %.0f | %.0f | %.0f | %.2f | %.1f %% |" % (
            b + 1, b + 10, medians[len(medians) // 2], medians[-1], max(r["p90"] for r in rs), lives, failed * 100))
    return lines


def write_curve(path, chosen, seeds):
    """The curve as it came out: per block of stages, then one row per stage."""
    results = {s: chosen[s][2] for s in chosen}
    lines = [
        "# How the brick walls came out",
        "",
        "Written by `tools/make_brick_walls.py` with the walls of `Classes/BrickWalls.cpp`, from the",
        "autopilot of `tools/wallcheck` playing every wall on %d seeds. The autopilot plays with a" % seeds,
        "person's limits: it sees the ball a sixth of a second late and moves the paddle at most 16",
        "units a frame (the field's width in half a second), so the lives it loses measure how risky a",
        "wall is. A play that loses every life goes on with one more until the wall is cleared (the",
        "clear times include them); such plays are counted apart. Times are seconds of play.",
        "",
        "The ball speeds up until stage 100 and the corner angle until stage 39; after that the walls",
        "alone make the stages harder: by risk (lower walls, low steel posts), not by length.",
        "",
    ] + blocks_table(results) + [
        "",
        "Every stage: the wall's picture or pattern, its codes (three-hit, indestructible), the clear",
        "times (median and 90th percentile) against the curve's target, the lives lost a play, and the",
        "longest a ball flew without touching the paddle or a breakable brick. Breathers (every fifth",
        "stage) are marked b.",
        "",
        "| stage | wall | codes | three-hit | steel | median s | target s | p90 s | lives lost | longest flight s |",
        "|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for s in range(1, STAGES + 1):
        name, text, r = chosen[s]
        count, strong, steel = brick_counts(text)
        lines.append("| %d%s | %s | %d | %d | %d | %.0f | %.0f | %.0f | %.2f | %.0f |" % (
            s, " b" if is_breather(s) else "", name, count, strong, steel, r["median"], target_seconds(s),
            r["p90"], r["lives"], r["longest"]))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def shipped_walls(path):
    """The stage strings of the generated source, in stage order."""
    import re
    text = open(path).read()
    body = text[text.index("kWalls[150] = {"):text.index("};")]
    walls = []
    for entry in re.findall(r'((?:"[^"]*"\s*)+),', body):
        walls.append("".join(re.findall(r'"([^"]*)"', entry)))
    return walls


def validate(args):
    """Checks the shipped walls as the designer does, on `args.seeds` seeds."""
    import time
    walls = shipped_walls(args.out)
    failures = []
    if len(walls) != STAGES:
        failures.append("%d walls instead of %d" % (len(walls), STAGES))
    for s, text in enumerate(walls, 1):
        if not well_formed(text):
            failures.append("stage %d: not well formed" % s)
        elif not reachable(parse_codes(text)[0]):
            failures.append("stage %d: a breakable brick cannot be reached" % s)
    start = time.monotonic()
    out = subprocess.run([args.checker, "--seeds", str(args.seeds), "--first-seed", str(args.first_seed),
                          "--max-seconds", str(MAX_SECONDS), "--threads", str(args.threads)],
                         check=True, capture_output=True, text=True).stdout
    took = time.monotonic() - start
    results = {}
    for line in out.splitlines():
        _name, res = parse_result(line)
        s = res["stage"]
        results[s] = res
        found = faults(res)
        failures += ["stage %d: %s" % (s, f) for f in found]
        print("%3d  cleared %3d/%d  median %6.1f s  target %5.0f s  p90 %6.1f s  lives lost %.2f  "
              "longest flight %5.1f s  last bricks %5.1f s%s" % (
                  s, res["cleared"], res["seeds"], res["median"], target_seconds(s), res["p90"], res["lives"],
                  res["longest"], res["endgame"], "  <- " + "; ".join(found) if found else ""))
    if len(results) == STAGES:
        print("\n".join(blocks_table(results)))
    print("played %d walls on seeds %d to %d in %.1f s" % (len(results), args.first_seed,
                                                        args.first_seed + args.seeds - 1, took))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


def choose(args, stage_candidates, label):
    """Plays every stage's candidates on a first share of the seeds, then the most promising on
    every seed, and keeps the sound one nearest the targets: {stage: (text, result)}."""
    screen = min(args.seeds, 48)
    cands = [("%d.%d" % (s, i), s, text) for s, texts in stage_candidates.items() for i, text in enumerate(texts)]
    res = run_checker(args.checker, cands, screen) if cands else {}
    ranked = {}
    for key, s, text in cands:
        r = res[key]
        if not faults(r, DESIGN_MARGIN):
            ranked.setdefault(s, []).append((miss(s, r), key, text))
    chosen = {}
    for round_ in range(6):
        todo = {s: sorted(v)[round_ * 4:round_ * 4 + 4] for s, v in ranked.items() if s not in chosen}
        todo = {s: v for s, v in todo.items() if v}
        if not todo:
            break
        full = run_checker(args.checker, [(key, s, text) for s, v in todo.items() for _m, key, text in v],
                           args.seeds)
        for s, v in todo.items():
            sound = [(miss(s, full[key]), text, full[key]) for _m, key, text in v
                     if not faults(full[key], DESIGN_MARGIN)]
            if sound:
                _m, text, r = min(sound, key=lambda x: x[0])
                chosen[s] = (text, r)
    print("%s: %d of %d stages found a sound wall" % (label, len(chosen), len(stage_candidates)), file=sys.stderr)
    return chosen


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--checker", default=os.path.join(ROOT, "build/tools/wallcheck/brick-wallcheck"))
    ap.add_argument("--seeds", type=int, default=200)
    ap.add_argument("--threads", type=int, default=THREADS)
    ap.add_argument("--first-seed", type=int, default=1, help="with --validate: the first seed played")
    ap.add_argument("--variants", type=int, default=12)
    ap.add_argument("--attempts", type=int, default=4)
    ap.add_argument("--out", default=os.path.join(ROOT, "Classes/BrickWalls.cpp"))
    ap.add_argument("--curve", default=os.path.join(ROOT, "tools/brickwalls/CURVE.md"))
    ap.add_argument("--validate", action="store_true",
                    help="check the shipped walls instead of designing new ones")
    args = ap.parse_args()
    if args.validate:
        sys.exit(validate(args))
    rng = random.Random(SEED)
    assignment = assign_designs(rng)
    chosen = {}

    # The first hundred as designed, while they pass.
    kept = run_checker(args.checker, [("kept%d" % s, s, KEPT[s][1]) for s in KEPT], args.seeds)
    redo = []
    for s in sorted(KEPT):
        r = kept["kept%d" % s]
        if faults(r, DESIGN_MARGIN):
            print("stage %d (%s) designed again: %s" % (s, KEPT[s][0], "; ".join(faults(r, DESIGN_MARGIN))),
                  file=sys.stderr)
            redo.append(s)
        else:
            chosen[s] = (KEPT[s][0], KEPT[s][1], r)
    tilt = {s: 1.0 for s in redo}
    for attempt in range(args.attempts):
        pending = [s for s in redo if s not in chosen and s not in FIXED]
        if not pending:
            break
        cands = {s: make_candidates(s, assignment[s][0], rng, args.variants, tilt[s]) for s in pending}
        for s, (text, r) in choose(args, cands, "attempt %d" % (attempt + 1)).items():
            chosen[s] = (assignment[s][0].name, text, r)
        for s in pending:
            tilt[s] /= 1.2  # nothing sound: a little easier (fewer bricks, fewer hard ones)

    # The late walls, drawn whole.
    late = {s: late_candidates(s) for s in range(FIRST_LATE, STAGES + 1)}
    for s, (text, r) in choose(args, {s: v[1] for s, v in late.items()}, "late walls").items():
        chosen[s] = (late[s][0], text, r)

    missing = [s for s in range(1, STAGES + 1) if s not in chosen]
    if missing:
        sys.exit("no sound wall for stages %s" % missing)
    write_walls(args.out, chosen, fallback_wall())
    write_curve(args.curve, chosen, args.seeds)
    for s in range(1, STAGES + 1):
        name, text, r = chosen[s]
        print("%3d %-32s %3d codes  median %6.1f s (target %5.0f)  p90 %6.1f  lives %.2f  longest %.0f s" % (
            s, name, len(text.split(" ")), r["median"], target_seconds(s), r["p90"], r["lives"], r["longest"]))


if __name__ == "__main__":
    main()
