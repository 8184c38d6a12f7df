"""The game as a distribution installs it: laid out, moved elsewhere, run without the build tree.

Each check installs the build with DESTDIR into a fresh temporary tree and moves that tree before
running anything from it, so that nothing can lean on the place it was installed to.
"""
import os
import shutil
import subprocess
import tempfile
import unittest
from contextlib import contextmanager

from PIL import Image

BUILD = os.environ["TESSEL_BUILD_DIR"]
BUILD_ASSETS = os.environ["TESSEL_BUILD_ASSETS"]
SOURCE = os.environ["TESSEL_SOURCE_DIR"]
VERSION = os.environ["TESSEL_VERSION"]
APP_ID = os.environ["TESSEL_APP_ID"]
PREFIX = os.environ["TESSEL_PREFIX"].strip("/")
BINDIR = os.environ["TESSEL_BINDIR"]
ASSETDIR = os.environ["TESSEL_ASSETDIR"]
LIBDIR = os.environ["TESSEL_LIBDIR"]
DATADIR = os.environ["TESSEL_DATADIR"]
MANDIR = os.environ["TESSEL_MANDIR"]
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def run(argv, env=None, timeout=60):
    """(status, stdout, stderr) of a program given a clean environment plus `env`."""
    base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    base.update(env or {})
    p = subprocess.run(argv, env=base, capture_output=True, text=True, timeout=timeout)
    return p.returncode, p.stdout, p.stderr


class Installed:
    """An install moved from where it was staged: root/prefix/... with the build's layout."""

    def __init__(self, root):
        self.root = root
        self.prefix = os.path.join(root, PREFIX)

    def path(self, rel):
        return os.path.join(self.prefix, rel)

    @property
    def game(self):
        return self.path(os.path.join(BINDIR, "tessel"))

    @property
    def assets(self):
        return self.path(ASSETDIR)


@contextmanager
def installed():
    with tempfile.TemporaryDirectory(prefix="tessel-install-") as tmp:
        stage = os.path.join(tmp, "staged")
        p = subprocess.run(["cmake", "--install", BUILD], env=dict(os.environ, DESTDIR=stage),
                           capture_output=True, text=True)
        if p.returncode != 0:
            raise AssertionError("cmake --install failed:\n" + p.stdout + p.stderr)
        moved = os.path.join(tmp, "elsewhere", "tree")
        os.makedirs(os.path.dirname(moved))
        os.rename(stage, moved)
        yield Installed(moved), tmp


@contextmanager
def build_assets_hidden():
    """The build's asset tree moved aside (and back, whatever happens)."""
    hidden = BUILD_ASSETS + ".hidden-by-install-test"
    os.rename(BUILD_ASSETS, hidden)
    try:
        yield
    finally:
        os.rename(hidden, BUILD_ASSETS)


def menu_screenshot(game, data, png, extra=()):
    return run([game, "--headless", "--offline", "--start", "menu", "--seed", "3", "--frames", "40",
                "--data-dir", data, "--screenshot", png, *extra], env={"SDL_VIDEODRIVER": "dummy"})


class InstalledTree(unittest.TestCase):
    def test_the_moved_install_plays_without_the_build_tree(self):
        with installed() as (inst, tmp):
            # The build tree's own run is the picture to match.
            status, _, err = menu_screenshot(os.path.join(BUILD, "desktop", "tessel"), os.path.join(tmp, "d1"),
                                             os.path.join(tmp, "built.png"))
            self.assertEqual(status, 0, err)
            with build_assets_hidden():
                status, _, err = menu_screenshot(inst.game, os.path.join(tmp, "d2"), os.path.join(tmp, "installed.png"))
            self.assertEqual(status, 0, err)
            self.assertNotIn("E/", err, "the installed game logged errors")
            with Image.open(os.path.join(tmp, "installed.png")) as im:
                self.assertEqual(im.size, (640, 960))
                self.assertGreater(len(im.convert("RGB").getcolors(1 << 20) or []), 1000, "a blank menu")
            with open(os.path.join(tmp, "built.png"), "rb") as a, open(os.path.join(tmp, "installed.png"), "rb") as b:
                self.assertTrue(a.read() == b.read(), "the installed menu differs from the build tree's")

    def test_no_path_of_the_build_or_source_tree_is_built_into_the_program(self):
        # The program's constant data (its debugging sections name the source files, as they should).
        with installed() as (inst, tmp):
            data = os.path.join(tmp, "rodata")
            p = subprocess.run(["objcopy", "-O", "binary", "--only-section=.rodata", inst.game, data],
                               capture_output=True, text=True)
            self.assertEqual(p.returncode, 0, p.stderr)
            with open(data, "rb") as f:
                constants = f.read()
            self.assertIn(b"manifest.txt", constants)
            for tree in (BUILD, SOURCE):
                self.assertNotIn(os.path.realpath(tree).encode(), constants)

    def test_the_layout_a_distribution_expects(self):
        with installed() as (inst, _):
            for rel in (os.path.join(ASSETDIR, "manifest.txt"),
                        os.path.join(DATADIR, "applications", APP_ID + ".desktop"),
                        os.path.join(DATADIR, "metainfo", APP_ID + ".metainfo.xml"),
                        os.path.join(MANDIR, "man6", "tessel.6")):
                self.assertTrue(os.path.isfile(inst.path(rel)), rel)
            self.assertTrue(os.access(inst.game, os.X_OK))
            for n in ICON_SIZES:
                icon = inst.path(os.path.join(DATADIR, "icons", "hicolor", "%dx%d" % (n, n), "apps", APP_ID + ".png"))
                with Image.open(icon) as im:
                    self.assertEqual((im.format, im.size, im.mode), ("PNG", (n, n), "RGBA"), icon)
                    self.assertEqual(im.getpixel((0, 0))[3], 0, "the corners are transparent")
                    self.assertEqual(im.getpixel((n // 2, n // 2))[3], 255)
            jni = inst.path(os.path.join(LIBDIR, "jni", "libtessel.so"))
            java = inst.path(os.path.join(DATADIR, "java"))
            if os.path.exists(os.path.join(BUILD, "jni", "libtessel.so")):
                self.assertTrue(os.path.isfile(jni))
            if os.path.exists(os.path.join(BUILD, "java", "tessel-host.jar")):
                self.assertEqual(os.readlink(os.path.join(java, "tessel-host.jar")), "tessel-host-%s.jar" % VERSION)
                self.assertTrue(os.path.isfile(os.path.join(java, "tessel-host-%s.jar" % VERSION)))

    def test_the_installed_java_host_plays_the_installed_library(self):
        java = shutil.which("java")
        jni = os.path.join(LIBDIR, "jni")
        if not java or not os.path.exists(os.path.join(BUILD, "java", "tessel-host.jar")):
            self.skipTest("no JVM or no Java host built")
        with installed() as (inst, tmp), build_assets_hidden():
            status, out, err = run([java, "-Djava.library.path=" + inst.path(jni), "-cp",
                                    inst.path(os.path.join(DATADIR, "java", "tessel-host.jar")),
                                    "com.lanternworks.rovozororev.TesselUFree", inst.assets,
                                    os.path.join(tmp, "data"), "60"], timeout=120)
            self.assertEqual(status, 0, out + err)


class DamagedInstall(unittest.TestCase):
    """A missing or incomplete asset tree: one line that says so, status 1, before any window."""

    def check(self, damage, expected):
        with installed() as (inst, tmp):
            damage(inst)
            status, out, err = run([inst.game, "--headless", "--frames", "5", "--data-dir", os.path.join(tmp, "d")],
                                   env={"SDL_VIDEODRIVER": "dummy"})
            self.assertEqual(status, 1, err)
            self.assertEqual(err.count("\n"), 1, err)
            self.assertTrue(err.startswith("tessel: "), err)
            for words in expected:
                self.assertIn(words, err)
            self.assertIn("--assets", err)

    def test_damaged_trees(self):
        def remove_tree(inst):
            shutil.rmtree(inst.assets)

        def remove_one(inst):
            os.remove(os.path.join(inst.assets, "Images", "home-hd.jpg"))

        def remove_folder(inst):
            shutil.rmtree(os.path.join(inst.assets, "Sound"))

        def remove_manifest(inst):
            os.remove(os.path.join(inst.assets, "manifest.txt"))

        cases = [
            ("no tree", remove_tree, ["no asset tree found"]),
            ("one image gone", remove_one, ["incomplete", "1 of", "Images/home-hd.jpg"]),
            ("the sounds gone", remove_folder, ["incomplete", "Sound/"]),
            ("no manifest", remove_manifest, ["incomplete", "manifest.txt"]),
        ]
        for name, damage, expected in cases:
            with self.subTest(name):
                self.check(damage, expected)


class DesktopFiles(unittest.TestCase):
    def validate(self, argv):
        if not shutil.which(argv[0]):
            self.skipTest(argv[0] + " is not installed")
        status, out, err = run(argv)
        self.assertEqual(status, 0, out + err)

    def test_the_desktop_entry_validates_and_starts_the_installed_program(self):
        with installed() as (inst, _):
            entry = inst.path(os.path.join(DATADIR, "applications", APP_ID + ".desktop"))
            self.validate(["desktop-file-validate", entry])
            with open(entry) as f:
                text = f.read()
            self.assertIn("\nExec=/%s/%s/tessel\n" % (PREFIX, BINDIR), text)
            self.assertIn("\nIcon=%s\n" % APP_ID, text)

    def test_the_metainfo_validates(self):
        with installed() as (inst, _):
            self.validate(["appstreamcli", "validate", "--no-net",
                           inst.path(os.path.join(DATADIR, "metainfo", APP_ID + ".metainfo.xml"))])

    def test_the_manual_page_names_every_option_of_the_help(self):
        with installed() as (inst, _):
            with open(inst.path(os.path.join(MANDIR, "man6", "tessel.6"))) as f:
                page = f.read().replace("\\-", "-")
        status, usage, err = run([os.path.join(BUILD, "desktop", "tessel"), "--help"])
        self.assertEqual(status, 0, err)
        options = [w.rstrip(",") for line in usage.splitlines() for w in line.split() if w.startswith("-")]
        self.assertGreater(len(options), 10)
        for option in options:
            self.assertIn(option.split("=")[0], page)
        self.assertIn("tessel %s" % VERSION, page)


class CommandLine(unittest.TestCase):
    GAME = os.path.join(BUILD, "desktop", "tessel")

    def test_version_and_short_help(self):
        self.assertEqual(run([self.GAME, "--version"])[:2], (0, "tessel %s\n" % VERSION))
        status, out, _ = run([self.GAME, "-h"])
        self.assertEqual(status, 0)
        self.assertEqual(out, run([self.GAME, "--help"])[1])

    def test_no_display_is_one_line_pointing_to_headless(self):
        cases = [("no display named", {}),
                 ("a display with no server", {"DISPLAY": ":4711"}),
                 ("a Wayland socket that is not there", {"WAYLAND_DISPLAY": "tessel-no-such-socket"})]
        with tempfile.TemporaryDirectory() as data:
            for name, env in cases:
                with self.subTest(name):
                    env = dict(env, XDG_RUNTIME_DIR=data)
                    status, _, err = run([self.GAME, "--offline", "--data-dir", data], env=env, timeout=20)
                    self.assertEqual(status, 2, err)
                    self.assertEqual(err.count("\n"), 1, err)
                    self.assertIn("no display", err)
                    self.assertIn("--headless", err)
            # The offscreen driver plays only when asked for.
            status, _, err = run([self.GAME, "--offline", "--frames", "3", "--data-dir", data],
                                 env={"SDL_VIDEODRIVER": "offscreen"}, timeout=20)
            self.assertEqual(status, 0, err)


if __name__ == "__main__":
    unittest.main()
