#!/usr/bin/env python3
"""Stages the page's asset tree: the game's built assets, with each TrueType font cut down to the
characters the game can show (every text of the localisation files, the property lists and the
game's sources, plus printable ASCII and Latin-1). A glyph outside that set (a typed name's) is
drawn by the browser's own fonts. Every WAV sound is encoded as MP3 under its own name (the
browser's decoder reads the format from the bytes, not the name), a fifth of the download. The
tree is rewritten whole on every run."""
import argparse
import pathlib
import re
import shutil
import subprocess

from fontTools import subset


def shown_characters(assets: pathlib.Path, classes: pathlib.Path) -> set:
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(chr(c) for c in range(0xA0, 0x100))
    texts = [p for p in assets.rglob("*") if p.is_file() and p.suffix in ("", ".plist", ".txt", ".strings")]
    texts += [p for p in classes.rglob("*") if p.suffix in (".cpp", ".h")]
    for path in texts:
        try:
            chars |= set(path.read_text(encoding="utf-8"))
        except UnicodeDecodeError:
            continue
    # Unicode escapes in the sources (u8"\uAC00") name characters too.
    for path in classes.rglob("*.cpp"):
        for code in re.findall(r"\\u([0-9A-Fa-f]{4})", path.read_text(encoding="utf-8", errors="ignore")):
            chars.add(chr(int(code, 16)))
    return {c for c in chars if c.isprintable() or c == "\u00a0"}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", required=True, help="the built asset tree")
    ap.add_argument("--classes", required=True, help="the game's sources (their texts)")
    ap.add_argument("--out", required=True, help="the tree to write")
    args = ap.parse_args()
    assets, out = pathlib.Path(args.assets), pathlib.Path(args.out)
    if out.exists():
        shutil.rmtree(out)
    shutil.copytree(assets, out)
    chars = shown_characters(assets, pathlib.Path(args.classes))
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False  # the browser's rasteriser does not hint
    for sound in sorted(out.rglob("*.wav")):
        encoded = sound.with_name(sound.name + ".mp3")
        subprocess.run(["lame", "--silent", "-V", "4", str(sound), str(encoded)], check=True)
        encoded.replace(sound)
    for font in sorted(out.rglob("*.ttf")):
        before = font.stat().st_size
        face = subset.load_font(str(font), options)
        cutter = subset.Subsetter(options)
        cutter.populate(text="".join(sorted(chars)))
        cutter.subset(face)
        cut = font.with_name(font.name + ".cut")
        subset.save_font(face, str(cut), options)
        face.close()
        cut.replace(font)
        print(f"{font.relative_to(out)}: {before} -> {font.stat().st_size} bytes")


if __name__ == "__main__":
    main()
