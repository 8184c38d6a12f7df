"""The one palette every image draws from."""

# Screen backgrounds: deep night blue, lighter towards the top.
BG_TOP = (38, 52, 112)
BG_BOTTOM = (12, 16, 44)
BG_GLOW = (92, 120, 230)

# Panels and frames.
PANEL_TOP = (52, 68, 138)
PANEL_BOTTOM = (28, 36, 84)
PANEL_EDGE = (150, 178, 255)
PANEL_DARK = (16, 20, 52)
WELL = (10, 13, 34)
WELL_EDGE = (40, 52, 110)

# Text.
WHITE = (255, 255, 255)
INK = (20, 22, 48)
GOLD = (255, 211, 8)          # the colour of every in-game number label
GOLD_LIGHT = (255, 238, 140)
GOLD_DARK = (196, 120, 0)
SOFT = (190, 204, 255)

# Button families.
BLUE = (58, 126, 236)
TEAL = (24, 176, 164)
GREEN = (78, 186, 72)
ORANGE = (246, 150, 38)
RED = (228, 70, 74)
PURPLE = (146, 94, 226)
PINK = (232, 90, 178)
GREY = (128, 136, 156)

# The nine Classic block types (tile 0..8) and the grey of rising rows (tile 9). Each type also
# carries its own mark, so the types stay apart without relying on hue alone.
BLOCK_COLOURS = [
    (232, 64, 64),     # 0 red
    (247, 148, 29),    # 1 orange
    (250, 212, 38),    # 2 yellow
    (70, 188, 76),     # 3 green
    (26, 182, 178),    # 4 teal
    (60, 140, 240),    # 5 blue
    (134, 92, 224),    # 6 violet
    (232, 92, 180),    # 7 pink
    (168, 116, 66),    # 8 brown
    (132, 140, 158),   # 9 grey (rising rows)
]
BLOCK_MARKS = ["dot", "square", "triangle", "diamond", "plus", "bar", "cross", "star", "ring", "hatch"]

# Hexa types 1..7, keyed to the explosion colours the game uses for them.
HEX_COLOURS = {
    1: (236, 52, 60),      # red
    2: (250, 226, 72),     # yellow
    3: (58, 86, 238),      # blue
    4: (228, 56, 190),     # magenta
    5: (34, 200, 226),     # cyan
    6: (80, 226, 82),      # green
    7: (246, 150, 38),     # orange
}
HEX_MARKS = {1: "dot", 2: "triangle", 3: "square", 4: "cross", 5: "diamond", 6: "plus", 7: "star"}

# 1010 cell images 01..08.
TENTEN_COLOURS = [
    (236, 84, 84), (248, 160, 48), (246, 208, 54), (96, 196, 88),
    (36, 186, 190), (72, 142, 238), (148, 104, 230), (232, 104, 186),
]

# Brick types 1..8 (ordinary), 9 (three hits), 10 (indestructible).
BRICK_COLOURS = [
    (232, 70, 70), (246, 150, 38), (246, 206, 50), (84, 190, 80),
    (30, 178, 176), (64, 138, 238), (142, 96, 226), (230, 96, 178),
]
BRICK_STRONG = (176, 184, 206)
BRICK_STEEL = (96, 104, 122)


def mix(a, b, t):
    """Linear blend of two colours (t = 0 gives a)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def lighten(c, t):
    return mix(c, WHITE, t)


def darken(c, t):
    return mix(c, (0, 0, 0), t)


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)
