#!/usr/bin/env python3
"""Writes the game's mouse cursors into Data/Cursors: 32x32 true-colour TGA
images (rows from the top) and the ".ac" lists of the animated ones.

Run from the repository root: python3 Tools/CursorGen/make_cursors.py
"""
import math
import os
import struct
import sys

SIZE = 32
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Data", "Cursors")


def blank():
    return [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]


def arrow(fill, outline=(0, 0, 0, 255), tip=(0, 0)):
    image = blank()
    tx, ty = tip
    for y in range(20):
        for x in range(y // 2 + 1):
            inside = x < y // 2 - 1 and y < 18
            colour = fill if inside or (x == 0 and y < 18) else outline
            if 0 <= tx + x < SIZE and 0 <= ty + y < SIZE:
                image[ty + y][tx + x] = colour if inside else outline
    return image


def ring(colour, radius, width=2.0, centre=(15, 15)):
    image = blank()
    cx, cy = centre
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x - cx, y - cy)
            if abs(d - radius) < width / 2 or (abs(x - cx) < 1 and d < radius + 4) or (abs(y - cy) < 1 and d < radius + 4):
                image[y][x] = colour
    return image


def box(colour, x0, y0, x1, y1, image=None):
    image = image or blank()
    for y in range(y0, y1):
        for x in range(x0, x1):
            image[y][x] = colour
    return image


def spinner(step, steps=4):
    image = blank()
    for i in range(steps):
        angle = 2 * math.pi * i / steps
        shade = 255 if i == step else 90
        cx = int(15 + 9 * math.cos(angle))
        cy = int(15 + 9 * math.sin(angle))
        box((shade, shade, 64, 255), cx - 3, cy - 3, cx + 3, cy + 3, image)
    return image


def write_tga(name, image):
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, SIZE, SIZE, 32, 8 | 0x20)
    body = bytearray()
    for row in image:
        for (r, g, b, a) in row:
            body += bytes((b, g, r, a))
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(header + bytes(body))


def write_list(name, files):
    lines = ["<Cursor>"] + ["    <File>%s</File>" % f for f in files] + ["</Cursor>", ""]
    with open(os.path.join(OUT, name), "w", newline="\n") as f:
        f.write("\n".join(lines))


def main():
    os.makedirs(OUT, exist_ok=True)
    write_tga("Normal.tga", arrow((255, 255, 255, 255)))
    write_tga("NormalHover1.tga", arrow((255, 230, 140, 255)))
    write_tga("NormalHover2.tga", arrow((255, 200, 80, 255)))
    write_list("Normal.ac", ["NormalHover1.tga", "NormalHover2.tga"])
    for i in range(4):
        write_tga("Loading%d.tga" % (i + 1), spinner(i))
    write_list("Loading.ac", ["Loading%d.tga" % (i + 1) for i in range(4)])
    write_tga("Cible.tga", ring((255, 60, 60, 255), 8))
    write_tga("Drag.tga", box((200, 200, 255, 255), 4, 4, 20, 20, arrow((255, 255, 255, 255))))
    write_tga("Fight.tga", arrow((255, 80, 80, 255)))
    write_tga("Fight2.tga", arrow((200, 40, 40, 255)))
    write_tga("Grab.tga", box((230, 190, 140, 255), 6, 8, 22, 24))
    write_tga("Work.tga", arrow((140, 220, 140, 255)))
    write_tga("Listen.tga", ring((140, 180, 255, 255), 6, centre=(10, 10)))
    write_tga("No.tga", ring((255, 0, 0, 255), 10, 3.0))
    write_tga("RightClick1.tga", arrow((255, 255, 255, 255)))
    write_tga("RightClick2.tga", box((120, 160, 255, 255), 14, 14, 24, 24, arrow((255, 255, 255, 255))))
    write_list("RightClick.ac", ["RightClick1.tga", "RightClick2.tga"])
    return 0


if __name__ == "__main__":
    sys.exit(main())
