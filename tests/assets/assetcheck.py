"""Shared helpers of the asset checks: where the tree is, the asset list, the strings-file reader.

The checks read the built tree with independent readers (plistlib, wave, Pillow) and the list of
names kept beside them in asset_list.txt, never the generator's own tables.
"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.environ.get("TESSEL_ASSETS", os.path.join(HERE, "..", "..", "build", "assets"))
SOURCE = os.environ.get("TESSEL_SOURCE", os.path.join(HERE, "..", ".."))

_LINE = re.compile(r"^(.*?)(?:\s+(\d+x\d+|-))?$")
_RANGE = re.compile(r"\{(\d+)\.\.(\d+)\}")
_CHOICE = re.compile(r"\{([a-z]+(?:,[a-z]+)+)\}")


def expand(pattern):
    """All names of a pattern with {a..b} (zero-padded to the width of a) and {x,y} parts."""
    m = _RANGE.search(pattern)
    if m:
        a, b = m.group(1), m.group(2)
        width = len(a) if a.startswith("0") else 0
        out = []
        for k in range(int(a), int(b) + 1):
            out += expand(pattern[:m.start()] + str(k).zfill(width) + pattern[m.end():])
        return out
    m = _CHOICE.search(pattern)
    if m:
        out = []
        for word in m.group(1).split(","):
            out += expand(pattern[:m.start()] + word + pattern[m.end():])
        return out
    return [pattern]


def asset_list():
    """(files, localized keys): files as [(path, (w, h) or None)], keys as a list of names."""
    files, keys = [], []
    with open(os.path.join(HERE, "asset_list.txt"), encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("@localized "):
                keys += expand(line.split(None, 1)[1])
                continue
            path, size = _LINE.match(line).groups()
            wh = tuple(int(v) for v in size.split("x")) if size and size != "-" else None
            files += [(p, wh) for p in expand(path)]
    return files, keys


def hd(name):
    i = name.find(".")
    return name + "-hd" if i < 0 else name[:i] + "-hd" + name[i:]


def read_strings(path):
    """The strings-file rules: comment lines (any "/*", "//" or "*/") and lines without "=" are
    skipped; the key is what precedes the first "=" minus one character; blanks, then quotes are
    trimmed; the value loses leading quotes, trailing semicolons, then trailing quotes; "\\n" is a
    newline; the first entry of a key wins."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if "/*" in line or "//" in line or "*/" in line or "=" not in line:
                continue
            i = line.index("=")
            key = line[:max(0, i - 1)].strip(" \t").strip('"')
            value = line[i + 1:].strip(" \t").lstrip('"').rstrip(";").rstrip('"').replace("\\n", "\n")
            table.setdefault(key, value)
    return table


def path(rel):
    return os.path.join(ASSETS, rel)
