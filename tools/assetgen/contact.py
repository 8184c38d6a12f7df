"""The contact sheet: every image of the tree with its name and size, for review."""
import io

from PIL import Image, ImageDraw

from . import fonts

CELL_W, CELL_H, THUMB = 220, 200, 170


def sheet(files):
    names = sorted(n for n in files if n.endswith((".png", ".jpg")))
    cols = 8
    rows = (len(names) + cols - 1) // cols
    img = Image.new("RGBA", (cols * CELL_W, rows * CELL_H), (46, 46, 52, 255))
    check = _checker(THUMB, THUMB)
    f = fonts.face(fonts.LATIN, 11)
    d = ImageDraw.Draw(img)
    for i, name in enumerate(names):
        pic = Image.open(io.BytesIO(files[name])).convert("RGBA")
        w, h = pic.size
        k = min(1.0, THUMB / w, THUMB / h)
        thumb = pic.resize((max(1, int(w * k)), max(1, int(h * k))), Image.LANCZOS) if k < 1 else pic
        x0, y0 = (i % cols) * CELL_W, (i // cols) * CELL_H
        bg = check.crop((0, 0, thumb.width, thumb.height))
        ox, oy = x0 + (CELL_W - thumb.width) // 2, y0 + 4 + (THUMB - thumb.height) // 2
        img.alpha_composite(bg, (ox, oy))
        img.alpha_composite(thumb, (ox, oy))
        label = name.split("/", 1)[1] if name.startswith("Images/") else name
        d.text((x0 + 4, y0 + THUMB + 8), label[:36], font=f, fill=(235, 235, 240))
        d.text((x0 + 4, y0 + THUMB + 21), "%d x %d" % (w, h), font=f, fill=(170, 200, 255))
    return img


def _checker(w, h, s=10):
    img = Image.new("RGBA", (w, h), (90, 90, 98, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, s):
        for x in range(0, w, s):
            if (x // s + y // s) % 2:
                d.rectangle([x, y, x + s - 1, y + s - 1], fill=(120, 120, 128, 255))
    return img
