"""The generator's inputs, for the build's depfile."""
import os
import sys


def inputs(source, extra):
    files = set(extra)
    for mod in list(sys.modules.values()):
        path = getattr(mod, "__file__", None)
        if path and os.path.abspath(path).startswith(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))):
            files.add(os.path.abspath(path))
    for dirpath, dirnames, filenames in os.walk(source):
        for name in filenames:
            files.add(os.path.abspath(os.path.join(dirpath, name)))
    return sorted(f for f in files if os.path.exists(f))


def write_depfile(path, target, files):
    def esc(p):
        return p.replace("\\", "\\\\").replace(" ", "\\ ").replace("#", "\\#").replace("$", "$$")
    text = esc(target) + ": " + " \\\n  ".join(esc(f) for f in files) + "\n"
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, path)
