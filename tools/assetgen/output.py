"""Writing the asset tree: deterministic PNG/JPEG/WAV encoders and the list of written files."""
import io
import os

from PIL import Image


class Tree:
    """The output folder. Every file goes through one of the `write_*` calls, which record it."""

    def __init__(self, root, store=True):
        self.root = root
        self.store = store   # False: only record (a worker process; the parent writes)
        self.files = {}      # relative path -> bytes written
        self.sheet = set()   # paths shown on the contact sheet

    def path(self, rel):
        return os.path.join(self.root, rel)

    def write_bytes(self, rel, data):
        if rel in self.files:
            raise ValueError("written twice: " + rel)
        self.files[rel] = data
        if self.store:
            self.save(rel, data)

    def save(self, rel, data):
        full = self.path(rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        # write only when the bytes differ, so unchanged files keep their modification time
        try:
            with open(full, "rb") as f:
                same = f.read() == data
        except OSError:
            same = False
        if not same:
            tmp = full + ".tmp"
            with open(tmp, "wb") as f:
                f.write(data)
            os.replace(tmp, full)

    def write_image(self, rel, img, contact=True):
        """PNG (RGBA, no text chunks, no time stamp) or JPEG (RGB, quality 92, no EXIF)."""
        buf = io.BytesIO()
        if rel.endswith(".png"):
            img.convert("RGBA").save(buf, "PNG", optimize=False, compress_level=6)
        elif rel.endswith(".jpg"):
            img.convert("RGB").save(buf, "JPEG", quality=92, subsampling=0, optimize=False)
        else:
            raise ValueError(rel)
        self.write_bytes(rel, buf.getvalue())
        if contact:
            self.sheet.add(rel)

    def absorb(self, files, sheet):
        """Write and record the files a worker process made."""
        for rel in sorted(files):
            self.write_bytes(rel, files[rel])
        self.sheet |= sheet

    def remove_stale(self, keep_prefixes=()):
        """Delete files under the root that this run did not write (left by older generators)."""
        removed = []
        for dirpath, dirnames, filenames in os.walk(self.root):
            for name in filenames:
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, self.root).replace(os.sep, "/")
                if rel not in self.files and not rel.startswith(tuple(keep_prefixes)):
                    os.remove(full)
                    removed.append(rel)
        for dirpath, dirnames, filenames in sorted(os.walk(self.root), reverse=True):
            if dirpath != self.root and not os.listdir(dirpath):
                os.rmdir(dirpath)
        return removed


def hd(name):
    """The image-name rule: "-hd" before the first dot (appended when there is none)."""
    i = name.find(".")
    return name + "-hd" if i < 0 else name[:i] + "-hd" + name[i:]


def reopen(data):
    return Image.open(io.BytesIO(data))
