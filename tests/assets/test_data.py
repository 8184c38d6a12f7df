#!/usr/bin/python3
"""The property lists of the tree, read with plistlib: the 100 Action stages, the default
records, the particle files; and the font files."""
import math
import os
import plistlib
import re
import unittest

import assetcheck as A

POINT = re.compile(r"^\{\s*(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)\s*\}$")


def load(rel):
    with open(A.path(rel), "rb") as f:
        return plistlib.load(f)


def stage(n):
    data = load("ActionData/action%d.plist" % n)
    cells = []
    for entry in data["cells"]:
        m = POINT.match(entry["position"])
        cells.append((int(float(m.group(1))), int(float(m.group(2))), int(entry["color"])))
    return cells, float(data["time"])


def lines_cost(cells):
    """Fewest cells that must still be placed to complete 10 rows of the 10 x 18 board."""
    filled = [0] * 18
    for x, y, _ in cells:
        filled[y] += 1
    gaps = sorted(10 - f for f in filled)
    return sum(gaps[:10])


class ActionStages(unittest.TestCase):
    def test_every_stage_has_cells_and_a_time_in_the_stored_types(self):
        for n in range(1, 101):
            data = load("ActionData/action%d.plist" % n)
            self.assertEqual(set(data), {"cells", "time"}, n)
            self.assertIsInstance(data["time"], str, n)
            self.assertIsInstance(data["cells"], list, n)
            for entry in data["cells"]:
                self.assertEqual(set(entry), {"color", "position"}, n)
                self.assertIsInstance(entry["color"], str, n)
                self.assertRegex(entry["color"], r"^\d+$")
                self.assertRegex(entry["position"], POINT, n)

    def test_cells_lie_on_the_board_with_tile_colours(self):
        for n in range(1, 101):
            cells, time = stage(n)
            self.assertTrue(cells, n)
            for x, y, colour in cells:
                self.assertTrue(0 <= x <= 9 and 0 <= y <= 17, "stage %d: cell %d,%d" % (n, x, y))
                self.assertTrue(0 <= colour <= 9, "stage %d: colour %d" % (n, colour))
            self.assertEqual(len({(x, y) for x, y, _ in cells}), len(cells), "stage %d: two cells on one slot" % n)

    def test_no_row_starts_full_and_the_spawn_rows_are_free(self):
        for n in range(1, 101):
            cells, _ = stage(n)
            for row in range(18):
                self.assertLess(sum(1 for _, y, _ in cells if y == row), 10, "stage %d row %d" % (n, row))
            self.assertFalse([c for c in cells if c[1] >= 15], "stage %d fills the spawn rows" % n)

    def test_time_allows_the_needed_blocks(self):
        # every block places at most three cells; allow each needed block at least 1.5 s
        for n in range(1, 101):
            cells, time = stage(n)
            self.assertTrue(math.isfinite(time) and time > 0, n)
            blocks = math.ceil(lines_cost(cells) / 3)
            self.assertGreaterEqual(time, 1.5 * blocks, "stage %d: %g s for %d blocks" % (n, time, blocks))

    def test_difficulty_rises(self):
        first = [stage(n) for n in range(1, 11)]
        last = [stage(n) for n in range(91, 101)]
        avg = lambda xs: sum(xs) / len(xs)
        self.assertGreater(avg([len(c) for c, _ in last]), 3 * avg([len(c) for c, _ in first]))
        self.assertLess(avg([t for _, t in last]), 0.7 * avg([t for _, t in first]))
        tall = lambda c: max(y for _, y, _ in c) + 1
        self.assertGreaterEqual(min(tall(c) for c, _ in last), 6)
        self.assertLessEqual(max(tall(c) for c, _ in first), 3)

    def test_late_stages_have_covered_holes(self):
        def covered(cells):
            occ = {(x, y) for x, y, _ in cells}
            return sum(1 for x in range(10) for y in range(18) if (x, y) not in occ and any((x, k) in occ for k in range(y + 1, 18)))
        self.assertEqual(sum(covered(stage(n)[0]) for n in range(1, 11)), 0)
        self.assertGreater(sum(covered(stage(n)[0]) for n in range(91, 101)), 30)


class Records(unittest.TestCase):
    def test_default_records_hold_the_classic_best_score(self):
        data = load("gamedata.plist")
        self.assertEqual(data.get("BestScore"), "0")
        for value in data.values():
            self.assertIsInstance(value, (str, dict))


class Particles(unittest.TestCase):
    KEYS = {"texture", "totalParticles", "duration", "emissionRate", "life", "lifeVariance", "speed",
            "speedVariance", "angle", "angleVariance", "gravityX", "gravityY", "startSize", "startSizeVariance",
            "endSize", "endSizeVariance", "startColor", "startColorVariance", "endColor", "endColorVariance",
            "sourcePositionVarianceX", "sourcePositionVarianceY", "autoRemove", "blendAdditive"}

    def test_particle_files_use_known_keys_and_sane_values(self):
        for rel in ("Images/lineclear.plist", "Images/bgparticle.plist"):
            data = load(rel)
            self.assertLessEqual(set(data), self.KEYS, rel)
            self.assertTrue(os.path.isfile(os.path.join(os.path.dirname(A.path(rel)), data["texture"])), rel)
            self.assertGreater(data["totalParticles"], 0)
            self.assertGreater(data["life"], 0)
            for key in ("startColor", "startColorVariance", "endColor", "endColorVariance"):
                self.assertEqual(len(data[key]), 4, key)
                self.assertTrue(all(0.0 <= v <= 1.0 for v in data[key]), key)

    def test_line_clear_is_a_burst_that_removes_itself(self):
        data = load("Images/lineclear.plist")
        self.assertGreater(data["duration"], 0)
        self.assertTrue(data["autoRemove"])
        # the row spans 380 units and the system is shown at scale 2 around its middle
        self.assertAlmostEqual(data["sourcePositionVarianceX"] * 2 * 2, 380, delta=20)

    def test_background_particles_emit_for_ever(self):
        self.assertEqual(load("Images/bgparticle.plist")["duration"], -1)


class Fonts(unittest.TestCase):
    def test_digital_face_is_a_truetype_font_with_its_licence(self):
        with open(A.path("Font/digital-7 (italic).ttf"), "rb") as f:
            self.assertIn(f.read(4), (b"\x00\x01\x00\x00", b"true", b"OTTO"))
        licences = [n for n in os.listdir(A.path("Font")) if "LICENSE" in n.upper() or "COPYING" in n.upper()]
        self.assertTrue(licences)
        with open(os.path.join(A.path("Font"), licences[0]), encoding="utf-8") as f:
            self.assertIn("OFL", f.read())


if __name__ == "__main__":
    unittest.main()
