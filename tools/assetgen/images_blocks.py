"""Cells, tile sheets, boards and end strips of the falling-block games and 1010."""
from PIL import Image, ImageChops

from . import draw as D
from . import fonts
from . import palette as P
from .layout import (BOX_TILE, CLASSIC_BOARD, COMBO, HEX_BOARD, HEX_CELL, LEVEL_DIGIT, NEXT_TILE,
                     SELECT_DIGIT, STRIP, HEX_STRIP, TENTEN_CELL, TENTEN_BOARD)

# Spawn cells (column, row) of the nine Classic block types: the previews draw these shapes.
BLOCK_SHAPES = [
    [(4, 17)],
    [(4, 17), (5, 17)],
    [(3, 17), (4, 17), (5, 17)],
    [(4, 17), (4, 16), (5, 16)],
    [(4, 16), (5, 17)],
    [(3, 17), (4, 16), (5, 17)],
    [(3, 16), (4, 16), (5, 17)],
    [(3, 17), (4, 17), (5, 16)],
    [(3, 15), (4, 16), (5, 17)],
]


def cell(size, colour, mark=None, radius=None, edge=2):
    w = h = size
    r = radius if radius is not None else max(3, size // 6)
    m = D.rrect_mask(w, h, (0.5, 0.5, w - 0.5, h - 0.5), r)
    img = D.glossy_body(w, h, m, colour, edge=edge, gloss_strength=160)
    if mark:
        D.emboss_mark(img, mark, w / 2, h / 2 + size * 0.04, size * 0.36, colour)
    return img


def hex_cell(size, colour, mark):
    w = h = size
    pts = D.hexagon_points(w / 2, h / 2, w / 2 - 0.5, h / 2 - 2.5, flat=True)
    m = D.polygon_mask(w, h, pts)
    img = D.glossy_body(w, h, m, colour, edge=2, gloss_strength=170)
    D.emboss_mark(img, mark, w / 2, h / 2 + 2, size * 0.3, colour)
    return img


def box_all():
    t = BOX_TILE
    sheet = D.new(t * 10, t)
    for i in range(10):
        sheet.paste(cell(t, P.BLOCK_COLOURS[i], P.BLOCK_MARKS[i]), (i * t, 0))
    return sheet


def box_next():
    t = NEXT_TILE
    sheet = D.new(t * 9, t)
    c, pitch = 32, 34
    for i, shape in enumerate(BLOCK_SHAPES):
        tile = D.new(t, t)
        cols = [x for x, _ in shape]
        rows = [y for _, y in shape]
        cx0 = (min(cols) + max(cols)) / 2
        cy0 = (min(rows) + max(rows)) / 2
        art = cell(c, P.BLOCK_COLOURS[i], P.BLOCK_MARKS[i])
        for x, y in shape:
            px = t / 2 + (x - cx0) * pitch
            py = t / 2 - (y - cy0) * pitch
            D.paste_centre(tile, art, px, py)
        sheet.paste(tile, (i * t, 0))
    return sheet


def hex_blocks():
    return {n: hex_cell(HEX_CELL, P.HEX_COLOURS[n], P.HEX_MARKS[n]) for n in range(1, 8)}


def tenten_blocks():
    out = {}
    for i, colour in enumerate(P.TENTEN_COLOURS, start=1):
        s = TENTEN_CELL
        img = cell(s, colour, None, radius=9, edge=2)
        # a soft inner tile keeps the large cells from looking flat
        inner = D.rrect_mask(s, s, (12, 12, s - 12, s - 12), 6)
        D.fill(img, (255, 255, 255, 36), inner)
        out[i] = img
    return out


def tenten_cursor(fits):
    """"1010/cursor_fit.png" / "1010/cursor_miss.png" (55 x 55): the keyboard outline drawn on each
    slot under the chosen piece; white where the piece fits, red with a cross where it does not
    (the cross tells them apart without colour)."""
    s = TENTEN_CELL
    img = D.new(s, s)
    outer = D.rrect_mask(s, s, (1, 1, s - 1, s - 1), 9)
    ring = ImageChops.subtract(outer, D.inset_mask(outer, 5))
    colour = P.WHITE if fits else P.RED
    if not fits:
        D.fill(img, P.rgba(colour, 60), D.inset_mask(outer, 5))
    D.fill(img, P.rgba(P.INK, 200), ImageChops.subtract(outer, D.inset_mask(outer, 7)))
    D.fill(img, P.rgba(colour, 245), ring)
    if not fits:
        from . import icons
        D.fill(img, P.rgba(colour, 235), icons.cross(s, s, s / 2, s / 2, 22, 6))
    return img


def _frame(w, h, radius=18):
    """A board frame: soft shadow, bright edge, dark inner field."""
    img = D.new(w, h)
    outer = D.rrect_mask(w, h, (2, 2, w - 2, h - 2), radius)
    img.alpha_composite(D.shadow(outer, (0, 3), 5, 150))
    D.fill(img, D.vgradient(w, h, P.PANEL_EDGE, P.darken(P.PANEL_EDGE, 0.45)), outer)
    inner = D.inset_mask(outer, 4)
    D.fill(img, D.vgradient(w, h, (22, 28, 70), (8, 10, 30)), inner)
    return img


def _well(img, cx, cy, size, radius):
    w, h = img.size
    m = D.rrect_mask(w, h, (cx - size / 2, cy - size / 2, cx + size / 2, cy + size / 2), radius)
    D.fill(img, P.rgba(P.WELL_EDGE, 190), m)
    D.fill(img, D.vgradient(w, h, (6, 8, 24), (20, 26, 62)), D.inset_mask(m, 1))


def classic_board():
    """"game_bg_box.png": drawn at (2, 4) in the board node; cell (c, r) is centred at
    (38c + 44, 38r + 48) in that node, so at (38c + 42, H - (38r + 44)) in this image."""
    w, h = CLASSIC_BOARD
    img = _frame(w, h)
    for r in range(18):
        for c in range(10):
            _well(img, 38 * c + 42, h - (38 * r + 44), 36, 5)
    return img


def hex_board():
    """"game_bg_hexa_box.png": cell (c, r) is centred at (60 + 52c, 57 + 52r) from the bottom-left."""
    w, h = HEX_BOARD
    img = _frame(w, h, 22)
    for r in range(13):
        for c in range(7):
            cx, cy = 60 + 52 * c, h - (57 + 52 * r)
            m = D.polygon_mask(w, h, D.hexagon_points(cx, cy, 25, 23, flat=True))
            D.fill(img, P.rgba(P.WELL_EDGE, 190), m)
            D.fill(img, D.vgradient(w, h, (6, 8, 24), (20, 26, 62)), D.inset_mask(m, 1))
    return img


def tenten_board():
    """"1010/1010_tt.png": the 10 x 10 grid of 55-unit slots with a 10-unit margin."""
    w, h = TENTEN_BOARD
    img = _frame(w, h, 20)
    margin = (w - 550) / 2
    for r in range(10):
        for c in range(10):
            _well(img, margin + 27.5 + 55 * c, margin + 27.5 + 55 * r, 51, 7)
    return img


def _strip(w, h, colour, variant, text=None):
    img = D.new(w, h)
    m = D.rrect_mask(w, h, (1, 1, w - 1, h - 1), 6)
    img = D.glossy_body(w, h, m, colour, edge=2, gloss_strength=120)
    # diagonal light stripes, offset per variant so that consecutive rows differ
    stripes = D.mask(w, h, lambda d, s: [d.polygon([((x + variant * 9) * s, h * s), ((x + variant * 9 + 14) * s, h * s),
                                                     ((x + variant * 9 + 14 + h) * s, 0), ((x + variant * 9 + h) * s, 0)], fill=255)
                                         for x in range(-h - 60, w + 60, 40)])
    D.fill(img, (255, 255, 255, 34), ImageChops.multiply(stripes, D.inset_mask(m, 2)))
    return img


def end_strips():
    """Game-over strips "end_no_%d" (dark red shades) and level-clear strips "end_ok_%d" (golds)."""
    no = [P.mix(P.RED, P.GREY, 0.35 + 0.1 * k) for k in range(5)]
    ok = [P.mix(P.GOLD, P.ORANGE, 0.15 * k) for k in range(5)]
    w, h = STRIP
    hw, hh = HEX_STRIP
    return ({k + 1: _strip(w, h, no[k], k) for k in range(5)},
            {k + 1: _strip(w, h, ok[k], k) for k in range(5)},
            {k + 1: _strip(hw, hh, no[k], k) for k in range(5)})


def digit_atlas(glyph_w, glyph_h, colour_top, colour_bottom, stroke_colour, size):
    """Ten glyphs "0".."9" in a row, each centred in its cell."""
    img = D.new(glyph_w * 10, glyph_h)
    f = fonts.face(fonts.LATIN_BOLD, size)
    for d in range(10):
        t = D.text_image(str(d), f, stroke=max(2, size // 12), stroke_colour=stroke_colour,
                         gradient=(colour_top, colour_bottom), pad=4)
        t = _fit(t, glyph_w, glyph_h)
        cellimg = D.new(glyph_w, glyph_h)
        D.paste_centre(cellimg, t, glyph_w / 2, glyph_h / 2)
        img.paste(cellimg, (d * glyph_w, 0))
    return img


def _fit(img, w, h):
    bb = img.getchannel("A").getbbox()
    if bb:
        img = img.crop(bb)
    k = min(1.0, w / img.width, h / img.height)
    if k < 1.0:
        img = img.resize((max(1, int(img.width * k)), max(1, int(img.height * k))), Image.LANCZOS)
    return img


def level_digits():
    w, h = LEVEL_DIGIT
    return digit_atlas(w, h, P.GOLD_LIGHT, P.ORANGE, P.INK, 54)


def select_digits():
    w, h = SELECT_DIGIT
    return digit_atlas(w, h, P.WHITE, P.SOFT, P.INK, 36)


def level_text():
    img = D.new(168, 60)
    D.caption(img, "LEVEL", "en", (0, 4, 168, 58), gradient=(P.GOLD_LIGHT, P.ORANGE), start=48, stroke=4)
    return img


def combo_sheet():
    """"combo_all.png": picture k (0-based) shows combo k + 1; ten to a row."""
    tw, th = COMBO
    rows = 3
    img = D.new(tw * 10, th * rows)
    for k in range(10 * rows):
        n = k + 1
        tile = D.new(tw, th)
        burst = D.polygon_mask(tw, th, D.star_points(tw / 2, th / 2 + 4, 60, 42, n=12))
        tile.alpha_composite(D.glossy_body(tw, th, burst, P.mix(P.RED, P.ORANGE, min(1.0, k / 20)), edge=2,
                                           gloss_strength=90))
        D.caption(tile, "COMBO", "en", (8, 10, 152, 44), gradient=(P.WHITE, P.GOLD_LIGHT), start=30, stroke=3)
        D.caption(tile, "x%d" % n, "en", (20, 40, 140, 112), gradient=(P.GOLD_LIGHT, P.ORANGE), start=60, stroke=4)
        img.paste(tile, ((k % 10) * tw, (k // 10) * th))
    return img
