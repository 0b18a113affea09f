#!/usr/bin/env python3
"""Writes the start-up banner picture: python3 Tools/SplashGen/MakeSplash.py Data/Gui/Splash.bmp

A 24-bit Windows bitmap. White is the banner's transparent colour, so the
picture is a dark panel with a gold frame and the game's name on white.
"""
import struct
import sys

WIDTH, HEIGHT = 480, 200
WHITE = (255, 255, 255)
PANEL = (28, 30, 44)
GOLD = (214, 168, 62)
SHADE = (120, 92, 30)

# 5x7 capitals, one text row per line, "#" lit.
GLYPHS = {
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "K": ["#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"],
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "V": ["#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    " ": ["     "] * 7,
}


def picture():
    rows = [[WHITE] * WIDTH for _ in range(HEIGHT)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(HEIGHT, y1)):
            for x in range(max(0, x0), min(WIDTH, x1)):
                rows[y][x] = colour

    margin, radius = 8, 18
    for y in range(margin, HEIGHT - margin):
        for x in range(margin, WIDTH - margin):
            # Rounded corners: points outside the corner circles stay white.
            cx = min(max(x, margin + radius), WIDTH - margin - radius - 1)
            cy = min(max(y, margin + radius), HEIGHT - margin - radius - 1)
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if d2 > radius * radius:
                continue
            edge = radius * radius - d2 < 2 * radius * 3 and (x != cx or y != cy)
            border = (x < margin + 4 or x >= WIDTH - margin - 4 or y < margin + 4 or y >= HEIGHT - margin - 4)
            rows[y][x] = GOLD if (border or edge) else PANEL

    text, scale = "SKARVEL", 9
    text_width = len(text) * 6 * scale - scale
    x0, y0 = (WIDTH - text_width) // 2, (HEIGHT - 7 * scale) // 2
    for i, letter in enumerate(text):
        for gy, line in enumerate(GLYPHS[letter]):
            for gx, cell in enumerate(line):
                if cell == "#":
                    lx, ly = x0 + (i * 6 + gx) * scale, y0 + gy * scale
                    fill(lx + 3, ly + 3, lx + scale + 3, ly + scale + 3, SHADE)
                    fill(lx, ly, lx + scale, ly + scale, GOLD)
    return rows


def write_bmp(path, rows):
    stride = (WIDTH * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # bottom row first
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        pixels += line
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


if __name__ == "__main__":
    write_bmp(sys.argv[1] if len(sys.argv) > 1 else "Data/Gui/Splash.bmp", picture())
