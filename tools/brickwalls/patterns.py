"""Geometric patterns for the brick walls: each function returns {(column, row): colour index}
on the 10 x 15 grid (row 0 at the top), mirror-symmetric unless its name says otherwise."""
import math

W = 10


def _put(g, c, r, colour):
    if 0 <= c < W and 0 <= r < 15:
        g[(c, r)] = colour


def stripes(top, rows, gap, colours):
    g = {}
    for i in range(rows):
        r = top + i * (gap + 1)
        for c in range(W):
            _put(g, c, r, colours[i % len(colours)])
    return g


def checker(top, rows, colours, phase=0):
    """A checkerboard mirrored about the centre seam."""
    g = {}
    for r in range(top, top + rows):
        for c in range(5):
            if (c + r + phase) % 2 == 0:
                _put(g, c, r, colours[(r - top) % len(colours)])
                _put(g, 9 - c, r, colours[(r - top) % len(colours)])
    return g


def columns(top, rows, every, colours):
    g = {}
    for c in range(W):
        k = min(c, 9 - c)
        if k % every == 0:
            for r in range(top, top + rows):
                _put(g, c, r, colours[k % len(colours)])
    return g


def pyramid(top, rows, colours, inverted=False):
    g = {}
    for i in range(rows):
        half = min(5, i + 1) if not inverted else min(5, rows - i)
        for c in range(5 - half, 5 + half):
            _put(g, c, top + i, colours[i % len(colours)])
    return g


def frames(top, rows, colours, rings):
    g = {}
    for k in range(rings):
        c0, c1, r0, r1 = 2 * k, 9 - 2 * k, top + 2 * k, top + rows - 1 - 2 * k
        if c0 > c1 or r0 > r1:
            break
        for c in range(c0, c1 + 1):
            _put(g, c, r0, colours[k % len(colours)])
            _put(g, c, r1, colours[k % len(colours)])
        for r in range(r0, r1 + 1):
            _put(g, c0, r, colours[k % len(colours)])
            _put(g, c1, r, colours[k % len(colours)])
    return g


def chevrons(top, count, colours, thickness=1):
    g = {}
    for k in range(count):
        for c in range(5):
            for t in range(thickness):
                r = top + k * (thickness + 2) + (4 - c) // 1 // 2 + t
                _put(g, c, r, colours[k % len(colours)])
                _put(g, 9 - c, r, colours[k % len(colours)])
    return g


def waves(top, count, colours, amplitude=1.5):
    g = {}
    for k in range(count):
        for c in range(W):
            x = min(c, 9 - c)
            r = top + k * 3 + int(round(amplitude + amplitude * math.cos(x * math.pi / 2.5)))
            _put(g, c, r, colours[k % len(colours)])
    return g


def cross_x(top, size, colours, thick=False):
    g = {}
    for i in range(size):
        c = int(i * 9 / (size - 1) + 0.5) if size > 1 else 0
        for cc in ([c, c + 1] if thick else [c]):
            _put(g, min(9, cc), top + i, colours[0])
            _put(g, 9 - min(9, cc), top + i, colours[1 % len(colours)])
    return g


def plus(top, size, colours, arm=2):
    g = {}
    mid = top + size // 2
    for r in range(top, top + size):
        for c in range(5 - arm // 2 - 1, 5 + arm // 2 + 1):
            _put(g, c, r, colours[0])
    for c in range(W):
        for r in range(mid - arm // 2, mid + (arm + 1) // 2):
            _put(g, c, r, colours[1 % len(colours)])
    return g


def rings(top, colours, radius=4.6, hollow=True):
    """Concentric rings (every other ring left out when hollow) around a centre near the top."""
    g = {}
    cx, cy = 4.5, top + radius / 1.9
    for r in range(15):
        for c in range(W):
            d = math.hypot(c - cx, (r - cy) * 1.9)
            k = int(d / 1.5)
            if d <= radius + 0.3 and (not hollow or k % 2 == 0):
                _put(g, c, r, colours[k % len(colours)])
    return g


def rainbow(top, colours, bands=4):
    g = {}
    cx, cy = 4.5, top + bands + 3
    for r in range(top, top + bands + 4):
        for c in range(W):
            d = math.hypot(c - cx, (r - cy) * 1.6)
            k = int(5.2 - d + bands)
            if r < cy - 0.5 and 0 <= k < bands and d > 5.2 - bands:
                _put(g, c, r, colours[k % len(colours)])
    return g


def windows(top, rows, colours, hole_every=3):
    g = {}
    for r in range(top, top + rows):
        for c in range(W):
            x = min(c, 9 - c)
            if (r - top) % hole_every == 1 and x % 3 == 1:
                continue
            _put(g, c, r, colours[(r - top) // hole_every % len(colours)])
    return g


def stairs(top, rows, colours):
    """Not symmetric: a staircase climbing to the right."""
    g = {}
    for i in range(rows):
        for c in range(0, min(W, 2 * i + 2)):
            _put(g, c, top + rows - 1 - i, colours[i % len(colours)])
    return g


def spiral(top, colours):
    """Not symmetric: a square spiral."""
    g = {}
    c0, c1, r0, r1 = 0, 9, top, top + 9
    k = 0
    while c0 <= c1 and r0 <= r1:
        for c in range(c0, c1 + 1):
            _put(g, c, r0, colours[k % len(colours)])
        for r in range(r0, r1 + 1):
            _put(g, c1, r, colours[k % len(colours)])
        for c in range(c0 + 2, c1 + 1):
            _put(g, c, r1, colours[k % len(colours)])
        for r in range(r0 + 2, r1 + 1):
            _put(g, c0 + 0, r, colours[k % len(colours)]) if k > 0 else None
        c0, c1, r0, r1 = c0 + 2, c1 - 2, r0 + 2, r1 - 2
        k += 1
    return g


def dots(top, rows, colours, spacing=2):
    g = {}
    for r in range(top, top + rows, spacing):
        for c in range(W):
            x = min(c, 9 - c)
            if (x + (r - top) // spacing) % 2 == 0:
                _put(g, c, r, colours[(r - top) // spacing % len(colours)])
    return g


def letter_shape(shape, top, colours):
    """Block letters H, U, T, I, O as five-row outlines widened to ten columns."""
    art = {
        "H": ["ii....ii", "ii....ii", "iiiiiiii", "ii....ii", "ii....ii"],
        "U": ["ii....ii", "ii....ii", "ii....ii", "ii....ii", ".iiiiii."],
        "T": ["iiiiiiii", "...ii...", "...ii...", "...ii...", "...ii..."],
        "O": [".iiiiii.", "ii....ii", "ii....ii", "ii....ii", ".iiiiii."],
        "A": ["...ii...", "..iiii..", ".ii..ii.", "iiiiiiii", "ii....ii"],
        "M": ["ii....ii", "iii..iii", "ii.ii.ii", "ii....ii", "ii....ii"],
    }[shape]
    g = {}
    for i, row in enumerate(art):
        for j, ch in enumerate(row):
            if ch == "i":
                for rr in (top + 2 * i, top + 2 * i + 1):
                    _put(g, j + 1, rr, colours[(i + (rr - top) % 2) % len(colours)])
    return g


def zigzag(top, rows, colours):
    g = {}
    for r in range(top, top + rows):
        k = (r - top) % 4
        off = [0, 1, 2, 1][k]
        for c in range(W):
            x = min(c, 9 - c)
            if (x + off) % 4 in (0, 1):
                _put(g, c, r, colours[(r - top) // 2 % len(colours)])
    return g


def hourglass_bands(top, colours):
    g = {}
    for i in range(10):
        half = abs(4.5 - i) + 0.5
        for c in range(W):
            if abs(c - 4.5) <= half:
                _put(g, c, top + i, colours[i % len(colours)])
    return g


def honeycomb(top, rows, colours):
    g = {}
    for r in range(top, top + rows):
        for c in range(W):
            x = min(c, 9 - c)
            shift = ((r - top) // 2) % 2
            if (r - top) % 2 == 0 and (x + shift) % 3 == 2:
                continue
            if (r - top) % 2 == 1 and (x + shift) % 3 != 2:
                continue
            _put(g, c, r, colours[((r - top) // 2) % len(colours)])
    return g


MINI = {
    "hearts": ["r.r", "rrr", ".r."],
    "stars": [".y.", "yyy", "y.y"],
    "gems": [".t.", "ttt", ".t."],
    "arrows": [".g.", "ggg", ".g."],
    "invaders": ["p.p", "ppp", "p.p"],
    "cups": ["o.o", "ooo", ".o."],
    "faces": ["kkk", "k.k", "kkk"],
    "trees": [".g.", "ggg", ".o."],
    "bells": [".y.", "yyy", "yoy"],
    "bugs": ["b.b", "rrr", "rrr"],
    "flags": ["rr.", "rr.", "o.."],
    "rings": ["bbb", "b.b", "bbb"],
}


def tiled(mini, top, rows, colours=None):
    """Little pictures two to a row (mirrored), `rows` rows of them, every other row spread wider."""
    from pictures import COLOURS
    art = MINI[mini]
    g = {}
    for k in range(rows):
        r0 = top + k * 4
        for left in ((1,) if k % 2 == 0 else (0,)):
            for i, row in enumerate(art):
                for j, ch in enumerate(row):
                    if ch == ".":
                        continue
                    colour = COLOURS.index(ch) if colours is None else colours[k % len(colours)]
                    for c in (left + j, 9 - (left + j)):
                        _put(g, c, r0 + i, colour)
    return g


def lattice(top, rows, colours):
    """Diamonds touching at their corners."""
    g = {}
    for r in range(top, top + rows):
        for c in range(W):
            x = abs(c - 4.5) - 0.5
            if (x + (r - top)) % 4 in (0, 1) and (x - (r - top)) % 4 in (0, 1):
                _put(g, c, r, colours[(r - top) // 2 % len(colours)])
    return g


def bond(top, rows, colours):
    """Courses of a brick wall: full rows, each with mortar gaps that alternate."""
    g = {}
    for i in range(rows):
        skip = (0, 9) if i % 2 == 0 else (4, 5)
        for c in range(W):
            if c not in skip:
                _put(g, c, top + i, colours[i % len(colours)])
    return g


def towers(top, rows, colours):
    g = {}
    for r in range(top, top + rows):
        for c in (1, 2, 7, 8):
            _put(g, c, r, colours[0])
    for c in range(3, 7):
        _put(g, c, top + rows // 2, colours[1 % len(colours)])
        _put(g, c, top + rows // 2 + 1, colours[1 % len(colours)])
    for c in (1, 8):
        _put(g, c, top - 1, colours[2 % len(colours)])
    return g


def vee(top, colours, thick=2):
    g = {}
    for c in range(5):
        for t in range(thick):
            r = top + c + t
            _put(g, c, r, colours[c % len(colours)])
            _put(g, 9 - c, r, colours[c % len(colours)])
    return g


def ladder(top, rows, colours):
    g = {}
    for r in range(top, top + rows):
        _put(g, 2, r, colours[0])
        _put(g, 7, r, colours[0])
        if (r - top) % 2 == 1:
            for c in range(3, 7):
                _put(g, c, r, colours[1 % len(colours)])
    return g


def border(top, rows, colours):
    g = {}
    for r in range(top, top + rows):
        for c in range(W):
            if c in (0, 1, 8, 9) or r in (top, top + rows - 1):
                _put(g, c, r, colours[(r - top) % len(colours)])
    return g


def triangles(top, colours):
    """Two triangles pointing at each other."""
    g = {}
    for i in range(5):
        for c in range(i + 1):
            _put(g, c, top + i, colours[0])
            _put(g, 9 - c, top + i, colours[0])
            _put(g, c, top + 9 - i, colours[1 % len(colours)])
            _put(g, 9 - c, top + 9 - i, colours[1 % len(colours)])
    return g


def comb(top, rows, colours):
    g = {}
    for c in range(W):
        _put(g, c, top, colours[0])
    for r in range(top + 1, top + rows):
        for c in range(W):
            if min(c, 9 - c) % 2 == 0:
                _put(g, c, r, colours[1 % len(colours)])
    return g
