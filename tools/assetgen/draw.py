"""Drawing primitives: anti-aliased shapes (drawn large, then reduced), gradients, glossy bodies,
outlined text. Coordinates are pixels of the final image with the origin at the top-left corner.
"""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from . import fonts
from .palette import darken, lighten, rgba

SS = 4  # supersampling factor for shape edges


def new(w, h, colour=(0, 0, 0, 0)):
    return Image.new("RGBA", (w, h), colour)


def mask(w, h, paint, ss=SS):
    """An anti-aliased 8-bit mask: `paint(draw, s)` draws in white on a canvas s times larger."""
    m = Image.new("L", (w * ss, h * ss), 0)
    paint(ImageDraw.Draw(m), ss)
    return m.resize((w, h), Image.LANCZOS)


def _region(w, h, x0, y0, x1, y1, margin=2):
    """Integer box around a shape, clipped to the canvas (None when it lies outside)."""
    rx0, ry0 = max(0, int(math.floor(x0)) - margin), max(0, int(math.floor(y0)) - margin)
    rx1, ry1 = min(w, int(math.ceil(x1)) + margin), min(h, int(math.ceil(y1)) + margin)
    return (rx0, ry0, rx1, ry1) if rx1 > rx0 and ry1 > ry0 else None


def _local_mask(w, h, bounds, paint):
    """Like `mask`, but only the shape's own box is drawn large; `paint(draw, s, ox, oy)`
    receives the box origin to subtract."""
    out = Image.new("L", (w, h), 0)
    reg = _region(w, h, *bounds)
    if reg is None:
        return out
    rx0, ry0, rx1, ry1 = reg
    m = Image.new("L", ((rx1 - rx0) * SS, (ry1 - ry0) * SS), 0)
    paint(ImageDraw.Draw(m), SS, rx0, ry0)
    out.paste(m.resize((rx1 - rx0, ry1 - ry0), Image.LANCZOS), (rx0, ry0))
    return out


def rrect_mask(w, h, box, radius):
    x0, y0, x1, y1 = box

    def paint(d, s, ox, oy):
        r = max(0, min(radius, (x1 - x0) / 2, (y1 - y0) / 2))
        d.rounded_rectangle([(x0 - ox) * s, (y0 - oy) * s, (x1 - ox) * s - 1, (y1 - oy) * s - 1], radius=r * s, fill=255)
    return _local_mask(w, h, box, paint)


def ellipse_mask(w, h, box):
    x0, y0, x1, y1 = box
    return _local_mask(w, h, box, lambda d, s, ox, oy: d.ellipse(
        [(x0 - ox) * s, (y0 - oy) * s, (x1 - ox) * s - 1, (y1 - oy) * s - 1], fill=255))


def polygon_mask(w, h, points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return _local_mask(w, h, (min(xs), min(ys), max(xs), max(ys)), lambda d, s, ox, oy: d.polygon(
        [((x - ox) * s, (y - oy) * s) for x, y in points], fill=255))


def vgradient(w, h, top, bottom, stops=None):
    """Vertical gradient from `top` to `bottom` (RGB or RGBA tuples); optional extra stops
    [(t, colour), ...] with t in 0..1."""
    pts = [(0.0, top)] + (stops or []) + [(1.0, bottom)]
    col = Image.new("RGBA", (1, h))
    px = col.load()
    for y in range(h):
        t = y / max(1, h - 1)
        for i in range(len(pts) - 1):
            if pts[i][0] <= t <= pts[i + 1][0]:
                a, b = pts[i], pts[i + 1]
                u = (t - a[0]) / max(1e-9, b[0] - a[0])
                ca, cb = rgba(*_split(a[1])), rgba(*_split(b[1]))
                px[0, y] = tuple(int(round(ca[k] + (cb[k] - ca[k]) * u)) for k in range(4))
                break
    return col.resize((w, h), Image.NEAREST)


def radial(w, h, centre, radius, inner, outer):
    """Radial gradient image: `inner` at the centre fading to `outer` at `radius` and beyond."""
    img = Image.new("RGBA", (w, h))
    px = img.load()
    ci, co = rgba(*_split(inner)), rgba(*_split(outer))
    cx, cy = centre
    for y in range(h):
        for x in range(w):
            t = min(1.0, math.hypot(x + 0.5 - cx, y + 0.5 - cy) / radius)
            t = t * t * (3 - 2 * t)
            px[x, y] = tuple(int(round(ci[k] + (co[k] - ci[k]) * t)) for k in range(4))
    return img


def _split(c):
    return (c[:3], c[3]) if len(c) == 4 else (c, 255)


def fill(dst, src, m):
    """Paint `src` (image or colour) onto `dst` through mask `m` (alpha-composited)."""
    if not isinstance(src, Image.Image):
        src = Image.new("RGBA", dst.size, rgba(*_split(src)))
    layer = src.copy()
    a = ImageChops.multiply(layer.getchannel("A"), m)
    layer.putalpha(a)
    dst.alpha_composite(layer)
    return dst


def shadow(m, offset=(0, 4), blur=6, alpha=120, colour=(0, 0, 0)):
    """A soft shadow layer of mask `m` (same size), shifted by `offset`."""
    w, h = m.size
    sm = Image.new("L", (w, h), 0)
    sm.paste(m, offset)
    sm = sm.filter(ImageFilter.GaussianBlur(blur))
    sm = sm.point(lambda v: v * alpha // 255)
    layer = Image.new("RGBA", (w, h), rgba(colour))
    layer.putalpha(sm)
    return layer


def inset_mask(m, px):
    """Shrink a mask by about `px` pixels (erosion), working on the mask's own box only."""
    if px <= 0:
        return m
    bb = m.getbbox()
    if bb is None:
        return m
    k = int(px)
    x0, y0 = max(0, bb[0] - k - 1), max(0, bb[1] - k - 1)
    x1, y1 = min(m.width, bb[2] + k + 1), min(m.height, bb[3] + k + 1)
    part = m.crop((x0, y0, x1, y1))
    # pad so that shapes touching the canvas edge still erode from that edge
    padded = Image.new("L", (part.width + 2 * k + 2, part.height + 2 * k + 2), 0)
    padded.paste(part, (k + 1, k + 1))
    eroded = padded.filter(ImageFilter.MinFilter(2 * k + 1)).crop((k + 1, k + 1, k + 1 + part.width, k + 1 + part.height))
    out = Image.new("L", m.size, 0)
    out.paste(eroded, (x0, y0))
    return out


def glossy_body(w, h, m, colour, edge=2, gloss=True, gloss_strength=150, bevel=True):
    """The look of every solid thing in the game: a dark outline, a body lighter at the top,
    an inner top bevel and a soft gloss over the upper half. `m` is the outer mask."""
    img = new(w, h)
    fill(img, darken(colour, 0.5), m)
    inner = inset_mask(m, edge)
    body = vgradient(w, h, lighten(colour, 0.28), darken(colour, 0.18), [(0.55, colour)])
    fill(img, body, inner)
    if bevel:
        # bright rim along the top, dark rim along the bottom
        rim = ImageChops.subtract(inner, inset_mask(inner, max(1, edge)))
        top = vgradient(w, h, (255, 255, 255, 150), (255, 255, 255, 0), [(0.5, (255, 255, 255, 0))])
        fill(img, top, rim)
        bot = vgradient(w, h, (0, 0, 0, 0), (0, 0, 0, 110), [(0.5, (0, 0, 0, 0))])
        fill(img, bot, rim)
    if gloss:
        g = inset_mask(inner, max(1, edge))
        bbox = g.getbbox()
        if bbox:
            x0, y0, x1, y1 = bbox
            gh = max(2, int((y1 - y0) * 0.5))
            band = ellipse_mask(w, h, (x0 - (x1 - x0) * 0.2, y0 - gh * 0.9,
                                       x1 + (x1 - x0) * 0.2, y0 + gh))
            gm = ImageChops.multiply(g, band)
            glo = new(w, h)
            glo.paste(vgradient(w, gh, (255, 255, 255, gloss_strength), (255, 255, 255, 8)), (0, y0))
            fill(img, glo, gm)
    return img


def text_image(text, font, fill_colour=(255, 255, 255), stroke=0, stroke_colour=(0, 0, 0),
               gradient=None, shadow_offset=None, shadow_blur=2, shadow_alpha=140, pad=None):
    """Render one line of text into a tight RGBA image with outline, optional vertical gradient
    fill (top, bottom) and optional soft drop shadow."""
    # The Korean bold face is much lighter than the Latin one: its strokes are thickened so that
    # a Korean caption carries the same weight and outline as an English one.
    heavy = max(1, round(font.size / 26)) if "Nanum" in getattr(font, "path", "") else 0
    if stroke and heavy:
        stroke += heavy
    if pad is None:
        pad = stroke + (abs(shadow_offset[1]) + shadow_blur * 2 if shadow_offset else 0) + 2
    probe = ImageDraw.Draw(Image.new("L", (1, 1)))
    x0, y0, x1, y1 = probe.textbbox((0, 0), text, font=font, stroke_width=max(stroke, heavy))
    w, h = x1 - x0 + 2 * pad, y1 - y0 + 2 * pad
    origin = (pad - x0, pad - y0)
    img = new(w, h)
    if stroke:
        sm = Image.new("L", (w, h), 0)
        ImageDraw.Draw(sm).text(origin, text, font=font, fill=255, stroke_width=stroke, stroke_fill=255)
    else:
        sm = None
    fm = Image.new("L", (w, h), 0)
    ImageDraw.Draw(fm).text(origin, text, font=font, fill=255, stroke_width=heavy, stroke_fill=255)
    if shadow_offset:
        base = sm if sm is not None else fm
        img.alpha_composite(shadow(base, shadow_offset, shadow_blur, shadow_alpha))
    if sm is not None:
        fill(img, stroke_colour, sm)
    if gradient:
        bb = fm.getbbox() or (0, 0, w, h)
        g = new(w, h)
        g.paste(vgradient(w, max(1, bb[3] - bb[1]), gradient[0], gradient[1]), (0, bb[1]))
        fill(img, g, fm)
    else:
        fill(img, fill_colour, fm)
    return img


def fit_font(text, lang, max_w, max_h, start, minimum=10, face_path=None):
    """The largest caption face (from `start` down) whose rendering of `text` fits the box."""
    probe = ImageDraw.Draw(Image.new("L", (1, 1)))
    size = start
    while size > minimum:
        f = fonts.face(face_path, size) if face_path else fonts.caption_face(lang, size)
        x0, y0, x1, y1 = probe.textbbox((0, 0), text, font=f)
        if x1 - x0 <= max_w and y1 - y0 <= max_h:
            return f
        size -= 1
    return fonts.face(face_path, minimum) if face_path else fonts.caption_face(lang, minimum)


def paste_centre(dst, src, cx, cy):
    """Composite `src` centred on (cx, cy) (floats are rounded)."""
    x = int(round(cx - src.width / 2))
    y = int(round(cy - src.height / 2))
    layer = new(*dst.size)
    layer.paste(src, (x, y))
    dst.alpha_composite(layer)
    return dst


def caption(dst, text, lang, box, colour=(255, 255, 255), stroke_colour=(20, 22, 48), start=40,
            stroke=3, gradient=None, shadow_offset=(0, 2), face_path=None):
    """Centre a fitted, outlined caption inside box = (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = box
    f = fit_font(text, lang, x1 - x0 - 2 * stroke, y1 - y0 - 2 * stroke, start, face_path=face_path)
    t = text_image(text, f, colour, stroke, stroke_colour, gradient, shadow_offset)
    # centre on the glyphs' ink box rather than the font's line box
    bb = t.getchannel("A").getbbox() or (0, 0, t.width, t.height)
    ink_cx = (bb[0] + bb[2]) / 2
    ink_cy = (bb[1] + bb[3]) / 2
    paste_centre(dst, t, (x0 + x1) / 2 + (t.width / 2 - ink_cx), (y0 + y1) / 2 + (t.height / 2 - ink_cy))
    return dst


def star_points(cx, cy, r_out, r_in, n=5, rotation=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def hexagon_points(cx, cy, rx, ry, flat=True):
    pts = []
    for i in range(6):
        a = math.radians(60 * i + (0 if flat else 30))
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def glow(w, h, colour, radius_frac=0.5, power=2.0):
    """A soft round glow (for particles and highlights) in `colour`, alpha fading outwards."""
    img = Image.new("RGBA", (w, h))
    px = img.load()
    cx, cy = w / 2, h / 2
    r = min(w, h) * radius_frac
    for y in range(h):
        for x in range(w):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
            a = max(0.0, 1.0 - d) ** power
            px[x, y] = (colour[0], colour[1], colour[2], int(round(255 * a)))
    return img


def mark_mask(w, h, kind, cx, cy, r):
    """The per-type symbol drawn on cells (a second cue beside colour)."""
    if kind == "dot":
        return ellipse_mask(w, h, (cx - r * 0.55, cy - r * 0.55, cx + r * 0.55, cy + r * 0.55))
    if kind == "ring":
        outer = ellipse_mask(w, h, (cx - r * 0.7, cy - r * 0.7, cx + r * 0.7, cy + r * 0.7))
        inner = ellipse_mask(w, h, (cx - r * 0.38, cy - r * 0.38, cx + r * 0.38, cy + r * 0.38))
        return ImageChops.subtract(outer, inner)
    if kind == "square":
        s = r * 0.55
        return rrect_mask(w, h, (cx - s, cy - s, cx + s, cy + s), r * 0.12)
    if kind == "triangle":
        return polygon_mask(w, h, [(cx, cy - r * 0.7), (cx + r * 0.7, cy + r * 0.5), (cx - r * 0.7, cy + r * 0.5)])
    if kind == "diamond":
        return polygon_mask(w, h, [(cx, cy - r * 0.75), (cx + r * 0.6, cy), (cx, cy + r * 0.75), (cx - r * 0.6, cy)])
    if kind == "plus":
        t = r * 0.22
        a = rrect_mask(w, h, (cx - r * 0.7, cy - t, cx + r * 0.7, cy + t), t * 0.5)
        b = rrect_mask(w, h, (cx - t, cy - r * 0.7, cx + t, cy + r * 0.7), t * 0.5)
        return ImageChops.lighter(a, b)
    if kind == "bar":
        t = r * 0.24
        return rrect_mask(w, h, (cx - r * 0.72, cy - t, cx + r * 0.72, cy + t), t * 0.5)
    if kind == "cross":
        t = r * 0.2
        k = r * 0.55
        def paint(d, s):
            d.line([((cx - k) * s, (cy - k) * s), ((cx + k) * s, (cy + k) * s)], fill=255, width=int(2 * t * s))
            d.line([((cx - k) * s, (cy + k) * s), ((cx + k) * s, (cy - k) * s)], fill=255, width=int(2 * t * s))
        return mask(w, h, paint)
    if kind == "star":
        return polygon_mask(w, h, star_points(cx, cy, r * 0.78, r * 0.34))
    if kind == "hatch":
        t = r * 0.14
        def paint(d, s):
            for k in (-0.5, 0.0, 0.5):
                d.line([((cx - r * 0.6 + k * r) * s, (cy + r * 0.6) * s),
                        ((cx + r * 0.6 + k * r) * s, (cy - r * 0.6) * s)], fill=255, width=int(2 * t * s))
        m = mask(w, h, paint)
        clip = rrect_mask(w, h, (cx - r * 0.62, cy - r * 0.62, cx + r * 0.62, cy + r * 0.62), r * 0.1)
        return ImageChops.multiply(m, clip)
    raise ValueError(kind)


def emboss_mark(img, kind, cx, cy, r, colour):
    """Stamp a type mark into a body: a darker symbol with a light lower edge."""
    w, h = img.size
    m = mark_mask(w, h, kind, cx, cy, r)
    hi = Image.new("L", (w, h), 0)
    hi.paste(m, (0, 1))
    fill(img, (255, 255, 255, 90), hi)
    fill(img, rgba(darken(colour, 0.5), 200), m)
    return img


def scale_alpha(img, factor):
    out = img.copy()
    out.putalpha(out.getchannel("A").point(lambda v: int(v * factor)))
    return out
