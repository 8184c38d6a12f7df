"""Small pictograms drawn as masks (white on black) inside a box; callers colour them."""
import math

from PIL import Image, ImageChops

from . import draw as D


def strokes(w, h, segments, width, round_caps=True):
    def paint(d, s):
        for seg in segments:
            pts = [(x * s, y * s) for x, y in seg]
            d.line(pts, fill=255, width=int(width * s), joint="curve")
            if round_caps:
                r = width * s / 2
                for x, y in (pts[0], pts[-1]):
                    d.ellipse([x - r, y - r, x + r, y + r], fill=255)
    return D.mask(w, h, paint)


def arrow(w, h, box, direction):
    """A bold arrow pointing "left", "right", "up" or "down"."""
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hw, hh = (x1 - x0) / 2, (y1 - y0) / 2
    pts = [(-1, 0), (0.05, -1), (0.05, -0.42), (1, -0.42), (1, 0.42), (0.05, 0.42), (0.05, 1)]
    if direction == "left":
        tr = [(cx + px * hw, cy + py * hh) for px, py in pts]
    elif direction == "right":
        tr = [(cx - px * hw, cy + py * hh) for px, py in pts]
    elif direction == "up":
        tr = [(cx + py * hw, cy + px * hh) for px, py in pts]
    else:
        tr = [(cx + py * hw, cy - px * hh) for px, py in pts]
    return D.polygon_mask(w, h, tr)


def chevrons_down(w, h, cx, cy, size, count=2):
    segs = []
    for i in range(count):
        y = cy - size * 0.45 + i * size * 0.55
        segs.append([(cx - size * 0.6, y), (cx, y + size * 0.45), (cx + size * 0.6, y)])
    return strokes(w, h, segs, size * 0.26)


def rotate_arrow(w, h, cx, cy, r):
    """A clockwise circular arrow."""
    def paint(d, s):
        bw = r * 0.34
        d.arc([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], start=-60, end=210,
              fill=255, width=int(bw * s))
    m = D.mask(w, h, paint)
    a = math.radians(-60)
    tip_x, tip_y = cx + r * math.cos(a), cy + r * math.sin(a)
    head = D.polygon_mask(w, h, [(tip_x - r * 0.55, tip_y - r * 0.05), (tip_x + r * 0.42, tip_y - r * 0.2),
                                 (tip_x + r * 0.05, tip_y + r * 0.62)])
    return ImageChops.lighter(m, head)


def pause_bars(w, h, cx, cy, size):
    a = D.rrect_mask(w, h, (cx - size * 0.45, cy - size * 0.5, cx - size * 0.12, cy + size * 0.5), size * 0.08)
    b = D.rrect_mask(w, h, (cx + size * 0.12, cy - size * 0.5, cx + size * 0.45, cy + size * 0.5), size * 0.08)
    return ImageChops.lighter(a, b)


def cross(w, h, cx, cy, size, width=None):
    k = size / 2
    return strokes(w, h, [[(cx - k, cy - k), (cx + k, cy + k)], [(cx - k, cy + k), (cx + k, cy - k)]],
                  width or size * 0.28)


def house(w, h, cx, cy, size):
    roof = D.polygon_mask(w, h, [(cx, cy - size * 0.55), (cx + size * 0.6, cy - size * 0.02),
                                 (cx - size * 0.6, cy - size * 0.02)])
    body = D.rrect_mask(w, h, (cx - size * 0.4, cy - size * 0.1, cx + size * 0.4, cy + size * 0.5), size * 0.05)
    door = D.rrect_mask(w, h, (cx - size * 0.12, cy + size * 0.15, cx + size * 0.12, cy + size * 0.5), size * 0.04)
    return ImageChops.subtract(ImageChops.lighter(roof, body), door)


def gear(w, h, cx, cy, r):
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (1, 2) else r * 0.78
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    body = D.polygon_mask(w, h, pts)
    hole = D.ellipse_mask(w, h, (cx - r * 0.32, cy - r * 0.32, cx + r * 0.32, cy + r * 0.32))
    return ImageChops.subtract(body, hole)


def trophy(w, h, cx, cy, size):
    cup = D.mask(w, h, lambda d, s: d.pieslice([(cx - size * 0.42) * s, (cy - size * 0.75) * s,
                                                (cx + size * 0.42) * s, (cy + size * 0.15) * s], 0, 180, fill=255))
    top = D.rrect_mask(w, h, (cx - size * 0.42, cy - size * 0.5, cx + size * 0.42, cy - size * 0.28), 2)
    stem = D.rrect_mask(w, h, (cx - size * 0.08, cy + size * 0.1, cx + size * 0.08, cy + size * 0.32), 1)
    base = D.rrect_mask(w, h, (cx - size * 0.3, cy + size * 0.3, cx + size * 0.3, cy + size * 0.44), 3)
    handles = strokes(w, h, [[(cx - size * 0.42, cy - size * 0.4), (cx - size * 0.58, cy - size * 0.32),
                             (cx - size * 0.36, cy - size * 0.08)],
                            [(cx + size * 0.42, cy - size * 0.4), (cx + size * 0.58, cy - size * 0.32),
                             (cx + size * 0.36, cy - size * 0.08)]], size * 0.08)
    m = cup
    for part in (top, stem, base, handles):
        m = ImageChops.lighter(m, part)
    return m


def podium(w, h, cx, cy, size):
    u = size / 3
    a = D.rrect_mask(w, h, (cx - 1.5 * u, cy, cx - 0.5 * u, cy + u), 2)
    b = D.rrect_mask(w, h, (cx - 0.5 * u, cy - 0.6 * u, cx + 0.5 * u, cy + u), 2)
    c = D.rrect_mask(w, h, (cx + 0.5 * u, cy + 0.3 * u, cx + 1.5 * u, cy + u), 2)
    s = D.polygon_mask(w, h, D.star_points(cx, cy - 1.2 * u, 0.5 * u, 0.22 * u))
    m = a
    for part in (b, c, s):
        m = ImageChops.lighter(m, part)
    return m


def question(w, h, cx, cy, size, font):
    t = D.text_image("?", font, (255, 255, 255), 0)
    m = Image.new("L", (w, h), 0)
    a = t.getchannel("A")
    m.paste(a, (int(cx - t.width / 2), int(cy - t.height / 2)))
    return m


def heart(w, h, cx, cy, size):
    r = size * 0.27
    a = D.ellipse_mask(w, h, (cx - 2 * r, cy - size * 0.42, cx, cy - size * 0.42 + 2 * r))
    b = D.ellipse_mask(w, h, (cx, cy - size * 0.42, cx + 2 * r, cy - size * 0.42 + 2 * r))
    c = D.polygon_mask(w, h, [(cx - 1.95 * r, cy - size * 0.42 + r * 1.25), (cx + 1.95 * r, cy - size * 0.42 + r * 1.25),
                              (cx, cy + size * 0.45)])
    return ImageChops.lighter(ImageChops.lighter(a, b), c)


def clock(w, h, cx, cy, r):
    ring = ImageChops.subtract(D.ellipse_mask(w, h, (cx - r, cy - r, cx + r, cy + r)),
                               D.ellipse_mask(w, h, (cx - r * 0.78, cy - r * 0.78, cx + r * 0.78, cy + r * 0.78)))
    hands = strokes(w, h, [[(cx, cy - r * 0.55), (cx, cy), (cx + r * 0.4, cy + r * 0.1)]], r * 0.16)
    return ImageChops.lighter(ring, hands)


def magnet(w, h, cx, cy, size):
    def paint(d, s):
        d.arc([(cx - size * 0.42) * s, (cy - size * 0.5) * s, (cx + size * 0.42) * s, (cy + size * 0.34) * s],
              start=0, end=180, fill=255, width=int(size * 0.26 * s))
    m = D.mask(w, h, paint)
    legs = ImageChops.lighter(
        D.rrect_mask(w, h, (cx - size * 0.42, cy - size * 0.5, cx - size * 0.16, cy - size * 0.05), 1),
        D.rrect_mask(w, h, (cx + size * 0.16, cy - size * 0.5, cx + size * 0.42, cy - size * 0.05), 1))
    # a U opening upwards, as the paddle catches from above
    return ImageChops.lighter(m, legs)
