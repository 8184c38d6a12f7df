#!/usr/bin/python3
"""The built asset tree holds every file the screens load, in the format its name says, at the
size the layouts need; localized images exist per language; the overlapping menu buttons are
transparent outside their shapes."""
import os
import struct
import unittest
import wave

from PIL import Image, ImageChops

import assetcheck as A


class EveryNamedFile(unittest.TestCase):
    def test_every_listed_file_exists_with_its_size(self):
        files, _ = A.asset_list()
        self.assertGreater(len(files), 250)
        missing, wrong = [], []
        for rel, size in files:
            full = A.path(rel)
            if not os.path.isfile(full):
                missing.append(rel)
                continue
            if size:
                with Image.open(full) as im:
                    if im.size != size:
                        wrong.append("%s is %dx%d, needs %dx%d" % (rel, im.size[0], im.size[1], size[0], size[1]))
        self.assertEqual(missing, [], "missing from the tree")
        self.assertEqual(wrong, [], "wrong sizes")

    def test_images_decode_in_the_format_of_their_extension(self):
        files, _ = A.asset_list()
        for rel, _ in files:
            if rel.endswith((".png", ".jpg")):
                with Image.open(A.path(rel)) as im:
                    self.assertEqual(im.format, "PNG" if rel.endswith(".png") else "JPEG", rel)
                    im.load()

    def test_png_files_carry_no_time_stamp_or_text(self):
        for dirpath, _, names in os.walk(A.ASSETS):
            for name in names:
                if name.endswith(".png"):
                    with open(os.path.join(dirpath, name), "rb") as f:
                        data = f.read()
                    for chunk in (b"tIME", b"tEXt", b"iTXt", b"zTXt"):
                        self.assertNotIn(chunk, data, name)


class Localized(unittest.TestCase):
    def setUp(self):
        self.en = A.read_strings(A.path("Localization/Localized_en"))
        self.kr = A.read_strings(A.path("Localization/Localized_kr"))

    def test_rating_prompt_texts_exist_in_both_languages(self):
        for key in ("rate_msg", "btn_rate_later", "btn_rate_now", "btn_rate_cancel"):
            self.assertTrue(self.en.get(key), key)
            self.assertTrue(self.kr.get(key), key)
            self.assertNotEqual(self.en[key], self.kr[key], key)
            # the prompt joins its four texts with "/--/"; a text must not contain it
            self.assertNotIn("/--/", self.en[key] + self.kr[key])

    def test_every_image_key_maps_to_an_image_of_its_language(self):
        _, keys = A.asset_list()
        self.assertGreater(len(keys), 40)
        for key in keys:
            en, kr = self.en.get(key), self.kr.get(key)
            self.assertTrue(en and kr, "%s: no entry" % key)
            self.assertNotEqual(en, kr, key)
            for name in (en, kr, key):
                self.assertTrue(os.path.isfile(A.path(A.hd("Images/" + name))), "%s -> %s missing" % (key, name))
            with Image.open(A.path(A.hd("Images/" + en))) as a, Image.open(A.path(A.hd("Images/" + kr))) as b:
                self.assertEqual(a.size, b.size, key)

    def test_both_files_hold_the_same_keys(self):
        self.assertEqual(sorted(self.en), sorted(self.kr))

    def test_no_entry_is_lost_to_the_comment_rule(self):
        # a text holding "//" would make its whole line a comment: count the entry-looking lines
        for name in ("Localized_en", "Localized_kr"):
            with open(A.path("Localization/" + name), encoding="utf-8") as f:
                entries = [l for l in f.read().split("\n") if l.startswith('"') and "=" in l]
            self.assertEqual(len(entries), len(A.read_strings(A.path("Localization/" + name))), name)


class MenuShapes(unittest.TestCase):
    """The five game buttons overlap; at every point at most one may be opaque, and each must be
    opaque around its own caption, or the pixel test could not decide between them."""

    BUTTONS = [("bt_action", 196, 606), ("bt_hexa", 444, 606), ("bt_burster", 196, 416), ("bt_1010", 444, 416),
               ("bt_classic", 320, 510)]

    def _placed_alpha(self, stem, pressed, lang, cx, cy):
        """The button's alpha in a 640 x 960 design-frame image (top row = design y 960)."""
        im = Image.open(A.path(A.hd("Images/%s%s_%s.png" % (stem, pressed, lang)))).convert("RGBA")
        frame = Image.new("L", (640, 960), 0)
        frame.paste(im.getchannel("A"), (int(cx - im.width / 2), int(960 - cy - im.height / 2)))
        return frame.point(lambda v: 255 if v > 0 else 0)

    def test_no_design_point_is_opaque_in_two_buttons(self):
        # every pair, each either pressed or not: a held button shows its pressed picture
        for lang in ("en", "kr"):
            layers = {(stem, state): self._placed_alpha(stem, state, lang, cx, cy)
                      for stem, cx, cy in self.BUTTONS for state in ("", "_on")}
            stems = [b[0] for b in self.BUTTONS]
            for i in range(len(stems)):
                for j in range(i + 1, len(stems)):
                    for si in ("", "_on"):
                        for sj in ("", "_on"):
                            both = ImageChops.multiply(layers[(stems[i], si)], layers[(stems[j], sj)])
                            self.assertIsNone(both.getbbox(), "%s%s and %s%s overlap (%s)" % (stems[i], si, stems[j], sj, lang))

    def test_each_button_is_opaque_away_from_the_others(self):
        # 30 units in from the corner farthest from the menu centre (the centre for Classic)
        for stem, cx, cy in self.BUTTONS:
            im = Image.open(A.path(A.hd("Images/%s_en.png" % stem))).convert("RGBA")
            if stem == "bt_classic":
                x, y = im.width // 2, im.height // 2
            else:
                x = 30 if cx < 320 else im.width - 31
                y = 30 if cy > 510 else im.height - 31
            self.assertEqual(im.getpixel((x, y))[3], 255, stem)

    def test_classic_corners_are_transparent(self):
        im = Image.open(A.path(A.hd("Images/bt_classic_en.png"))).convert("RGBA")
        for x, y in ((2, 2), (im.width - 3, 2), (2, im.height - 3), (im.width - 3, im.height - 3)):
            self.assertEqual(im.getpixel((x, y))[3], 0)


class SideArt(unittest.TestCase):
    """Band art ("NAME_side-hd.jpg") goes beside the frame of the screen whose background is
    "NAME-hd.jpg": the same size, clearly darker, and with nothing crossing its left and right
    edges (copies are laid side by side, every other one mirrored)."""

    def test_each_band_art_is_darker_than_its_background_and_plain_at_its_sides(self):
        files, _ = A.asset_list()
        sides = [rel for rel, _ in files if rel.endswith("_side-hd.jpg")]
        self.assertGreaterEqual(len(sides), 10)
        for rel in sides:
            background = rel.replace("_side-hd.jpg", "-hd.jpg")
            if not os.path.isfile(A.path(background)):
                background = rel.replace("_en_side-hd", "_en-hd").replace("_kr_side-hd", "_kr-hd")
            with Image.open(A.path(rel)) as side, Image.open(A.path(background)) as bg:
                self.assertEqual(side.size, bg.size, rel)
                side_mean = sum(side.convert("L").getdata()) / (side.width * side.height)
                bg_mean = sum(bg.convert("L").getdata()) / (bg.width * bg.height)
                self.assertLess(side_mean, 0.6 * bg_mean, rel)
                # Each row's two outer columns are the gradient alone: within JPEG noise of the
                # row's darkest pixel (a shape's rim there stands out by 15 or more).
                grey = side.convert("L")
                for y in range(0, grey.height, 8):
                    row = [grey.getpixel((x, y)) for x in range(grey.width)]
                    for x in (0, 1, grey.width - 2, grey.width - 1):
                        self.assertLessEqual(row[x] - min(row), 9, "%s row %d column %d" % (rel, y, x))


class Sounds(unittest.TestCase):
    def _wavs(self):
        files, _ = A.asset_list()
        return [rel for rel, _ in files if rel.endswith(".wav")]

    def test_wav_files_are_16_bit_pcm(self):
        for rel in self._wavs():
            with wave.open(A.path(rel)) as w:
                self.assertEqual(w.getsampwidth(), 2, rel)
                self.assertIn(w.getnchannels(), (1, 2), rel)
                self.assertGreater(w.getnframes(), 0, rel)

    def test_mp3_files_are_mpeg_audio_without_tags(self):
        files, _ = A.asset_list()
        for rel, _ in files:
            if rel.endswith(".mp3"):
                with open(A.path(rel), "rb") as f:
                    head = f.read(4)
                self.assertEqual(head[0], 0xFF, rel)
                self.assertEqual(head[1] & 0xE0, 0xE0, rel)            # frame sync
                self.assertEqual((head[1] >> 1) & 0x3, 0x1, rel)        # layer III
                self.assertNotEqual(head[:3], b"ID3", rel)

    def test_music_loops_last_at_least_30_seconds(self):
        with wave.open(A.path("Sound/gamebgm.wav")) as w:
            self.assertGreaterEqual(w.getnframes() / w.getframerate(), 30.0)
        for rel in ("Sound/gamebgm.mp3", "Sound/mainbgm.mp3"):
            self.assertGreaterEqual(_mp3_seconds(A.path(rel)), 30.0, rel)

    def test_effects_are_loudness_matched(self):
        levels = {}
        for rel in self._wavs():
            if "bgm" in rel:
                continue
            with wave.open(A.path(rel)) as w:
                raw = w.readframes(w.getnframes())
            samples = struct.unpack("<%dh" % (len(raw) // 2), raw)
            levels[rel] = (sum(s * s for s in samples) / len(samples)) ** 0.5 / 32768
            self.assertLess(max(abs(s) for s in samples), 32700, rel + " clips")
        loud = max(levels.values())
        for rel, level in levels.items():
            self.assertLess(loud / level, 4.0, "%s is much quieter than the loudest effect" % rel)


def _mp3_seconds(path):
    """Duration from the frame headers (constant or variable bit rate, MPEG 1/2/2.5 layer III)."""
    rates = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}
    kbps = {3: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320],
            2: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]}
    with open(path, "rb") as f:
        data = f.read()
    i, seconds = 0, 0.0
    while i + 4 <= len(data):
        if data[i] != 0xFF or data[i + 1] & 0xE0 != 0xE0:
            i += 1
            continue
        ver = (data[i + 1] >> 3) & 3
        rate = rates.get(ver, [0])[(data[i + 2] >> 2) & 3]
        br = kbps[3 if ver == 3 else 2][data[i + 2] >> 4] * 1000
        pad = (data[i + 2] >> 1) & 1
        if not rate or not br:
            i += 1
            continue
        per = 1152 if ver == 3 else 576
        size = (144 if ver == 3 else 72) * br // rate + pad
        seconds += per / rate
        i += size
    return seconds


if __name__ == "__main__":
    unittest.main()
