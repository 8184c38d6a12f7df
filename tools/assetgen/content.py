"""Hand-written content (assets/) and the font files, copied into the tree unchanged."""
import os

from . import fonts

FONT_FILES = {
    # the digital face every number label uses
    "Font/digital-7 (italic).ttf": fonts.DIGITAL,
    # the texts the game writes itself (dialogs, rankings, names) in each language
    "Font/DejaVuSans-Bold.ttf": fonts.LATIN_BOLD,
    "Font/NanumGothicBold.ttf": fonts.KOREAN_BOLD,
}
LICENCES = {
    "Font/LICENSE-DSEG.txt": "/usr/share/doc/fonts-dseg/copyright",
    "Font/LICENSE-DejaVu.txt": "/usr/share/doc/fonts-dejavu-core/copyright",
    "Font/LICENSE-Nanum.txt": "/usr/share/doc/fonts-nanum/copyright",
}
INPUTS = list(FONT_FILES.values()) + list(LICENCES.values())


def copy_source(source, tree):
    """Every file under `source` lands at the same relative path (README files excepted)."""
    for dirpath, dirnames, filenames in os.walk(source):
        dirnames.sort()
        for name in sorted(filenames):
            if name.startswith(".") or name == "README.md":
                continue
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, source).replace(os.sep, "/")
            with open(full, "rb") as f:
                tree.write_bytes(rel, f.read())


def copy_fonts(tree):
    for rel, src in list(FONT_FILES.items()) + list(LICENCES.items()):
        with open(src, "rb") as f:
            tree.write_bytes(rel, f.read())
