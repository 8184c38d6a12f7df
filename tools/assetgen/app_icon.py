"""The application icon: four of the game's block cells in a T on the night-blue tile of its
screens, drawn once at 512 pixels and reduced to every size of the desktop's icon theme (the
window shows it too). Small sizes drop the cells' marks, which would only blur."""
from PIL import Image, ImageChops

from . import draw as D
from . import palette as P
from .images_blocks import cell

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
MASTER = 512


def _icon(marks):
    s = MASTER
    img = D.new(s, s)
    tile = D.rrect_mask(s, s, (16, 16, s - 16, s - 16), 96)
    img.alpha_composite(D.shadow(tile, (0, 8), 10, 110))
    D.fill(img, D.vgradient(s, s, P.BG_TOP, P.BG_BOTTOM), tile)
    D.fill(img, D.scale_alpha(D.glow(s, s, P.BG_GLOW, 0.55, 2.2), 0.45), tile)
    # a T of four cells: three across and one below the middle, a little apart
    size, pitch = 120, 128
    left, top = s / 2 - 1.5 * pitch, s / 2 - pitch
    spots = [(0, 0, 0), (1, 0, 2), (2, 0, 5), (1, 1, 3)]
    for col, row, colour in spots:
        c = cell(size, P.BLOCK_COLOURS[colour], P.BLOCK_MARKS[colour] if marks else None, edge=4)
        D.paste_centre(img, c, left + pitch * (col + 0.5), top + pitch * (row + 0.5))
    D.fill(img, P.rgba(P.PANEL_EDGE, 120), ImageChops.subtract(tile, D.inset_mask(tile, 6)))
    return img


def write(tree):
    """"Icon/tessel-<size>.png" for every size (not on the contact sheet: it is no game image)."""
    detailed, plain = _icon(True), _icon(False)
    for n in SIZES:
        source = detailed if n >= 64 else plain
        img = source if n == MASTER else source.resize((n, n), Image.LANCZOS)
        tree.write_image("Icon/tessel-%d.png" % n, img, contact=False)
