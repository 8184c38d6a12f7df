"""Full-screen backgrounds (640 x 960), the pause and result panels, the help picture and the
intro's art. Panels are drawn where the screens put their labels and buttons."""
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from . import draw as D
from . import fonts
from . import icons as I
from . import palette as P
from .texts import HELP

W, H = 640, 960
SIDE_DIM = 115  # the band art's brightness, out of 255; the game tints edge strips the same


def backdrop(seed, top=P.BG_TOP, bottom=P.BG_BOTTOM, motif="squares", glow_at=(320, 300), glow=True,
             inside=False):
    """The common screen background: a vertical gradient, a soft glow and faint floating shapes
    (with `inside`, every shape clear of the left and right edges)."""
    img = D.vgradient(W, H, top, bottom)
    if glow:
        small = D.radial(64, 96, (glow_at[0] / 10, glow_at[1] / 10), 40, P.rgba(P.BG_GLOW, 90),
                         P.rgba(P.BG_GLOW, 0))
        img.alpha_composite(small.resize((W, H), Image.BICUBIC))
    rng = random.Random(seed)
    shapes = D.new(W, H)
    for _ in range(26):
        s = rng.uniform(18, 70)
        x, y = rng.uniform(-20, W + 20), rng.uniform(-20, H + 20)
        if inside:
            x = min(max(x, s / 2 + 4), W - s / 2 - 4)
        a = rng.randint(14, 34)
        if motif == "hex":
            m = D.polygon_mask(W, H, D.hexagon_points(x, y, s / 2, s / 2 * 0.9))
        else:
            m = D.rrect_mask(W, H, (x - s / 2, y - s / 2, x + s / 2, y + s / 2), s / 6)
        ring = ImageChops.subtract(m, D.inset_mask(m, 2))
        D.fill(shapes, (255, 255, 255, a), ring)
        D.fill(shapes, (255, 255, 255, a // 3), m)
    img.alpha_composite(shapes.filter(ImageFilter.GaussianBlur(0.6)))
    return img


def side(seed, top=P.BG_TOP, bottom=P.BG_BOTTOM, motif="squares"):
    """The art beside a screen's frame on a wide window: its background's gradient and shapes
    without the glow, panels or captions, dimmed to 115/255 so that the frame stands out (drawn
    as it is, the bands cost the renderer a copy). Copies are laid side by side, every other one
    mirrored, so no shape may cross a left or right edge."""
    img = backdrop(seed + 500, top, bottom, motif, glow=False, inside=True).convert("RGB")
    return img.point(lambda v: (v * SIDE_DIM + 127) // 255)


def side_shadow(w=24, h=8):
    """The shadow the frame casts on the band art beside it: black, darkest at its left edge (the
    frame's), gone at its right; drawn stretched to the window's height, mirrored on the left."""
    img = D.new(w, h)
    for x in range(w):
        t = 1 - (x + 0.5) / w
        a = int(round(150 * t * t))
        for yy in range(h):
            img.putpixel((x, yy), (0, 0, 0, a))
    return img


def panel(img, box, radius=24, colour_top=P.PANEL_TOP, colour_bottom=P.PANEL_BOTTOM, edge=P.PANEL_EDGE, alpha=235):
    x0, y0, x1, y1 = box
    m = D.rrect_mask(W, H, box, radius) if img.size == (W, H) else D.rrect_mask(img.width, img.height, box, radius)
    w, h = img.size
    img.alpha_composite(D.shadow(m, (0, 6), 8, 160))
    D.fill(img, P.rgba(edge, alpha), m)
    D.fill(img, D.vgradient(w, h, P.rgba(colour_top, alpha), P.rgba(colour_bottom, alpha)), D.inset_mask(m, 3))
    hl = ImageChops.subtract(D.inset_mask(m, 3), D.inset_mask(m, 5))
    D.fill(img, D.vgradient(w, h, (255, 255, 255, 70), (255, 255, 255, 0)), hl)
    return img


def sunken(img, box, radius=10, rim=P.WELL_EDGE):
    """A dark inset field with a light rim (the place of a number label)."""
    m = D.rrect_mask(img.width, img.height, box, radius)
    D.fill(img, P.rgba(rim), m)
    D.fill(img, D.vgradient(img.width, img.height, (4, 6, 20), (16, 20, 50)), D.inset_mask(m, 2))
    return m


def display(img, cx, cy, w, h, caption=None, cap_size=18):
    """A dark inset display (where a number label sits), with a caption tab above it."""
    box = (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)
    sunken(img, box)
    if caption:
        D.caption(img, caption, "en", (box[0], box[1] - cap_size - 6, box[2], box[1] - 2), colour=P.SOFT,
                  start=cap_size, stroke=2)
    return img


def y(v):
    """Design y (from the bottom) to image y (from the top)."""
    return H - v


def _pause_in_corner(img):
    """A dark socket under the pause button at (96, 900)."""
    m = D.ellipse_mask(W, H, (96 - 42, y(900) - 42, 96 + 42, y(900) + 42))
    D.fill(img, (0, 0, 0, 70), m)


def _preview_panel(img, cx, top, bottom, caption):
    panel(img, (cx - 74, y(top), cx + 74, y(bottom)), 18)
    tab = D.rrect_mask(W, H, (cx - 40, y(top) - 12, cx + 40, y(top) + 10), 10)
    D.fill(img, P.ORANGE, tab)
    D.caption(img, caption, "en", (cx - 38, y(top) - 12, cx + 38, y(top) + 10), start=16, stroke=2,
              stroke_colour=P.darken(P.ORANGE, 0.6))


def game_classic(action=False):
    """Left column: next previews at (98, 786) and (98, 684), hold at (98, 554); Classic labels at
    y 426 (level), 346 (score), 266 (lines); Action: lines at 446, time bar at 344, time at 256."""
    img = backdrop(11 if not action else 12, glow_at=(400, 460))
    _pause_in_corner(img)
    _preview_panel(img, 98, 852, 640, "NEXT")
    _preview_panel(img, 98, 620, 497, "HOLD")
    if not action:
        display(img, 98, y(426), 164, 42, "LEVEL")
        display(img, 98, y(346), 170, 42, "SCORE")
        display(img, 98, y(266), 164, 42, "LINES")
    else:
        display(img, 98, y(446), 164, 42, "LINES")
        frame = D.rrect_mask(W, H, (100 - 30, y(420), 100 + 30, y(268)), 14)
        D.fill(img, P.rgba(P.WELL_EDGE), frame)
        D.fill(img, D.vgradient(W, H, (4, 6, 20), (16, 20, 50)), D.inset_mask(frame, 3))
        clock = I.clock(W, H, 40, y(344), 14)
        D.fill(img, P.SOFT, clock)
        display(img, 98, y(256), 150, 30)
    return img.convert("RGB")


def game_hexa():
    """Level label at (84, 816), score at (84, 730); next piece at (85, 510..614), the one after at
    (85, 347..425) (scale 0.75)."""
    img = backdrop(13, motif="hex", glow_at=(410, 460))
    _pause_in_corner(img)
    display(img, 86, y(816), 150, 42, "LEVEL")
    display(img, 86, y(730), 164, 42, "SCORE")
    _preview_panel(img, 86, 676, 452, "NEXT")
    panel(img, (86 - 52, y(440), 86 + 52, y(320)), 16)
    return img.convert("RGB")


def game_buster():
    """Top bar: score (110, 895) right-aligned in 200, stage (285, 895), lives from x 350, pause at the
    right edge. The play field itself is "game_bg_bric_box.png"."""
    img = backdrop(14, glow_at=(320, 520))
    panel(img, (0, y(958), W, y(852)), 0, alpha=220)
    display(img, 110, y(895), 200, 44)
    D.caption(img, "SCORE", "en", (14, y(940), 120, y(918)), colour=P.SOFT, start=16, stroke=2)
    display(img, 285, y(895), 110, 44)
    D.caption(img, "STAGE", "en", (232, y(940), 338, y(918)), colour=P.SOFT, start=16, stroke=2)
    return img.convert("RGB")


def menu_home():
    img = backdrop(21, glow_at=(320, 450))
    halo = D.radial(64, 64, (32, 32), 30, (255, 220, 120, 70), (255, 220, 120, 0)).resize((360, 360), Image.BICUBIC)
    img.alpha_composite(halo, (320 - 180, y(510) - 180))
    return img.convert("RGB")


def plain(seed, motif="squares", emblem=None):
    img = backdrop(seed, motif=motif)
    if emblem:
        emblem(img)
    return img.convert("RGB")


def emblem_gear(img):
    m = I.gear(W, H, 320, 90, 44)
    D.fill(img, (255, 255, 255, 60), m)


def pause_panel():
    """"game_pause.jpg": a full-screen dim with a panel behind the three buttons (540, 420, 300)."""
    img = D.vgradient(W, H, (10, 12, 34), (4, 5, 16))
    panel(img, (120, y(690), 520, y(230)), 30)
    D.caption(img, "PAUSE", "en", (170, y(680), 470, y(610)), gradient=(P.GOLD_LIGHT, P.ORANGE), start=54, stroke=5)
    return img.convert("RGB")


def _title(img, text, top):
    D.caption(img, text, "en", (90, y(top), 550, y(top - 80)), gradient=(P.GOLD_LIGHT, P.ORANGE), start=60, stroke=5,
              shadow_offset=(0, 4))


def result_classic(hexa=False):
    """Labels: level (240, 656) [Hexa (320, 656)], lines (420, 656), score (400, 536), best caption
    (230, 552), best (230, 524); buttons at x 332, y 420, 300, 210."""
    img = D.vgradient(W, H, (14, 18, 48), (4, 5, 16))
    panel(img, (50, y(880), 590, y(160)), 32)
    _title(img, "RESULT", 860)
    if hexa:
        display(img, 320, y(656), 200, 56, "LEVEL", 20)
    else:
        display(img, 240, y(656), 172, 56, "LEVEL", 20)
        display(img, 420, y(656), 172, 56, "LINES", 20)
    display(img, 320, y(538), 500, 74)
    D.caption(img, "SCORE", "en", (300, y(600), 500, y(578)), colour=P.SOFT, start=18, stroke=2)
    return img.convert("RGB")


def result_action():
    """Stars at y 686 (x 254, 322, 390), grade word at (320, 616), playing time at (412, 500),
    best time at (220, 460); buttons at x 332, y 390, 300, 210."""
    img = D.vgradient(W, H, (14, 18, 48), (4, 5, 16))
    panel(img, (50, y(880), 590, y(160)), 32)
    _title(img, "STAGE RESULT", 860)
    starbed = D.rrect_mask(W, H, (200, y(730), 444, y(642)), 30)
    D.fill(img, (0, 0, 0, 80), starbed)
    display(img, 412, y(500), 230, 60, "TIME", 18)
    display(img, 200, y(462), 190, 70)
    return img.convert("RGB")


def result_brick():
    """"game_result_brick.png": a 640 x 960 panel (transparent around it); the clear or fail word at
    (320, 630), the stars at (320, 550), buttons at (332, 390), (332, 300), (332, 210)."""
    img = D.new(W, H)
    panel(img, (60, y(760), 580, y(160)), 32)
    _title(img, "RESULT", 745)
    starbed = D.rrect_mask(W, H, (180, y(594), 460, y(506)), 30)
    D.fill(img, (0, 0, 0, 80), starbed)
    return img


def tenten_bg():
    img = backdrop(31, top=(40, 46, 98), bottom=(14, 12, 40), glow_at=(320, 520))
    return img.convert("RGB")


def tenten_result():
    """"1010/result_bg.png" (540 x 660): score at y 507, best at y 355, buttons at 250, 175, 100."""
    w, h = 540, 660
    img = D.new(w, h)
    m = D.rrect_mask(w, h, (8, 8, w - 8, h - 12), 34)
    img.alpha_composite(D.shadow(m, (0, 6), 6, 170))
    D.fill(img, P.PANEL_EDGE, m)
    D.fill(img, D.vgradient(w, h, P.PANEL_TOP, P.PANEL_BOTTOM), D.inset_mask(m, 3))
    D.caption(img, "GAME OVER", "en", (60, 24, w - 60, 96), gradient=(P.GOLD_LIGHT, P.ORANGE), start=58, stroke=5)
    for label, yy in (("SCORE", 507), ("BEST", 355)):
        cy = h - yy
        sunken(img, (w / 2 - 150, cy - 30, w / 2 + 150, cy + 30), 14)
        D.caption(img, label, "en", (w / 2 - 100, cy - 62, w / 2 + 100, cy - 34), colour=P.SOFT, start=22, stroke=2)
    return img


def tenten_score_bg():
    w, h = 240, 56
    img = D.new(w, h)
    img.alpha_composite(D.shadow(D.rrect_mask(w, h, (2, 2, w - 2, h - 4), 16), (0, 2), 2, 130))
    sunken(img, (2, 2, w - 2, h - 4), 16, rim=P.PANEL_EDGE)
    return img


def tenten_caption(text):
    img = D.new(120, 36)
    D.caption(img, text, "en", (2, 2, 118, 34), gradient=(P.GOLD_LIGHT, P.ORANGE), start=30, stroke=3)
    return img


# ----------------------------------------------------------------------------- help

def _wrap(text, font, width):
    words = text.split(" ")
    lines, cur = [], ""
    probe = ImageDraw.Draw(Image.new("L", (1, 1)))
    for wd in words:
        trial = (cur + " " + wd).strip()
        if probe.textlength(trial, font=font) <= width or not cur:
            cur = trial
        else:
            lines.append(cur)
            cur = wd
    if cur:
        lines.append(cur)
    return lines


# The help panel ends above the page bar (arrows and "1 / 3" at y 130).
HELP_PANEL_BOTTOM = 180


def help_page(lang):
    """The help screen's other pages: the title and an empty panel the game writes on."""
    img = backdrop(41)
    panel(img, (24, y(840), 616, y(HELP_PANEL_BOTTOM)), 28)
    title = "HOW TO PLAY" if lang == "en" else "게임 방법"
    D.caption(img, title, lang, (40, y(950), 500, y(860)), gradient=(P.GOLD_LIGHT, P.ORANGE), start=56, stroke=5)
    return img.convert("RGB")


def help_picture(lang):
    img = backdrop(41)
    panel(img, (24, y(840), 616, y(HELP_PANEL_BOTTOM)), 28)
    title = "HOW TO PLAY" if lang == "en" else "게임 방법"
    D.caption(img, title, lang, (40, y(950), 500, y(860)), gradient=(P.GOLD_LIGHT, P.ORANGE), start=56, stroke=5)
    colours = [P.BLUE, P.ORANGE, P.PURPLE, P.RED, P.TEAL, P.GREEN, P.BLUE]
    # the largest text size at which every section fits the panel (y 840 down to 96)
    for size in range(24, 14, -1):
        body_f = fonts.face(fonts.KOREAN if lang == "kr" else fonts.LATIN, size)
        wrapped = [_wrap(body, body_f, 548) for _, body in HELP[lang]]
        line_h = int(size * 1.32)
        total = sum(40 + line_h * len(lines) + 12 for lines in wrapped)
        if total <= (840 - HELP_PANEL_BOTTOM) - 24:
            break
    else:
        raise ValueError("the %s help text does not fit its panel even at size 15" % lang)
    ty = y(820)
    for (head, _), lines, col in zip(HELP[lang], wrapped, colours):
        tab = D.rrect_mask(W, H, (44, ty, 44 + 150, ty + 34), 12)
        img.alpha_composite(D.glossy_body(W, H, tab, col, edge=2, gloss_strength=120))
        D.caption(img, head, lang, (48, ty + 2, 190, ty + 32), start=22, stroke=2, stroke_colour=P.darken(col, 0.6))
        d = ImageDraw.Draw(img)
        yy = ty + 40
        for line in lines:
            d.text((48, yy), line, font=body_f, fill=(232, 236, 255, 255))
            yy += line_h
        ty = yy + 12
    return img.convert("RGB")


def popup_panel(w, h):
    """A free-standing panel (dialogs, the rankings) in the look of the pause and help panels."""
    img = D.new(w, h)
    panel(img, (8, 6, w - 8, h - 14), 28)
    return img


# ----------------------------------------------------------------------------- intro

def intro_bg():
    img = D.vgradient(W, H, (30, 20, 40), (6, 4, 12))
    halo = D.radial(64, 64, (32, 32), 30, (255, 190, 90, 60), (255, 190, 90, 0)).resize((700, 700), Image.BICUBIC)
    img.alpha_composite(halo, (320 - 350, y(640) - 350))
    return img.convert("RGB")


def intro_title():
    w, h = 480, 90
    img = D.new(w, h)
    D.caption(img, "LANTERNWORKS", "en", (8, 8, w - 8, h - 8), gradient=(P.GOLD_LIGHT, (240, 160, 60)), start=56,
              stroke=3, stroke_colour=(60, 30, 10))
    return img


def lantern_frame(k, fw=274, fh=276):
    """Frame k (0..9) of the logo animation: a paper lantern whose flame catches and brightens."""
    img = D.new(fw, fh)
    cx, cy = fw / 2, fh / 2 + 8
    t = k / 9
    flame = min(1.0, t * 1.4)
    glow_a = 0.25 + 0.75 * t
    g = D.glow(fw, fh, (255, 190, 80), 0.5, 1.8)
    img.alpha_composite(D.scale_alpha(g, glow_a * 0.85))
    # hanger and caps
    D.fill(img, (90, 60, 40), I.strokes(fw, fh, [[(cx, 8), (cx, cy - 86)]], 4))
    for ty, hh in ((cy - 92, 16), (cy + 76, 16)):
        m = D.rrect_mask(fw, fh, (cx - 40, ty, cx + 40, ty + hh), 5)
        img.alpha_composite(D.glossy_body(fw, fh, m, (120, 70, 40), edge=2))
    body = D.ellipse_mask(fw, fh, (cx - 78, cy - 84, cx + 78, cy + 84))
    paper = P.mix((150, 40, 40), (255, 150, 60), t)
    img.alpha_composite(D.glossy_body(fw, fh, body, paper, edge=3, gloss_strength=90))
    inner = D.radial(fw, fh, (cx, cy + 10), 80, (255, 240, 170, int(220 * flame)), (255, 200, 90, 0))
    D.fill(img, inner, body)
    ribs = D.mask(fw, fh, lambda d, s: [d.arc([(cx - rx) * s, (cy - 84) * s, (cx + rx) * s, (cy + 84) * s], 0, 360,
                                              fill=255, width=2 * s) for rx in (26, 52)])
    D.fill(img, P.rgba(P.darken(paper, 0.35), 150), ImageChops.multiply(ribs, body))
    bands = D.mask(fw, fh, lambda d, s: [d.line([((cx - 80) * s, yy * s), ((cx + 80) * s, yy * s)], fill=255, width=2 * s)
                                         for yy in (cy - 42, cy, cy + 42)])
    D.fill(img, P.rgba(P.darken(paper, 0.35), 120), ImageChops.multiply(bands, body))
    if flame > 0:
        fh2 = 26 * flame + 6
        fm = D.ellipse_mask(fw, fh, (cx - 9, cy + 18 - fh2, cx + 9, cy + 22))
        D.fill(img, (255, 250, 210, int(255 * flame)), fm)
    return img


def intro_sheet():
    fw, fh = 274, 276
    sheet = D.new(fw * 5, fh * 2)
    for k in range(10):
        sheet.paste(lantern_frame(k), (fw * (k % 5), fh * (k // 5)))
    return sheet


def intro_lantern_bg():
    return D.scale_alpha(D.glow(274, 276, (255, 170, 70), 0.5, 1.4), 0.7)
