#!/usr/bin/python3
"""Two runs of the generator into two fresh folders write the same files, byte for byte, and a
third run over an existing tree removes a file left there by an older run."""
import filecmp
import os
import subprocess
import sys
import tempfile
import unittest

import assetcheck as A

GENERATOR = os.path.join(A.SOURCE, "tools", "generate_assets.py")


def run(out, sheet):
    subprocess.run([sys.executable, GENERATOR, "--source", os.path.join(A.SOURCE, "assets"), "--out", out,
                    "--contact-sheet", sheet], check=True)


def listing(root):
    out = []
    for dirpath, _, names in os.walk(root):
        for n in names:
            out.append(os.path.relpath(os.path.join(dirpath, n), root))
    return sorted(out)


class Determinism(unittest.TestCase):
    def test_two_runs_write_identical_trees(self):
        with tempfile.TemporaryDirectory() as tmp:
            a, b = os.path.join(tmp, "a"), os.path.join(tmp, "b")
            run(a, os.path.join(tmp, "a.png"))
            run(b, os.path.join(tmp, "b.png"))
            files = listing(a)
            self.assertEqual(files, listing(b))
            self.assertGreater(len(files), 400)
            match, mismatch, errors = filecmp.cmpfiles(a, b, files, shallow=False)
            self.assertEqual((mismatch, errors), ([], []))
            self.assertTrue(os.path.getsize(os.path.join(tmp, "a.png")) > 0)
            # a file no run writes is removed by the next run
            stale = os.path.join(a, "Images", "old_picture-hd.png")
            with open(stale, "wb") as f:
                f.write(b"x")
            run(a, os.path.join(tmp, "a.png"))
            self.assertFalse(os.path.exists(stale))
            self.assertEqual(listing(a), files)


if __name__ == "__main__":
    unittest.main()
