"""Sizes the screens' layouts depend on (the reasons are in tools/ASSETS.md)."""

DESIGN = (640, 960)

# Falling-block board: 36-unit cells on a 38-unit pitch; tiles cut at x = 36 t.
BOX_TILE = 36
NEXT_TILE = 120
CLASSIC_BOARD = (426, 730)      # "game_bg_box.png", placed at (2, 4) in the 430 x 810 board node
STRIP = (378, 38)               # end strips at (26, 38 i + 28): columns 0..9 span x 26..404
COMBO = (160, 120)
LEVEL_DIGIT = (36, 60)
SELECT_DIGIT = (24, 40)

# Hexa: 52-unit pitch, cell (c, r) at (60 + 52 c, 57 + 52 r) in the board.
HEX_CELL = 52
HEX_BOARD = (432, 740)          # placed at (640 - 432 - 25, 960 - 740) = (183, 220)
HEX_STRIP = (362, 52)           # at (36, 32 + 52 i): columns 0..6 span x 34..398

# 1010: 55-unit cells, grid 550 x 550 centred at (320, 480 + offset).
TENTEN_CELL = 55
TENTEN_BOARD = (570, 570)

# Brick breaker: box 640 wide so that its walls sit at x 40 and 600 and the brick columns,
# x = 323 + (c - 5) w + w / 2, fill 53..593 with w = 54.
BRICK = (54, 28)
BRICK_BOX = (640, 740)
CONTROL_STRIP = (640, 80)
BANNER = (640, 80)
