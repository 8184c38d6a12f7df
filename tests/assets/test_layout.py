#!/usr/bin/python3
"""The art fits where the screens put it: buttons of one screen do not overlap, boards hold their
cells, ten bricks fit between the walls, sheets cut where the games cut them. Positions are the
screens' own (design units, y up, images centred unless said)."""
import unittest

from PIL import Image

import assetcheck as A


def size(rel):
    with Image.open(A.path(rel)) as im:
        return im.size


def loc(key, lang="en"):
    stem, ext = key.rsplit(".", 1)
    return A.hd("Images/%s_%s.%s" % (stem, lang, ext))


def box(rel, x, y, ax=0.5, ay=0.5, scale=1.0):
    w, h = size(rel)
    w, h = w * scale, h * scale
    return (x - w * ax, y - h * ay, x + w * (1 - ax), y + h * (1 - ay))


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


# (screen, [(image, x, y)]) with localized keys written as "@key"
SCREENS = [
    ("menu, lower buttons", [("@bt_more.png", 320, 260), ("@bt_ranking.png", 320, 190), ("@bt_achieve.png", 320, 120),
                             ("@bt_option.png", 130, 190), ("@bt_help.png", 510, 190)]),
    ("options", [("@option_1_on.png", 320, 720), ("@option_2_on.png", 320, 560), ("@option_3_on.png", 320, 400),
                 ("@option_4_on.png", 320, 240), ("@bt_done.png", 320, 110)]),
    ("pause", [("@game_pause_resume.png", 320, 540), ("@game_pause_newgame.png", 320, 420),
               ("@game_pause_quit.png", 320, 300)]),
    ("classic result", [("@game_result_ranking.png", 332, 420), ("@game_result_retry.png", 332, 300),
                        ("@game_result_home.png", 332, 210)]),
    ("action result", [("@game_result_next.png", 332, 390), ("@game_result_retry.png", 332, 300),
                       ("@game_pause_quit.png", 332, 210)]),
    ("stage select", [("@game_result_home.png", 320, 140), ("Images/list_action_next1-hd.png", 100, 140),
                      ("Images/list_action_next2-hd.png", 540, 140)]),
    # the 1010 result panel's buttons, in the panel's own coordinates (centred horizontally)
    ("1010 result", [("@game_result_ranking.png", 270, 250), ("@game_result_retry.png", 270, 175),
                     ("@game_pause_quit.png", 270, 100)]),
]


class Buttons(unittest.TestCase):
    def test_buttons_of_one_screen_do_not_overlap(self):
        for lang in ("en", "kr"):
            for screen, items in SCREENS:
                boxes = []
                for name, x, y in items:
                    rel = loc(name[1:], lang) if name.startswith("@") else name
                    boxes.append((name, box(rel, x, y)))
                for i in range(len(boxes)):
                    for j in range(i + 1, len(boxes)):
                        self.assertFalse(overlap(boxes[i][1], boxes[j][1]),
                                         "%s (%s): %s and %s overlap" % (screen, lang, boxes[i][0], boxes[j][0]))

    def test_bottom_buttons_clear_the_banner(self):
        bw, bh = size("Images/banner.png")
        banner_top = bh * 640 / bw
        for name, x, y in (("@bt_achieve.png", 320, 120), ("@bt_done.png", 320, 110), ("@game_result_home.png", 320, 140)):
            self.assertGreaterEqual(box(loc(name[1:]), x, y)[1], banner_top, name)

    def test_1010_result_buttons_lie_on_their_panel(self):
        pw, ph = size(A.hd("1010/result_bg.png"))
        for name, x, y in SCREENS[-1][1]:
            b = box(loc(name[1:]), pw / 2, y)
            self.assertTrue(b[0] >= 0 and b[2] <= pw and b[1] >= 0 and b[3] <= ph, name)

    def test_game_controls_fill_quarters_below_the_boards(self):
        for kind in ("left", "right", "rotate", "fall"):
            for state in ("", "_on"):
                w, h = size(A.hd("Images/game_bt_%s%s.png" % (kind, state)))
                self.assertEqual(w, 160, kind)
                # bottom at 100: the top stays below the Classic board's lowest cell (226 + 30)
                self.assertLessEqual(100 + h, 226 + 30, kind)


class Boards(unittest.TestCase):
    def test_classic_board_frame_holds_every_cell(self):
        w, h = size(A.hd("Images/game_bg_box.png"))
        left, bottom = 2, 4   # its place in the 430 x 810 board node
        for c in (0, 9):
            for r in (0, 17):
                cx, cy = 38 * c + 44, 38 * r + 48
                self.assertTrue(left <= cx - 18 and cx + 18 <= left + w and bottom <= cy - 18 and cy + 18 <= bottom + h)
        self.assertLessEqual(bottom + h, 810)

    def test_hexa_board_holds_every_cell_and_clears_the_left_column(self):
        w, h = size(A.hd("Images/game_bg_hexa_box.png"))
        for c in (0, 6):
            for r in (0, 12):
                cx, cy = 60 + 52 * c, 57 + 52 * r
                self.assertTrue(cx - 26 >= 0 and cx + 26 <= w and cy - 26 >= 0 and cy + 26 <= h)
        left = 640 - w - 25
        self.assertGreater(left, 85 + 26 + 10)           # the previews at x 85
        self.assertGreaterEqual(960 - h, 100 + 120)      # above the controls

    def test_strips_cover_one_row_of_the_board(self):
        self.assertEqual(size(A.hd("Images/end_no_1.png")), (38 * 9 + 36, 38))
        self.assertEqual(size(A.hd("Images/hexa_end_no_1.png"))[1], 52)

    def test_sheets_hold_the_tiles_the_games_cut(self):
        w, h = size(A.hd("Images/combo_all.png"))
        self.assertEqual(w, 1600)
        self.assertGreaterEqual(h // 120, 2)              # combos up to 20 at least
        self.assertEqual(size(A.hd("CI/ani_ci.png")), (274 * 5, 276 * 2))


class Bricks(unittest.TestCase):
    def test_ten_bricks_fit_between_the_walls(self):
        bw, _ = size(A.hd("Images/game_bg_bric_box.png"))
        for t in range(1, 11):
            w, h = size(A.hd("Images/game_block_%d.png" % t))
            left, right = 320 + (0 - 5) * w + 3, 320 + (9 - 5) * w + w + 3
            self.assertGreaterEqual(left, 40, t)
            self.assertLessEqual(right, bw - 40, t)

    def test_fifteen_rows_leave_room_above_the_paddle(self):
        _, bh = size(A.hd("Images/game_bg_bric_box.png"))
        _, h = size(A.hd("Images/game_block_1.png"))
        lowest = bh - 53 - 14 * h - h / 2
        self.assertGreater(lowest, 65 + 150)

    def test_damage_and_paddle_images_keep_their_sizes(self):
        self.assertEqual(size(A.hd("Images/game_block_9_1.png")), size(A.hd("Images/game_block_9.png")))
        w0, h0 = size("Images/game_bar_0-hd.png")
        w1, h1 = size("Images/game_bar_1-hd.png")
        self.assertEqual(w1, w0)
        self.assertEqual(h1, h0 + 10)       # the shooter's core is 10 lower than its image
        self.assertGreater(size("Images/game_bar_3-hd.png")[0], w0)
        self.assertLess(size("Images/game_bar_4-hd.png")[0], w0)
        self.assertGreater(size("Images/game_ball_2-hd.png")[0], size("Images/game_ball_1-hd.png")[0])

    def test_lives_end_before_the_pause_button(self):
        iw, _ = size(A.hd("Images/game_life.png"))
        pw, _ = size(A.hd("Images/game_bt_pause.png"))
        self.assertLess(350 + (iw + 10) * 3 + iw, 640 - pw + 6)


if __name__ == "__main__":
    unittest.main()
