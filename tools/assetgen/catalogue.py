"""Every image of the game under the name the screens load it by.

Names given to `image` are the screens' own names ("bt_help.png"); the image-name rule turns
them into the file written ("Images/bt_help-hd.png"). Names given to `literal` are written as
they stand ("Images/banner.png"). Localized images are written once per language under the file
name the strings files map their key to ("bt_help_en.png", "bt_help_kr.png") and once under the
key itself (the English picture), which is what a lookup without a strings file loads.
"""
from . import draw as D
from . import images_blocks as B
from . import images_brick as K
from . import images_screens as S
from . import images_ui as U
from . import palette as P
from .output import hd
from .texts import LANGS, caption

# Folders whose art is also mirrored under "Images/": the pieces of 1010 are looked up as
# "Images/" + "1010/block_%02d.png", while the intro and the 1010 screen name their folders at the
# asset root.
MIRRORED = ("CI/", "1010/")


class Catalogue:
    def __init__(self, tree):
        self.tree = tree

    def image(self, name, img, folder="Images/"):
        self.tree.write_image(hd(folder + name), img)
        if folder == "" and name.startswith(MIRRORED):
            self.tree.write_image(hd("Images/" + name), img, contact=False)

    def literal(self, path, img):
        self.tree.write_image(path, img)

    def localized(self, name, maker):
        """`maker(lang)` draws the picture for one language."""
        stem, ext = name.rsplit(".", 1)
        for lang in LANGS:
            img = maker(lang)
            self.image("%s_%s.%s" % (stem, lang, ext), img)
            if lang == "en":
                self.tree.write_image(hd("Images/" + name), img, contact=False)

    def localized_pair(self, stem, maker):
        """A button's normal and pressed pictures: `maker(lang, pressed)`."""
        self.localized(stem + ".png", lambda lang: maker(lang, False))
        self.localized(stem + "_on.png", lambda lang: maker(lang, True))


def groups():
    return [_menu, _options_help, _controls, _select, _falling, _results, _hexa, _brick, _tenten, _intro, _particles]


def build_group(index, root):
    """Run one group in a recording tree (used by worker processes)."""
    from .output import Tree
    t = Tree(root, store=False)
    groups()[index](Catalogue(t))
    return t.files, t.sheet


def build(tree, jobs=1):
    if jobs <= 1:
        for g in groups():
            g(Catalogue(tree))
        return
    import multiprocessing
    ctx = multiprocessing.get_context("fork")
    with ctx.Pool(jobs) as pool:
        results = pool.starmap(build_group, [(i, tree.root) for i in range(len(groups()))])
    for files, sheet in results:
        tree.absorb(files, sheet)


def _menu(c):
    c.image("home.jpg", S.menu_home())
    c.image("home_side.jpg", S.side(21))
    c.localized("game_all.png", U.title_logo)
    for key, colour, corner, art in U.MODES:
        c.localized_pair(key, lambda lang, pressed, key=key, colour=colour, corner=corner, art=art:
                         U.mode_button(key, colour, corner, art, lang, pressed))
    c.localized_pair("bt_classic", U.classic_button)
    for key, colour in (("bt_more", P.GREEN), ("bt_ranking", P.BLUE), ("bt_achieve", P.PURPLE)):
        c.localized_pair(key, lambda lang, pressed, key=key, colour=colour:
                         U.pill(240, 58, colour, caption(key, lang), lang, pressed))
    from . import icons as I
    from . import fonts
    c.localized_pair("bt_option", lambda lang, pressed: U.round_icon_button(
        120, P.ORANGE, lambda w, h, cx, cy, d: I.gear(w, h, cx, cy, d * 0.3), pressed,
        None))
    c.localized_pair("bt_help", lambda lang, pressed: U.round_icon_button(
        120, P.TEAL, lambda w, h, cx, cy, d: I.question(w, h, cx, cy, d, fonts.face(fonts.LATIN_BOLD, 62)), pressed,
        None))
    c.literal("Images/banner.png", U.bottom_banner())
    c.localized("save_failed.png", U.notice)
    c.localized("save_failed_locked.png", lambda lang: U.notice(lang, "save_failed", "save_failed_locked_sub"))
    c.localized("save_failed_error.png", lambda lang: U.notice(lang, "save_failed", "save_failed_error_sub"))
    c.localized("read_failed.png", lambda lang: U.notice(lang, "read_failed", "read_failed_sub"))
    c.literal("Images/bt_close.png", U.close_button())


def _options_help(c):
    c.image("option_bg.jpg", S.plain(22, emblem=S.emblem_gear))
    c.image("option_bg_side.jpg", S.side(22))
    for n in range(1, 5):
        c.localized("option_%d_off.png" % n, lambda lang, n=n: U.option_switch(n, lang, False))
        c.localized("option_%d_on.png" % n, lambda lang, n=n: U.option_switch(n, lang, True))
    c.localized_pair("bt_done", lambda lang, pressed: U.pill(240, 60, P.GREEN, caption("bt_done", lang), lang, pressed))
    c.image("option_name.png", U.pill(520, 76, P.darken(P.BLUE, 0.25), "", "en", False))
    c.image("option_name_on.png", U.pill(520, 76, P.darken(P.BLUE, 0.25), "", "en", True))
    c.localized("help.jpg", S.help_picture)
    c.localized("help_page.jpg", S.help_page)
    for lang in LANGS:
        c.image("help_%s_side.jpg" % lang, S.side(41))
    c.image("side_shadow.png", S.side_shadow())
    # the in-game panels whose texts the game writes (dialogs, rankings): plain art, no captions
    c.image("popup_bg.png", S.popup_panel(560, 440))
    c.image("board_bg.png", S.popup_panel(600, 800))
    for key, colour in (("popup_bt", P.BLUE), ("popup_bt_main", P.GREEN), ("board_tab", P.PURPLE)):
        size = (108, 52) if key == "board_tab" else (240, 66)
        c.image(key + ".png", U.pill(size[0], size[1], colour, "", "en", False))
        c.image(key + "_on.png", U.pill(size[0], size[1], colour, "", "en", True))
    c.image("help_bt_home.png", U.home_corner(False))
    c.image("help_bt_home_on.png", U.home_corner(True))


def _panel(w, h):
    """A free-standing panel in the look of the pause and help panels."""
    img = D.new(w, h)
    S.panel(img, (8, 6, w - 8, h - 14), 28)
    return img


def _controls(c):
    """The options' controls page: its two captioned buttons, and plain art the game writes the
    names and values on (a panel, key slots, steps, a slider)."""
    c.localized_pair("bt_controls", lambda lang, pressed: U.pill(240, 60, P.BLUE, caption("bt_controls", lang), lang, pressed))
    c.localized_pair("bt_defaults", lambda lang, pressed: U.pill(240, 60, P.ORANGE, caption("bt_defaults", lang), lang, pressed))
    c.image("controls_page.png", _panel(620, 500))
    c.image("controls_tab_mark.png", U.pill(152, 58, P.GOLD, "", "en", False))
    for name, (w, h), colour in (("controls_slot", (150, 42), P.BLUE), ("controls_step", (52, 46), P.TEAL),
                                 ("controls_tab", (140, 46), P.PURPLE)):
        c.image(name + ".png", U.pill(w, h, colour, "", "en", False))
        c.image(name + "_on.png", U.pill(w, h, colour, "", "en", True))
    c.image("controls_track.png", U.pill(150, 16, P.darken(P.INK, 0.2), "", "en", True))
    c.image("controls_knob.png", U.pill(28, 28, P.GOLD, "", "en", False))
    # the options' volume rows (with the steps and the knob above)
    c.image("option_volume_track.png", U.pill(300, 16, P.darken(P.INK, 0.2), "", "en", True))


def _select(c):
    # No emblem: the screens write their title and page there.
    c.image("list_action_bg.jpg", S.plain(23))
    c.image("list_brick_bg.jpg", S.plain(24))
    c.image("list_action_bg_side.jpg", S.side(23))
    c.image("list_brick_bg_side.jpg", S.side(24))
    for k in (1, 2, 3):
        c.image("list_action_box%d.png" % k, U.stage_box(k))
    c.image("list_action_all.png", B.select_digits())
    for g in range(4):
        c.image("list_action_star_%d.png" % g, U.star_row(100, 32, 30, g, 31))
    c.image("list_action_next1.png", U.page_arrow("left"))
    c.image("list_action_next2.png", U.page_arrow("right"))


def _falling(c):
    c.image("game_bg_classic.jpg", S.game_classic(False))
    c.image("game_bg_action.jpg", S.game_classic(True))
    c.image("game_bg_classic_side.jpg", S.side(11))
    c.image("game_bg_action_side.jpg", S.side(12))
    c.image("game_bg_box.png", B.classic_board())
    c.image("game_box_all.png", B.box_all())
    c.image("game_box_next.png", B.box_next())
    c.image("combo_all.png", B.combo_sheet())
    c.image("level_txt.png", B.level_text())
    c.image("level_num_all.png", B.level_digits())
    c.image("hold_off.png", U.hold_frame())
    c.image("game_game_action_bar.png", U.time_bar())
    for kind in ("left", "right", "rotate", "fall"):
        c.image("game_bt_%s.png" % kind, U.control_button(kind, False))
        c.image("game_bt_%s_on.png" % kind, U.control_button(kind, True))
    c.image("game_bt_pause.png", U.pause_button(False))
    c.image("game_bt_pause_on.png", U.pause_button(True))
    c.image("game_ready.png", U.word("READY", 360, 120, P.WHITE, P.SOFT, plate=P.BLUE))
    c.image("game_go.png", U.word("GO!", 300, 130, P.GOLD_LIGHT, P.ORANGE, plate=P.GREEN))
    c.image("game_failed.png", U.word("GAME OVER", 400, 140, P.WHITE, (255, 190, 190), plate=P.RED))
    c.image("game_cleared.png", U.word("STAGE CLEAR", 400, 140, P.GOLD_LIGHT, P.ORANGE, plate=P.TEAL))
    c.image("game_levelup.png", U.word("LEVEL UP!", 400, 140, P.GOLD_LIGHT, P.ORANGE, plate=P.PURPLE))
    no, ok, hexa_no = B.end_strips()
    for k in range(1, 6):
        c.image("end_no_%d.png" % k, no[k])
        c.image("end_ok_%d.png" % k, ok[k])
        c.image("hexa_end_no_%d.png" % k, hexa_no[k])


def _results(c):
    c.image("game_pause.jpg", S.pause_panel())
    c.image("game_result_classic.jpg", S.result_classic(False))
    c.image("game_result_hexa.jpg", S.result_classic(True))
    c.image("game_result_action.jpg", S.result_action())
    c.image("game_result_brick.png", S.result_brick())
    for key, colour in (("game_pause_resume", P.GREEN), ("game_pause_newgame", P.BLUE), ("game_pause_quit", P.RED)):
        c.localized_pair(key, lambda lang, pressed, key=key, colour=colour:
                         U.pill(320, 74, colour, caption(key, lang), lang, pressed, start=38))
    for key, colour in (("game_result_ranking", P.BLUE), ("game_result_retry", P.GREEN),
                        ("game_result_home", P.ORANGE), ("game_result_achievement", P.PURPLE),
                        ("game_result_next", P.TEAL), ("game_result_quit", P.RED)):
        c.localized_pair(key, lambda lang, pressed, key=key, colour=colour:
                         U.pill(300, 72, colour, caption(key, lang), lang, pressed, start=34))
    c.image("game_result_action_star.png", U.star(64, True))
    c.image("game_result_action_star1.png", U.star(64, False))
    for g in range(4):
        c.image("game_result_action_star_%d.png" % g, U.star_row(240, 76, 70, g, 78))
    c.image("game_result_action_oops.png", U.word("OOPS!", 320, 70, (220, 224, 240), P.GREY))
    c.image("game_result_action_good.png", U.word("GOOD", 320, 70, (200, 255, 190), P.GREEN))
    c.image("game_result_action_great.png", U.word("GREAT!", 320, 70, (200, 230, 255), P.BLUE))
    c.image("game_result_action_perfect.png", U.word("PERFECT!", 320, 70, P.GOLD_LIGHT, P.ORANGE))
    c.image("result_new_best.png", U.word("NEW BEST!", 200, 48, P.WHITE, P.GOLD_LIGHT, plate=P.RED))
    c.image("popup_result_clear.png", U.word("CLEAR!", 400, 90, P.GOLD_LIGHT, P.ORANGE))
    c.image("popup_result_fail.png", U.word("FAILED", 400, 90, P.WHITE, (255, 170, 170)))


def _hexa(c):
    c.image("game_bg_hexa.jpg", S.game_hexa())
    c.image("game_bg_hexa_side.jpg", S.side(13, motif="hex"))
    c.image("game_bg_hexa_box.png", B.hex_board())
    for n, img in B.hex_blocks().items():
        c.image("hex_block_%d.png" % n, img)


def _brick(c):
    c.image("game_bg_buster.jpg", S.game_buster())
    c.image("game_bg_buster_side.jpg", S.side(14))
    c.image("game_bg_bric_box.png", K.play_box())
    c.image("game_bt_controll.png", K.control_strip())
    for name, img in K.bricks().items():
        c.image(name + ".png", img)
    for f, img in K.explosions().items():
        c.image("explosion_block%d.png" % f, img)
    for t, img in K.paddles().items():
        c.image("game_bar_%d.png" % t, img)
    for n, img in K.balls().items():
        c.image("game_ball_%d.png" % n, img)
    for t, img in K.items().items():
        c.image("game_item_%d.png" % t, img)
    c.image("game_item_bullet.png", K.bullet())
    c.image("game_life.png", U.life_icon())


def _tenten(c):
    c.image("1010/1010_bg.jpg", S.tenten_bg(), folder="")
    c.image("1010/1010_bg_side.jpg", S.side(31, top=(40, 46, 98), bottom=(14, 12, 40)), folder="")
    c.image("1010/1010_tt.png", B.tenten_board(), folder="")
    for n, img in B.tenten_blocks().items():
        c.image("1010/block_%02d.png" % n, img, folder="")
    c.image("1010/result_bg.png", S.tenten_result(), folder="")
    c.image("1010/score_bg.png", S.tenten_score_bg(), folder="")
    c.image("1010/txt_best.png", S.tenten_caption("BEST"), folder="")
    c.image("1010/txt_score.png", S.tenten_caption("SCORE"), folder="")
    c.image("1010/cursor_fit.png", B.tenten_cursor(True), folder="")
    c.image("1010/cursor_miss.png", B.tenten_cursor(False), folder="")


def _intro(c):
    c.image("CI/bg.jpg", S.intro_bg(), folder="")
    c.image("CI/title.png", S.intro_title(), folder="")
    c.image("CI/ani_ci.png", S.intro_sheet(), folder="")
    c.image("CI/lantern_bg.png", S.intro_lantern_bg(), folder="")


def _particles(c):
    from . import particles
    for name, img in particles.textures().items():
        c.literal("Images/" + name, img)
    c.image("game_light.png", particles.light(False))
    c.image("game_light_1.png", particles.light(True))
