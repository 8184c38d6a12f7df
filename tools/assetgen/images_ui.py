"""Buttons, switches, stars, banners and the other interface pieces."""

from PIL import Image, ImageChops

from . import draw as D
from . import fonts
from . import icons as I
from . import palette as P
from .texts import caption


# ----------------------------------------------------------------------------- generic buttons

def button_body(img, m, colour, pressed, shadow_alpha=130, lit_when_pressed=False, gloss=150):
    """The common button face in mask `m`: a drop shadow when up; when pressed, darker (or lit, for
    the play controls) with a dimmer gloss."""
    w, h = img.size
    if not pressed:
        img.alpha_composite(D.shadow(m, (0, 3), 3, shadow_alpha))
    if pressed:
        colour = P.lighten(colour, 0.15) if lit_when_pressed else P.darken(colour, 0.22)
    img.alpha_composite(D.glossy_body(w, h, m, colour, edge=3, gloss_strength=int(gloss * 0.7) if pressed else gloss))
    return img


def pill(w, h, colour, text, lang, pressed=False, radius=None, icon=None, start=None):
    """A glossy rounded button with an outlined caption (and an optional icon mask painter
    `icon(w, h, box) -> mask` drawn at the left). Pressed: darker, gloss dimmed, sunk by 2."""
    img = D.new(w, h)
    r = radius if radius is not None else min(h / 2 - 2, 22)
    sink = 2 if pressed else 0
    body_box = (3, 2 + sink, w - 3, h - 5 + sink)
    m = D.rrect_mask(w, h, body_box, r)
    button_body(img, m, colour, pressed)
    x0, y0, x1, y1 = body_box
    tx0 = x0 + r * 0.6
    if icon is not None:
        ih = (y1 - y0) * 0.62
        ibox = (x0 + r * 0.5, (y0 + y1) / 2 - ih / 2, x0 + r * 0.5 + ih, (y0 + y1) / 2 + ih / 2)
        im = icon(w, h, ibox)
        D.fill(img, (255, 255, 255), im)
        tx0 = ibox[2] + 4
    D.caption(img, text, lang, (tx0, y0 + 4, x1 - r * 0.6, y1 - 4), start=start or int(h * 0.5),
              stroke=3, stroke_colour=P.darken(colour, 0.62))
    return img


def round_icon_button(size, colour, icon_mask, pressed=False, label=None, lang="en", label_h=0):
    """A round glossy button with a white pictogram and an optional caption underneath."""
    w, h = size, size + label_h
    img = D.new(w, h)
    sink = 2 if pressed else 0
    d = size - 10
    box = (5, 3 + sink, 5 + d, 3 + d + sink)
    m = D.ellipse_mask(w, h, box)
    button_body(img, m, colour, pressed, 140)
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    im = icon_mask(w, h, cx, cy, d)
    sh = Image.new("L", (w, h), 0)
    sh.paste(im, (0, 2))
    D.fill(img, P.rgba(P.darken(colour, 0.6), 160), sh)
    D.fill(img, (255, 255, 255), im)
    if label:
        D.caption(img, label, lang, (0, size - 4 + sink, w, h), start=label_h, stroke=3)
    return img


# ----------------------------------------------------------------------------- main menu

MODE_W, MODE_H = 240, 184
CLASSIC_D = 224
CUT_R = 117   # radius of the circle cut out of the mode buttons around the menu centre


def _mode_shape(corner):
    """Rounded rectangle minus the circle around the Classic button. `corner` is where the cut
    sits: "br", "bl", "tr", "tl" (the menu centre lies beyond that corner)."""
    w, h = MODE_W, MODE_H
    outer = D.rrect_mask(w, h, (3, 3, w - 3, h - 3), 30)
    # centre of the Classic button in this button's image coordinates: the button centres lie
    # 124 (x) and 96 or 94 (y) away from the menu centre (320, 510)
    cx = w / 2 + (124 if corner[1] == "r" else -124)
    cy = h / 2 + (96 if corner[0] == "b" else -94)
    cut = D.ellipse_mask(w, h, (cx - CUT_R, cy - CUT_R, cx + CUT_R, cy + CUT_R))
    return ImageChops.subtract(outer, cut)


def mode_button(key, colour, corner, art, lang, pressed):
    w, h = MODE_W, MODE_H
    m = _mode_shape(corner)
    img = D.new(w, h)
    # pressed: the same shape (the pixel test must see the same outline), darker, contents sunk
    sink = 2 if pressed else 0
    img.alpha_composite(D.shadow(m, (0, 4), 4, 90 if pressed else 140))
    col = P.darken(colour, 0.25) if pressed else colour
    img.alpha_composite(D.glossy_body(w, h, m, col, edge=3, gloss_strength=80 if pressed else 130))
    top = corner[0] == "b"   # the caption goes to the side away from the cut
    text_box = (16, 12 + sink, w - 16, 62 + sink) if top else (16, h - 62 + sink, w - 16, h - 12 + sink)
    art_cx = 84 if corner[1] == "r" else w - 84
    art_cy = (h - 66) / 2 + 64 + sink if top else (h - 66) / 2 + sink + 2
    art(img, art_cx, art_cy, colour)
    D.caption(img, caption(key, lang), lang, text_box, start=40, stroke=4, stroke_colour=P.darken(colour, 0.65))
    # keep everything inside the shape: the pixel test relies on alpha 0 outside it
    img.putalpha(ImageChops.multiply(img.getchannel("A"), _solid(m)))
    return img


def _solid(m):
    return m.point(lambda v: 255 if v > 0 else 0)


def _art_cells(img, cx, cy, colour):
    from .images_blocks import cell
    c = cell(30, P.BLOCK_COLOURS[1], "square")
    d = cell(30, P.BLOCK_COLOURS[5], "bar")
    e = cell(30, P.BLOCK_COLOURS[3], "diamond")
    for (x, y, t) in [(-32, 16, c), (0, 16, c), (32, 16, d), (-32, -16, e), (32, -16, d)]:
        D.paste_centre(img, t, cx + x, cy + y)
    w, h = img.size
    clk = I.clock(w, h, cx + 2, cy - 22, 17)
    D.fill(img, (255, 255, 255), D.ellipse_mask(w, h, (cx - 17, cy - 41, cx + 21, cy - 3)))
    D.fill(img, P.darken(colour, 0.5), clk)


def _art_hexes(img, cx, cy, colour):
    from .images_blocks import hex_cell
    for (x, y, n) in [(-22, 14, 1), (22, 14, 3), (0, -14, 6)]:
        D.paste_centre(img, hex_cell(40, P.HEX_COLOURS[n], P.HEX_MARKS[n]), cx + x, cy + y)


def _art_bricks(img, cx, cy, colour):
    from .images_brick import brick
    for i, (x, y) in enumerate([(-40, -20), (0, -20), (40, -20), (-20, -4), (20, -4)]):
        D.paste_centre(img, brick(38, 18, P.BRICK_COLOURS[(i * 3) % 8]), cx + x, cy + y)
    w, h = img.size
    ball = D.glossy_body(w, h, D.ellipse_mask(w, h, (cx + 8, cy + 10, cx + 22, cy + 24)), P.WHITE, edge=1)
    img.alpha_composite(ball)
    bar = D.glossy_body(w, h, D.rrect_mask(w, h, (cx - 34, cy + 28, cx + 22, cy + 38), 5), P.SOFT, edge=1)
    img.alpha_composite(bar)


def _art_grid(img, cx, cy, colour):
    from .images_blocks import cell
    for r in range(3):
        for c in range(3):
            if (r, c) in ((0, 2), (2, 0)):
                continue
            D.paste_centre(img, cell(24, P.TENTEN_COLOURS[(r * 3 + c) % 8], None, radius=5),
                           cx + (c - 1) * 27, cy + (r - 1) * 27)


MODES = [
    ("bt_action", P.ORANGE, "br", _art_cells),
    ("bt_hexa", P.PURPLE, "bl", _art_hexes),
    ("bt_burster", P.RED, "tr", _art_bricks),
    ("bt_1010", P.TEAL, "tl", _art_grid),
]


def classic_button(lang, pressed):
    s = CLASSIC_D
    img = D.new(s, s)
    sink = 2 if pressed else 0
    r = 104
    m = D.ellipse_mask(s, s, (s / 2 - r, s / 2 - r - 2, s / 2 + r, s / 2 + r - 2))
    img.alpha_composite(D.shadow(m, (0, 4), 4, 90 if pressed else 150))
    ring = D.glossy_body(s, s, m, P.GOLD, edge=3, gloss_strength=120)
    img.alpha_composite(ring)
    inner = D.inset_mask(m, 9)
    col = P.darken(P.BLUE, 0.25) if pressed else P.BLUE
    img.alpha_composite(D.glossy_body(s, s, inner, col, edge=2, gloss_strength=90 if pressed else 140))
    from .images_blocks import cell
    cy = s / 2 - 30 + sink
    for (x, y, t) in [(-36, 0, 0), (-18, -18, 0), (0, 0, 3), (18, 0, 3), (36, -18, 5)]:
        D.paste_centre(img, cell(30, P.BLOCK_COLOURS[t], P.BLOCK_MARKS[t]), s / 2 + x, cy + y)
    D.caption(img, caption("bt_classic", lang), lang, (34, s / 2 + 10 + sink, s - 34, s / 2 + 58 + sink),
              start=40, stroke=4, stroke_colour=P.darken(P.BLUE, 0.65))
    img.putalpha(ImageChops.multiply(img.getchannel("A"), _solid(m)))
    return img


def title_logo(lang):
    """"game_all.png": the title across the top of the menu."""
    w, h = 640, 220
    img = D.new(w, h)
    from .images_blocks import cell
    letters = "TESSEL"
    f = fonts.face(fonts.LATIN_BOLD, 100)
    t = D.text_image(letters, f, stroke=7, stroke_colour=P.INK, gradient=(P.GOLD_LIGHT, P.ORANGE),
                     shadow_offset=(0, 6), shadow_blur=5, shadow_alpha=170)
    D.paste_centre(img, t, w / 2, 88)
    for i, (x, y) in enumerate([(70, 40), (570, 52), (100, 150), (540, 160)]):
        D.paste_centre(img, cell(34, P.BLOCK_COLOURS[(i * 2 + 1) % 9], P.BLOCK_MARKS[(i * 2 + 1) % 9]), x, y)
    D.caption(img, caption("game_all_sub", lang), lang, (120, 152, 520, 196), start=30, stroke=3,
              colour=P.SOFT)
    return img


def option_switch(n, lang, on):
    """"option_%d_off.png" / "option_%d_on.png": a caption and a switch."""
    w, h = 520, 128
    img = D.new(w, h)
    m = D.rrect_mask(w, h, (4, 6, w - 4, h - 10), 26)
    img.alpha_composite(D.shadow(m, (0, 4), 4, 140))
    img.alpha_composite(D.glossy_body(w, h, m, P.darken(P.BLUE, 0.25), edge=3, gloss_strength=70))
    icons = {1: "music", 2: "sound", 3: "ghost", 4: "hand"}
    _option_icon(img, icons[n], 62, h / 2 - 2)
    size = min(D.fit_font(caption("option_%d" % k, lang), lang, 220, 78, 38).size for k in range(1, 5))
    D.caption(img, caption("option_%d" % n, lang), lang, (104, 20, 330, h - 24), start=size, stroke=3)
    # the switch
    tx0, ty0, tx1, ty1 = 344, 36, 496, 90
    track = D.rrect_mask(w, h, (tx0, ty0, tx1, ty1), 27)
    D.fill(img, P.darken(P.INK, 0.3), D.inset_mask(track, 0))
    tcol = P.GREEN if on else P.GREY
    img.alpha_composite(D.glossy_body(w, h, D.inset_mask(track, 2), P.darken(tcol, 0.1), edge=2, gloss_strength=70))
    label = caption("switch_on" if on else "switch_off", lang)
    if on:
        D.caption(img, label, lang, (tx0 + 8, ty0 + 8, tx1 - 58, ty1 - 8), start=26, stroke=2)
        kx = tx1 - 27
    else:
        D.caption(img, label, lang, (tx0 + 58, ty0 + 8, tx1 - 8, ty1 - 8), start=26, stroke=2)
        kx = tx0 + 27
    knob = D.ellipse_mask(w, h, (kx - 25, ty0 + 2, kx + 25, ty1 - 2))
    img.alpha_composite(D.shadow(knob, (0, 2), 2, 130))
    img.alpha_composite(D.glossy_body(w, h, knob, (236, 240, 252), edge=2, gloss_strength=160))
    return img


def _option_icon(img, kind, cx, cy):
    w, h = img.size
    disc = D.ellipse_mask(w, h, (cx - 38, cy - 38, cx + 38, cy + 38))
    img.alpha_composite(D.glossy_body(w, h, disc, P.TEAL, edge=2, gloss_strength=120))
    if kind == "music":
        m = ImageChops.lighter(D.ellipse_mask(w, h, (cx - 20, cy + 4, cx - 2, cy + 20)),
                               D.ellipse_mask(w, h, (cx + 6, cy - 2, cx + 24, cy + 14)))
        m = ImageChops.lighter(m, I.strokes(w, h, [[(cx - 4, cy + 12), (cx - 4, cy - 20), (cx + 22, cy - 26), (cx + 22, cy + 6)]], 5, False))
    elif kind == "sound":
        m = D.polygon_mask(w, h, [(cx - 22, cy - 8), (cx - 10, cy - 8), (cx + 4, cy - 22), (cx + 4, cy + 22),
                                  (cx - 10, cy + 8), (cx - 22, cy + 8)])
        def waves(d, s):
            for r in (12, 22):
                d.arc([(cx + 2 - r) * s, (cy - r) * s, (cx + 2 + r) * s, (cy + r) * s], -50, 50, fill=255, width=4 * s)
        m = ImageChops.lighter(m, D.mask(w, h, waves))
    elif kind == "ghost":
        full = D.rrect_mask(w, h, (cx - 22, cy - 24, cx - 2, cy - 4), 3)
        full = ImageChops.lighter(full, D.rrect_mask(w, h, (cx + 2, cy - 24, cx + 22, cy - 4), 3))
        ghost = ImageChops.subtract(D.rrect_mask(w, h, (cx - 22, cy + 2, cx + 22, cy + 22), 3),
                                    D.rrect_mask(w, h, (cx - 19, cy + 5, cx + 19, cy + 19), 2))
        m = ImageChops.lighter(full, ghost)
    else:
        m = I.strokes(w, h, [[(cx - 20, cy + 6), (cx + 20, cy + 6)], [(cx + 8, cy - 6), (cx + 20, cy + 6), (cx + 8, cy + 18)],
                            [(cx - 8, cy - 6), (cx - 20, cy + 6), (cx - 8, cy + 18)]], 5)
        m = ImageChops.lighter(m, D.ellipse_mask(w, h, (cx - 7, cy - 26, cx + 7, cy - 12)))
    D.fill(img, (255, 255, 255), m)


# ----------------------------------------------------------------------------- stars

def star(size, full=True):
    w = h = size
    pts = D.star_points(w / 2, h / 2 + size * 0.04, size * 0.48, size * 0.22)
    m = D.polygon_mask(w, h, pts)
    img = D.new(w, h)
    if full:
        img.alpha_composite(D.shadow(m, (0, 2), 2, 120))
        img.alpha_composite(D.glossy_body(w, h, m, P.GOLD, edge=max(2, size // 24), gloss_strength=170))
    else:
        D.fill(img, P.rgba(P.darken(P.PANEL_EDGE, 0.5), 255), m)
        D.fill(img, D.vgradient(w, h, (18, 22, 56), (34, 42, 96)), D.inset_mask(m, max(2, size // 20)))
    return img


def star_row(w, h, size, filled, spacing):
    img = D.new(w, h)
    for i in range(3):
        D.paste_centre(img, star(size, i < filled), w / 2 + (i - 1) * spacing, h / 2)
    return img


# ----------------------------------------------------------------------------- stage boxes

def stage_box(kind):
    """"list_action_box1.png" (the open stage, glowing), "list_action_box2.png" (cleared),
    "list_action_box3.png" (plain, locked). 120 x 120; the number sits top right (ending at
    x 108, y 50..90), the stars at the bottom centre (y 34 from the bottom)."""
    s = 120
    img = D.new(s, s)
    m = D.rrect_mask(s, s, (6, 5, s - 6, s - 7), 20)
    img.alpha_composite(D.shadow(m, (0, 3), 3, 140))
    if kind == 3:
        img.alpha_composite(D.glossy_body(s, s, m, (70, 78, 112), edge=3, gloss_strength=70))
        lock = _lock(s, s, 34, 42)
        D.fill(img, (30, 34, 60, 200), lock)
    elif kind == 2:
        img.alpha_composite(D.glossy_body(s, s, m, P.BLUE, edge=3, gloss_strength=140))
    else:
        glowm = D.rrect_mask(s, s, (1, 0, s - 1, s - 2), 24)
        D.fill(img, P.rgba(P.GOLD_LIGHT, 200), glowm)
        img.alpha_composite(D.glossy_body(s, s, m, P.ORANGE, edge=3, gloss_strength=150))
        play = D.polygon_mask(s, s, [(20, 26), (44, 40), (20, 54)])
        D.fill(img, (255, 255, 255), play)
    # the star tray
    tray = D.rrect_mask(s, s, (14, s - 52, s - 14, s - 16), 12)
    D.fill(img, (0, 0, 0, 70), tray)
    return img


def _lock(w, h, cx, cy, k=1.0):
    """A padlock centred near (cx, cy); k scales it (1.0: 26 wide, 34 tall)."""
    body = D.rrect_mask(w, h, (cx - 13 * k, cy - 4 * k, cx + 13 * k, cy + 16 * k), 4 * k)

    def shackle(d, s):
        lw = max(1, int(5 * k * s))
        d.arc([(cx - 9 * k) * s, (cy - 18 * k) * s, (cx + 9 * k) * s, (cy + 2 * k) * s], 180, 360, fill=255, width=lw)
        for x in (cx - 6.5 * k, cx + 6.5 * k):
            d.line([(x * s, (cy - 8 * k) * s), (x * s, (cy - 2 * k) * s)], fill=255, width=lw)
    return ImageChops.lighter(body, D.mask(w, h, shackle))


def page_arrow(direction):
    w, h = 96, 80
    img = D.new(w, h)
    m = D.rrect_mask(w, h, (4, 3, w - 4, h - 7), 24)
    button_body(img, m, P.TEAL, False, 140)
    a = I.arrow(w, h, (28, 18, 68, 58), direction)
    sh = Image.new("L", (w, h), 0)
    sh.paste(a, (0, 2))
    D.fill(img, P.rgba(P.darken(P.TEAL, 0.6), 170), sh)
    D.fill(img, (255, 255, 255), a)
    return img


# ----------------------------------------------------------------------------- in-game controls

def control_button(kind, pressed):
    """Left, right, rotate and fall: a quarter of the design width each (160 x 120)."""
    w, h = 160, 120
    img = D.new(w, h)
    sink = 2 if pressed else 0
    m = D.rrect_mask(w, h, (8, 6 + sink, w - 8, h - 10 + sink), 26)
    colour = {"left": P.BLUE, "right": P.BLUE, "rotate": P.PURPLE, "fall": P.ORANGE}[kind]
    button_body(img, m, colour, pressed, 150, lit_when_pressed=True)
    if pressed:
        D.fill(img, (255, 255, 255, 50), D.inset_mask(m, 3))
    cx, cy = w / 2, (h - 4) / 2 + sink
    if kind in ("left", "right"):
        im = I.arrow(w, h, (cx - 30, cy - 26, cx + 30, cy + 26), kind)
    elif kind == "rotate":
        im = I.rotate_arrow(w, h, cx, cy + 2, 26)
    else:
        im = I.chevrons_down(w, h, cx, cy - 2, 44)
    sh = Image.new("L", (w, h), 0)
    sh.paste(im, (0, 3))
    D.fill(img, P.rgba(P.darken(colour, 0.6), 170), sh)
    D.fill(img, (255, 255, 255), im)
    return img


def pause_button(pressed):
    return round_icon_button(72, P.BLUE, lambda w, h, cx, cy, d: I.pause_bars(w, h, cx, cy, d * 0.42), pressed)


def close_button():
    return round_icon_button(56, P.RED, lambda w, h, cx, cy, d: I.cross(w, h, cx, cy, d * 0.4))


def hold_frame():
    """"hold_off.png": the hold control's frame over the held-block slot (shown at the start and
    after each hold, until the next landing): a glowing frame with a swap badge in its corner."""
    s = 116
    img = D.new(s, s)
    outer = D.rrect_mask(s, s, (2, 2, s - 2, s - 2), 18)
    ring = ImageChops.subtract(outer, D.inset_mask(outer, 5))
    D.fill(img, (0, 0, 0, 70), D.inset_mask(outer, 5))
    img.alpha_composite(D.glossy_body(s, s, ring, P.ORANGE, edge=1, gloss=False, bevel=False))
    badge = D.ellipse_mask(s, s, (s - 40, s - 40, s - 6, s - 6))
    img.alpha_composite(D.glossy_body(s, s, badge, P.ORANGE, edge=2, gloss_strength=140))
    cx, cy = s - 23, s - 23
    swap = I.strokes(s, s, [[(cx - 8, cy - 4), (cx + 8, cy - 4)], [(cx + 3, cy - 9), (cx + 8, cy - 4), (cx + 3, cy + 1)],
                            [(cx + 8, cy + 5), (cx - 8, cy + 5)], [(cx - 3, cy), (cx - 8, cy + 5), (cx - 3, cy + 10)]], 2.6)
    D.fill(img, (255, 255, 255), swap)
    return img


def time_bar():
    """"game_game_action_bar.png": the Action stage's time gauge (it shrinks downwards)."""
    w, h = 48, 140
    m = D.rrect_mask(w, h, (2, 1, w - 2, h - 1), 12)
    img = D.glossy_body(w, h, m, P.GREEN, edge=2, gloss=False)
    g = D.vgradient(w, h, P.rgba(P.GOLD), P.rgba(P.GREEN), [(0.5, P.rgba(P.lighten(P.GREEN, 0.2)))])
    D.fill(img, g, D.inset_mask(m, 3))
    gloss = D.new(w, h)
    gloss.paste(D.vgradient(14, h, (255, 255, 255, 120), (255, 255, 255, 40)), (8, 0))
    D.fill(img, gloss, D.inset_mask(m, 3))
    for k in range(1, 7):
        y = k * h / 7
        D.fill(img, (0, 0, 0, 40), D.rrect_mask(w, h, (6, y - 1, w - 6, y + 1), 1))
    return img


# ----------------------------------------------------------------------------- banners and words

def word(text, w, h, top, bottom, stroke_colour=P.INK, start=None, plate=None):
    """A big outlined word (ready, go, game over ...) on an optional plate colour."""
    img = D.new(w, h)
    if plate:
        m = D.rrect_mask(w, h, (6, h * 0.18, w - 6, h * 0.86), h * 0.25)
        img.alpha_composite(D.shadow(m, (0, 4), 5, 150))
        img.alpha_composite(D.glossy_body(w, h, m, plate, edge=3, gloss_strength=110))
    D.caption(img, text, "en", (16, 6, w - 16, h - 6), gradient=(top, bottom), start=start or int(h * 0.7),
              stroke=6, stroke_colour=stroke_colour, shadow_offset=(0, 4))
    return img


def bottom_banner():
    """"Images/banner.png": the house advert across the bottom (scaled to the window width). It is
    shown in every language, so it carries the makers' name and pictures, no sentence."""
    w, h = 640, 80
    img = D.vgradient(w, h, P.lighten(P.PURPLE, 0.1), P.darken(P.PURPLE, 0.35))
    D.fill(img, (255, 255, 255, 60), D.rrect_mask(w, h, (0, 0, w, 2), 0))
    from .images_blocks import cell, hex_cell
    from .images_brick import brick
    D.paste_centre(img, cell(30, P.BLOCK_COLOURS[0], P.BLOCK_MARKS[0]), 34, 26)
    D.paste_centre(img, cell(30, P.BLOCK_COLOURS[5], P.BLOCK_MARKS[5]), 66, 26)
    D.paste_centre(img, cell(30, P.BLOCK_COLOURS[3], P.BLOCK_MARKS[3]), 50, 56)
    D.caption(img, "LANTERNWORKS", "en", (96, 8, 430, 50), gradient=(P.GOLD_LIGHT, P.ORANGE), start=34, stroke=3)
    for i, x in enumerate((120, 176, 232, 288, 344, 400)):
        if i % 2:
            D.paste_centre(img, hex_cell(22, P.HEX_COLOURS[i + 1], P.HEX_MARKS[i + 1]), x, 62)
        else:
            D.paste_centre(img, brick(40, 16, P.BRICK_COLOURS[i]), x, 62)
    btn = D.rrect_mask(w, h, (470, 14, 626, 66), 24)
    img.alpha_composite(D.shadow(btn, (0, 2), 2, 120))
    img.alpha_composite(D.glossy_body(w, h, btn, P.GREEN, edge=2))
    play = D.polygon_mask(w, h, [(536, 26), (564, 40), (536, 54)])
    D.fill(img, (255, 255, 255), play)
    return img


def notice(lang, headline="save_failed", line="save_failed_sub"):
    """The one-time notice that the records could not be saved (or read): a dark panel with a red
    edge and a warning mark, a headline and a calmer second line that names the cause."""
    w, h = 560, 132
    img = D.new(w, h)
    m = D.rrect_mask(w, h, (6, 4, w - 6, h - 10), 22)
    img.alpha_composite(D.shadow(m, (0, 4), 5, 150))
    D.fill(img, P.RED, m)
    inner = D.rrect_mask(w, h, (10, 8, w - 10, h - 14), 19)
    body = D.vgradient(w, h, P.PANEL_TOP, P.PANEL_DARK)
    D.fill(img, body, inner)
    mark = D.ellipse_mask(w, h, (26, 34, 86, 94))
    D.fill(img, P.RED, mark)
    D.caption(img, "!", "en", (26, 34, 86, 94), start=44, stroke=0)
    D.caption(img, caption(headline, lang), lang, (100, 18, w - 24, 66), start=30, stroke=3,
              stroke_colour=P.INK)
    D.caption(img, caption(line, lang), lang, (100, 68, w - 24, 104), start=22, stroke=2,
              colour=P.SOFT, stroke_colour=P.INK)
    return img


def life_icon():
    s = 40
    img = D.new(s, s)
    m = I.heart(s, s, s / 2, s / 2 + 1, 36)
    img.alpha_composite(D.shadow(m, (0, 2), 2, 120))
    img.alpha_composite(D.glossy_body(s, s, m, P.RED, edge=2, gloss_strength=170))
    return img


def home_corner(pressed):
    """"help_bt_home.png": the help screen's home button in the top-right corner."""
    w, h = 120, 100
    img = D.new(w, h)
    sink = 2 if pressed else 0
    m = D.rrect_mask(w, h, (10, 8 + sink, w - 10, h - 12 + sink), 24)
    button_body(img, m, P.BLUE, pressed, 140)
    im = I.house(w, h, w / 2, h / 2 - 4 + sink, 48)
    D.fill(img, (255, 255, 255), im)
    return img
