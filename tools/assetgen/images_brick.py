"""The brick breaker's bricks, paddles, balls, items and play field."""
import math
import random

from PIL import Image, ImageChops

from . import draw as D
from . import fonts
from . import icons as I
from . import palette as P
from .layout import BRICK, BRICK_BOX, CONTROL_STRIP


def brick(w, h, colour, edge=2):
    m = D.rrect_mask(w, h, (0.5, 0.5, w - 0.5, h - 0.5), 5)
    img = D.glossy_body(w, h, m, colour, edge=edge, gloss_strength=150)
    return img


def bricks():
    """Types 1..8 (one hit), 9 (three hits, with damage images 1 and 2), 10 (indestructible)."""
    w, h = BRICK
    out = {}
    for t in range(1, 9):
        img = brick(w, h, P.BRICK_COLOURS[t - 1])
        # a small type mark, the same marks as the block cells
        D.emboss_mark(img, P.BLOCK_MARKS[t - 1], w / 2, h / 2 + 1, 8, P.BRICK_COLOURS[t - 1])
        out["game_block_%d" % t] = img
    strong = brick(w, h, P.BRICK_STRONG)
    _rivets(strong)
    out["game_block_9"] = strong
    for stage in (1, 2):
        dmg = strong.copy()
        _cracks(dmg, stage)
        out["game_block_9_%d" % stage] = dmg
    steel = brick(w, h, P.BRICK_STEEL, edge=3)
    hatch = D.mask(w, h, lambda d, s: [d.line([((x) * s, h * s), ((x + h) * s, 0)], fill=255, width=3 * s)
                                       for x in range(-h, w + h, 9)])
    D.fill(steel, (0, 0, 0, 50), ImageChops.multiply(hatch, D.inset_mask(D.rrect_mask(w, h, (0, 0, w, h), 5), 4)))
    _rivets(steel)
    out["game_block_10"] = steel
    return out


def _rivets(img):
    w, h = img.size
    for x in (7, w - 7):
        m = D.ellipse_mask(w, h, (x - 3, h / 2 - 3, x + 3, h / 2 + 3))
        img.alpha_composite(D.glossy_body(w, h, m, (210, 216, 232), edge=1, gloss=False))


def _cracks(img, stage):
    w, h = img.size
    rng = random.Random(900 + stage)
    segs = []
    starts = [(w * 0.35, 0), (w * 0.7, h)] if stage == 1 else [(w * 0.3, 0), (w * 0.62, h), (w, h * 0.4), (0, h * 0.7)]
    for sx, sy in starts:
        pts = [(sx, sy)]
        x, y = sx, sy
        for _ in range(4):
            x += rng.uniform(-7, 7)
            y += (h / 4) * (1 if sy == 0 else -1) if sy in (0, h) else rng.uniform(-4, 4)
            if sy not in (0, h):
                x += (w / 5) * (1 if sx == 0 else -1)
            pts.append((x, y))
        segs.append(pts)
    m = I.strokes(w, h, segs, 1.6, False)
    D.fill(img, (30, 30, 40, 210), m)


def explosions():
    """Four frames of a brick bursting (64 x 40), drawn around the brick's centre: a flash, then
    shards flying out and fading."""
    w, h = 64, 40
    out = {}
    rng = random.Random(77)
    shards = [(rng.uniform(0, 2 * math.pi), rng.uniform(0.55, 1.0), rng.choice(P.BRICK_COLOURS)) for _ in range(16)]
    for f in range(1, 5):
        img = D.new(w, h)
        t = f / 4
        flash = D.glow(w, h, P.GOLD_LIGHT, 0.5 + 0.1 * t, 1.2)
        img.alpha_composite(D.scale_alpha(flash, max(0.0, 1.1 - t)))
        for a, spd, col in shards:
            r = 4 + spd * 24 * t
            cx, cy = w / 2 + r * math.cos(a), h / 2 + r * math.sin(a) * 0.6
            s = 5.5 * (1.25 - t * 0.55)
            m = D.polygon_mask(w, h, [(cx - s, cy), (cx, cy - s * 0.75), (cx + s, cy), (cx, cy + s * 0.75)])
            shard = D.glossy_body(w, h, m, col, edge=1, gloss=False)
            img.alpha_composite(D.scale_alpha(shard, 1.0 - t * 0.5))
        out[f] = img
    return out


def paddles():
    """Type 0 normal, 1 shooter (guns 17 from each end, 10 taller), 2 magnetic, 3 big, 4 small."""
    def bar(w, h, colour, top_pad=0):
        img = D.new(w, h)
        m = D.rrect_mask(w, h, (0.5, top_pad + 0.5, w - 0.5, h - 0.5), (h - top_pad) / 2)
        img.alpha_composite(D.glossy_body(w, h, m, colour, edge=2, gloss_strength=170))
        # end caps
        cap = (h - top_pad)
        for x0 in (0.5, w - cap - 0.5):
            cm = D.ellipse_mask(w, h, (x0, top_pad + 0.5, x0 + cap, h - 0.5))
            img.alpha_composite(D.glossy_body(w, h, cm, P.RED, edge=2, gloss_strength=170))
        return img

    out = {0: bar(112, 24, P.SOFT), 3: bar(168, 24, P.SOFT), 4: bar(72, 24, P.SOFT)}
    shooter = D.new(112, 34)
    for gx in (17, 112 - 17):
        gm = D.rrect_mask(112, 34, (gx - 5, 0, gx + 5, 18), 3)
        shooter.alpha_composite(D.glossy_body(112, 34, gm, (90, 96, 116), edge=1))
    shooter.alpha_composite(bar(112, 34, P.lighten(P.ORANGE, 0.2), top_pad=10))
    out[1] = shooter
    mag = bar(112, 24, P.lighten(P.PURPLE, 0.35))
    for k in range(5):
        x = 30 + k * 13
        D.fill(mag, (255, 255, 255, 90), D.rrect_mask(112, 24, (x, 6, x + 6, 18), 2))
    out[2] = mag
    return out


def balls():
    out = {}
    for n, s in ((1, 22), (2, 36)):
        img = D.new(s, s)
        m = D.ellipse_mask(s, s, (0.5, 0.5, s - 0.5, s - 0.5))
        col = P.WHITE if n == 1 else P.ORANGE
        img.alpha_composite(D.glossy_body(s, s, m, P.darken(col, 0.08), edge=1 if n == 1 else 2, gloss_strength=200))
        out[n] = img
    return out


ITEM_COLOURS = {0: P.GOLD, 1: P.ORANGE, 2: P.PURPLE, 3: P.GREEN, 4: P.TEAL, 5: P.PINK, 6: (70, 70, 80),
                7: P.BLUE, 8: P.BLUE, 9: P.RED}


def items():
    """"game_item_%d.png": 0 coin, 1 shooter, 2 magnet, 3 big paddle, 4 small paddle, 5 life,
    6 death, 7 one more ball, 8 two more balls, 9 big ball."""
    s = 44
    out = {}
    for t in range(10):
        img = D.new(s, s)
        col = ITEM_COLOURS[t]
        if t == 0:
            m = D.ellipse_mask(s, s, (3, 3, s - 3, s - 3))
            img.alpha_composite(D.shadow(m, (0, 2), 2, 120))
            img.alpha_composite(D.glossy_body(s, s, m, P.GOLD, edge=2, gloss_strength=170))
            ring = ImageChops.subtract(D.ellipse_mask(s, s, (9, 9, s - 9, s - 9)), D.ellipse_mask(s, s, (11, 11, s - 11, s - 11)))
            D.fill(img, P.rgba(P.GOLD_DARK, 200), ring)
            D.caption(img, "$", "en", (12, 10, s - 12, s - 10), colour=P.WHITE, stroke=2,
                      stroke_colour=P.GOLD_DARK, start=22)
            out[t] = img
            continue
        m = D.rrect_mask(s, s, (2, 2, s - 2, s - 2), 12)
        img.alpha_composite(D.shadow(m, (0, 2), 2, 120))
        img.alpha_composite(D.glossy_body(s, s, m, col, edge=2, gloss_strength=160))
        cx, cy = s / 2, s / 2
        if t == 1:
            im = ImageChops.lighter(D.rrect_mask(s, s, (12, 10, 18, 32), 3), D.rrect_mask(s, s, (26, 10, 32, 32), 3))
            im = ImageChops.lighter(im, D.rrect_mask(s, s, (9, 28, 35, 35), 3))
        elif t == 2:
            im = I.magnet(s, s, cx, cy + 3, 28)
        elif t == 3:
            im = I.strokes(s, s, [[(8, 22), (36, 22)], [(14, 15), (7, 22), (14, 29)], [(30, 15), (37, 22), (30, 29)]], 4)
        elif t == 4:
            im = I.strokes(s, s, [[(16, 22), (28, 22)], [(8, 15), (15, 22), (8, 29)], [(36, 15), (29, 22), (36, 29)]], 4)
        elif t == 5:
            im = I.heart(s, s, cx, cy + 1, 26)
        elif t == 6:
            im = I.cross(s, s, cx, cy, 20, 6)
        elif t in (7, 8):
            im = D.new(s, s).getchannel("A")
            f = fonts.face(fonts.LATIN_BOLD, 20)
            tx = D.text_image("+%d" % (t - 6), f, (255, 255, 255), 0).getchannel("A")
            im.paste(tx, (int(cx - tx.width / 2), int(cy - tx.height / 2)))
        else:
            im = D.ellipse_mask(s, s, (9, 9, s - 9, s - 9))
        sh = Image.new("L", (s, s), 0)
        sh.paste(im, (0, 2))
        D.fill(img, P.rgba(P.darken(col, 0.6), 170), sh)
        D.fill(img, (255, 255, 255), im)
        out[t] = img
    return out


def bullet():
    w, h = 10, 22
    img = D.new(w, h)
    m = D.mask(w, h, lambda d, s: d.rounded_rectangle([1 * s, 1 * s, (w - 1) * s, (h - 1) * s], radius=4 * s, fill=255))
    img.alpha_composite(D.glossy_body(w, h, m, P.GOLD, edge=1, gloss_strength=170))
    return img


def play_box():
    """"game_bg_bric_box.png": a ball's centre turns at x 40 and W - 40 and at H - 45 (from the
    bottom), so the wall faces are drawn where the 22-unit ball's edge meets them (29, W - 29,
    H - 34); the death line is at 42."""
    w, h = BRICK_BOX
    img = D.new(w, h)
    field = D.rrect_mask(w, h, (20, 24, w - 20, h - 20), 14)
    D.fill(img, D.vgradient(w, h, (18, 24, 64, 235), (8, 10, 30, 235)), field)
    # faint grid behind the wall
    grid = D.mask(w, h, lambda d, s: ([d.line([(x * s, 40 * s), (x * s, (h - 30) * s)], fill=255, width=s)
                                       for x in range(80, w - 40, 54)] +
                                      [d.line([(40 * s, y * s), ((w - 40) * s, y * s)], fill=255, width=s)
                                       for y in range(70, h - 30, 56)]))
    D.fill(img, (120, 150, 255, 22), grid)
    # walls: left, right and top bands, drawn just outside the play rectangle
    for box in ((8, 20, 29, h - 14), (w - 29, 20, w - 8, h - 14), (8, 12, w - 8, 34)):
        m = D.rrect_mask(w, h, box, 10)
        img.alpha_composite(D.shadow(m, (0, 3), 3, 120))
        img.alpha_composite(D.glossy_body(w, h, m, P.darken(P.PANEL_EDGE, 0.25), edge=2, gloss_strength=110))
    # the danger line just above the death line (y = 42 from the bottom)
    y = h - 42
    dash = D.mask(w, h, lambda d, s: [d.line([(x * s, y * s), ((x + 12) * s, y * s)], fill=255, width=2 * s)
                                      for x in range(44, w - 44, 22)])
    D.fill(img, (255, 90, 90, 140), dash)
    return img


def control_strip():
    """"game_bt_controll.png": the touch strip under the play field."""
    w, h = CONTROL_STRIP
    img = D.new(w, h)
    m = D.rrect_mask(w, h, (14, 6, w - 14, h - 8), 28)
    img.alpha_composite(D.shadow(m, (0, 3), 3, 140))
    img.alpha_composite(D.glossy_body(w, h, m, P.darken(P.BLUE, 0.3), edge=3, gloss_strength=80))
    for direction, x in (("left", 60), ("right", w - 60)):
        D.fill(img, (255, 255, 255, 170), I.arrow(w, h, (x - 22, h / 2 - 18, x + 22, h / 2 + 14), direction))
    grip = D.mask(w, h, lambda d, s: [d.line([(x * s, 24 * s), (x * s, (h - 28) * s)], fill=255, width=4 * s)
                                      for x in range(w // 2 - 60, w // 2 + 61, 20)])
    D.fill(img, (255, 255, 255, 90), grip)
    return img
