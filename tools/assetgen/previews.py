"""Mock-ups of the screens built from the generated files at the positions the screens use, for
reviewing the art in place (written beside the contact sheet, not part of the tree)."""
import io
import os

from PIL import Image, ImageDraw

from . import fonts

W, H = 640, 960


class Screen:
    def __init__(self, files, lang="en"):
        self.files = files
        self.lang = lang
        self.img = Image.new("RGBA", (W, H), (0, 0, 0, 255))

    def load(self, rel):
        return Image.open(io.BytesIO(self.files[rel])).convert("RGBA")

    def put(self, rel, x, y, ax=0.5, ay=0.5, scale=1.0, crop=None, parent=(0, 0)):
        """Draw `rel` with its anchor (ax, ay) at design point (x, y) (y up) of a parent whose
        bottom-left corner is at `parent`."""
        im = self.load(rel)
        if crop:
            cx, cy, cw, ch = crop
            im = im.crop((cx, cy, cx + cw, cy + ch))
        if scale != 1.0:
            im = im.resize((max(1, int(im.width * scale)), max(1, int(im.height * scale))), Image.LANCZOS)
        left = parent[0] + x - im.width * ax
        top = H - (parent[1] + y + im.height * (1 - ay))
        layer = Image.new("RGBA", (W, H))
        layer.paste(im, (int(round(left)), int(round(top))))
        self.img.alpha_composite(layer)
        return im

    def text(self, s, x, y, size=32, colour=(255, 211, 8), parent=(0, 0)):
        f = fonts.face(fonts.DIGITAL, size)
        d = ImageDraw.Draw(self.img)
        bb = d.textbbox((0, 0), s, font=f)
        d.text((parent[0] + x - (bb[2] - bb[0]) / 2, H - (parent[1] + y) - (bb[3] - bb[1]) / 2 - bb[1]), s, font=f,
               fill=colour)

    def controls(self):
        """The four play controls, right edges at the quarters, bottoms at 100."""
        for i, key in enumerate(("left", "right", "rotate", "fall")):
            im = self.load("Images/game_bt_%s-hd.png" % key)
            self.put("Images/game_bt_%s-hd.png" % key, 160 * (i + 1), 100 + im.height / 2, 1, 0.5)

    def with_banner(self):
        """The screen with the bottom banner across the window's bottom edge."""
        self.put("Images/banner.png", 320, 0, 0.5, 0)
        return self.img

    def loc(self, key):
        stem, ext = key.rsplit(".", 1)
        return "Images/%s_%s-hd.%s" % (stem, self.lang, ext)


def menu(files, lang):
    s = Screen(files, lang)
    s.put("Images/home-hd.jpg", 320, 480)
    for key, x, y in (("bt_action.png", 196, 606), ("bt_hexa.png", 444, 606), ("bt_burster.png", 196, 416),
                      ("bt_1010.png", 444, 416), ("bt_classic.png", 320, 510), ("bt_option.png", 130, 190),
                      ("bt_more.png", 320, 260), ("bt_ranking.png", 320, 190), ("bt_achieve.png", 320, 120),
                      ("bt_help.png", 510, 190)):
        s.put(s.loc(key), x, y)
    s.put(s.loc("game_all.png"), 640, 960, 1, 1)
    return s.with_banner()


def options(files, lang):
    s = Screen(files, lang)
    s.put("Images/option_bg-hd.jpg", 320, 480)
    for d in range(1, 5):
        s.put(s.loc("option_%d_%s.png" % (d, "on" if d % 2 else "off")), 320, 2 * (440 - 80 * d))
    s.put(s.loc("bt_done.png"), 320, 110)
    return s.with_banner()


def classic(files, lang, action=False):
    s = Screen(files, lang)
    s.put("Images/game_bg_%s-hd.jpg" % ("action" if action else "classic"), 320, 480)
    box = (182, 226)
    s.put("Images/game_bg_box-hd.png", 2, 4, 0, 0, parent=box)
    import random
    rng = random.Random(5)
    for r in range(6):
        for c in range(10):
            if rng.random() < 0.7 - r * 0.1:
                t = rng.randrange(10)
                s.put("Images/game_box_all-hd.png", 38 * c + 44, 38 * r + 48, crop=(36 * t, 0, 36, 36), parent=box)
    for (c, r) in ((3, 16), (4, 16), (5, 17)):
        s.put("Images/game_box_all-hd.png", 38 * c + 44, 38 * r + 48, crop=(36 * 6, 0, 36, 36), parent=box)
    s.put("Images/game_box_next-hd.png", 98, 786, crop=(120 * 2, 0, 120, 120))
    s.put("Images/game_box_next-hd.png", 98, 684, crop=(120 * 5, 0, 120, 120), scale=0.5)
    s.put("Images/hold_off-hd.png", 100, 554)
    s.put("Images/game_box_next-hd.png", 98, 554, crop=(120 * 3, 0, 120, 120), scale=0.8)
    s.put("Images/game_bt_pause-hd.png", 96, 900)
    if action:
        s.text("7", 100, 446)
        s.put("Images/game_game_action_bar-hd.png", 100, 344)
        s.text("1 : 25", 100, 256, 22)
    else:
        s.text("3", 100, 426)
        s.text("1234", 100, 346)
        s.text("5", 100, 266)
    s.controls()
    s.put("Images/combo_all-hd.png", 214, 500, crop=(160 * 2, 0, 160, 120), parent=box)
    return s.with_banner()


def panel_screen(files, lang, background, x, buttons):
    """A full-frame panel with a column of localized buttons at x: [(key, y), ...]."""
    s = Screen(files, lang)
    s.put(background, 320, 480)
    for key, y in buttons:
        s.put(s.loc(key), x, y)
    return s


def pause(files, lang):
    return panel_screen(files, lang, "Images/game_pause-hd.jpg", 320, (
        ("game_pause_resume.png", 540), ("game_pause_newgame.png", 420), ("game_pause_quit.png", 300))).img


def result_classic(files, lang):
    s = panel_screen(files, lang, "Images/game_result_classic-hd.jpg", 332, (
        ("game_result_ranking.png", 420), ("game_result_retry.png", 300), ("game_result_home.png", 210)))
    s.text("12", 240, 656, 50)
    s.text("83", 420, 656, 50)
    s.text("23456", 400, 536, 44)
    s.text("Best Score", 230, 552, 22)
    s.text("20000", 230, 524, 26)
    return s.img


def result_action(files, lang):
    s = panel_screen(files, lang, "Images/game_result_action-hd.jpg", 332, (
        ("game_result_next.png", 390), ("game_result_retry.png", 300), ("game_pause_quit.png", 210)))
    for i, x in enumerate((254, 322, 390)):
        s.put("Images/game_result_action_star1-hd.png", x, 686)
        if i < 2:
            s.put("Images/game_result_action_star-hd.png", x, 686)
    s.put("Images/game_result_action_great-hd.png", 320, 616)
    s.text("1 : 05", 412, 500, 48)
    s.text("Best Time", 220, 475, 22)
    s.text("1 : 02", 220, 450, 22)
    return s.img


def select(files, lang):
    s = Screen(files, lang)
    s.put("Images/list_action_bg-hd.jpg", 320, 480)
    for j in range(20):
        n, col, row = j + 1, j % 4, j // 4
        x, y = 152 * col + 92, 740 - 124 * row
        s.put("Images/list_action_box3-hd.png", x, y)
        grade = [3, 2, 3, 1, 2, 3, 0][j] if j < 7 else 0
        if j < 6:
            s.put("Images/list_action_box2-hd.png", 60, 60, parent=(x - 60, y - 60))
        if j == 6:
            s.put("Images/list_action_box1-hd.png", 60, 60, parent=(x - 60, y - 60))
        digits = str(n)
        dx = {1: 84, 2: 60, 3: 36}[len(digits)]
        for k, ch in enumerate(digits):
            s.put("Images/list_action_all-hd.png", dx + 24 * k, 70, 0, 0.5, crop=(24 * int(ch), 0, 24, 40), parent=(x - 60, y - 60))
        s.put("Images/list_action_star_%d-hd.png" % grade, 60, 34, parent=(x - 60, y - 60))
    s.put(s.loc("game_result_home.png"), 320, 140)
    s.put("Images/list_action_next1-hd.png", 100, 140)
    s.put("Images/list_action_next2-hd.png", 540, 140)
    return s.with_banner()


def hexa(files, lang):
    s = Screen(files, lang)
    s.put("Images/game_bg_hexa-hd.jpg", 320, 480)
    box_im = s.load("Images/game_bg_hexa_box-hd.png")
    box = (640 - box_im.width - 25, 960 - box_im.height)
    s.put("Images/game_bg_hexa_box-hd.png", 0, 0, 0, 0, parent=box)
    import random
    rng = random.Random(8)
    for c in range(7):
        for r in range(rng.randrange(0, 6)):
            s.put("Images/hex_block_%d-hd.png" % rng.randrange(1, 8), 60 + 52 * c, 57 + 52 * r, parent=box)
    for i in range(3):
        s.put("Images/hex_block_%d-hd.png" % (i + 2), 60 + 52 * 3, 57 + 52 * (10 + i), parent=box)
        s.put("Images/hex_block_%d-hd.png" % (i + 4), 85, 510 + 52 * i)
        s.put("Images/hex_block_%d-hd.png" % (i + 1), 85, 347 + 39 * i, scale=0.75)
    s.put("Images/game_bt_pause-hd.png", 96, 900)
    s.text("4", 84, 816)
    s.text("5678", 84, 730)
    s.controls()
    return s.with_banner()


def brick(files, lang):
    s = Screen(files, lang)
    s.put("Images/game_bg_buster-hd.jpg", 320, 480)
    box_im = s.put("Images/game_bg_bric_box-hd.png", 320, 480)
    bw, bh = box_im.size
    box = (320 - bw / 2, 480 - bh / 2)
    strip = s.load("Images/game_bt_controll-hd.png")
    s.put("Images/game_bt_controll-hd.png", 320, 480 - (bh / 2 + strip.height / 2 - 25))
    for r in range(12):
        for c in range(10):
            if (r + c) % 5 != 0:
                t = 9 if r == 6 else (10 if r == 8 and c % 3 == 0 else (r % 8) + 1)
                im = s.load("Images/game_block_1-hd.png")
                s.put("Images/game_block_%d-hd.png" % t, 320 + (c - 5) * im.width + im.width * 0.5 + 3,
                      bh - 53 - r * im.height, parent=box)
    s.put("Images/game_bar_1-hd.png", bw / 2, 65, parent=box)
    s.put("Images/game_ball_1-hd.png", bw / 2 + 40, 200, parent=box)
    s.put("Images/game_item_5-hd.png", bw / 2 - 120, 260, parent=box)
    s.text("12340", 110, 895, 35)
    s.text("7", 285, 895, 35)
    life = s.load("Images/game_life-hd.png")
    for n in range(4):
        s.put("Images/game_life-hd.png", 350 + (life.width + 10) * n + life.width / 2, 900)
    p = s.load("Images/game_bt_pause-hd.png")
    s.put("Images/game_bt_pause-hd.png", 640 - p.width / 2 + 6, 900)
    return s.with_banner()


def tenten(files, lang):
    s = Screen(files, lang)
    off = 35
    s.put("1010/1010_bg-hd.jpg", 320, 480)
    s.put("1010/1010_tt-hd.png", 320, 480 + off)
    s.put("Images/game_bt_pause-hd.png", 575, 925)
    s.put("1010/txt_best-hd.png", 160, 900)
    s.put("1010/score_bg-hd.png", 160, 850)
    s.put("1010/txt_score-hd.png", 480, 900)
    s.put("1010/score_bg-hd.png", 480, 850)
    s.text("250", 160, 850, 35, (255, 255, 0))
    s.text("120", 480, 850, 35, (255, 255, 0))
    for c in range(10):
        for r in range(3):
            if (c + r) % 4:
                s.put("1010/block_%02d-hd.png" % ((c + r) % 8 + 1), 72.5 + 55 * c, 232.5 + off + 55 * r)
    for i, (k, cells) in enumerate(((3, [(-1, 0), (0, 0), (1, 0)]), (5, [(-0.5, 0.5), (-0.5, -0.5), (0.5, -0.5)]),
                                    (19, [(-1, 1), (0, 0), (1, -1)]))):
        x = (i - 1) * 640 // 3 + 320
        for dx, dy in cells:
            s.put("1010/block_%02d-hd.png" % (i + 2), x + dx * 55 * 0.75, 100 + off + dy * 55 * 0.75, scale=0.75)
    return s.with_banner()


def help_screen(files, lang):
    s = Screen(files, lang)
    s.put(s.loc("help.jpg"), 320, 480)
    s.put("Images/help_bt_home-hd.png", 640, 960, 1, 1)
    return s.with_banner()


def intro(files, lang):
    s = Screen(files, lang)
    s.put("CI/bg-hd.jpg", 320, 480)
    t = s.load("CI/title-hd.png")
    s.put("CI/title-hd.png", 320, 480 - t.height / 2 - 20)
    s.put("CI/lantern_bg-hd.png", 320, 480 + 276 / 2 + 20)
    s.put("CI/ani_ci-hd.png", 320, 480 + 276 / 2 + 20, crop=(274 * 4, 276, 274, 276))
    return s.img


SCREENS = [("menu", menu), ("options", options), ("help", help_screen), ("classic", classic),
           ("action", lambda f, l: classic(f, l, True)), ("pause", pause), ("result_classic", result_classic),
           ("result_action", result_action), ("select", select), ("hexa", hexa), ("brick", brick),
           ("1010", tenten), ("intro", intro)]


def write(files, folder):
    os.makedirs(folder, exist_ok=True)
    for name, make in SCREENS:
        for lang in ("en", "kr"):
            make(files, lang).convert("RGB").save(os.path.join(folder, "%s_%s.png" % (name, lang)))
