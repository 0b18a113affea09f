#!/usr/bin/env python3
"""Fails when two pictures of one of the item, competence or event image sets
look alike: a player tells a spell, an item or a game by its picture, so each
one differs from every other of its set in a share of its pixels.
    Tools/GuiData/DistinctPictures.py Data/Gui"""
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import CompetenceImages  # noqa: E402

# Sets whose every picture names one thing a player picks or meets in a
# match: the competences, the match's consumables and the treasure games.
SETS = CompetenceImages.IMAGESETS + ["Consommables", "MiniGames"]
# Two pixels differ when a channel differs by more than this...
CHANNEL = 24
# ...and two pictures differ when at least this share of their pixels does.
SHARE = 0.05


def tga(path):
    with open(path, "rb") as f:
        data = f.read()
    width, height, depth = struct.unpack_from("<HHB", data, 12)
    if depth != 32:
        raise ValueError("%s: %d bits a pixel" % (path, depth))
    start = 18 + data[0]
    rows = []
    for y in range(height):
        offset = start + y * width * 4
        rows.append([tuple(data[offset + 4 * x:offset + 4 * x + 4]) for x in range(width)])
    # Stored from the bottom row up.
    return rows[::-1]


def pictures(folder, name):
    text = open(os.path.join(folder, "Imagesets", name + ".imageset"), encoding="utf-8").read()
    px = tga(os.path.join(folder, "Imagesets", name + ".tga"))
    out = []
    for image, x, y, w, h in re.findall(
            r'<Image name="([^"]*)" xPos="(\d+)" yPos="(\d+)" width="(\d+)" height="(\d+)"', text):
        x, y, w, h = int(x), int(y), int(w), int(h)
        out.append((image, (w, h), [px[y + j][x:x + w] for j in range(h)]))
    return out


def difference(a, b):
    """The share of pixels where the two pictures differ; their alpha weighs in."""
    differ = total = 0
    for row_a, row_b in zip(a, b):
        for pa, pb in zip(row_a, row_b):
            total += 1
            if pa[3] == 0 and pb[3] == 0:
                continue
            if max(abs(ca - cb) for ca, cb in zip(pa, pb)) > CHANNEL:
                differ += 1
    return differ / max(1, total)


def main(folder):
    failures = []
    for name in SETS:
        found = pictures(folder, name)
        for i in range(len(found)):
            for j in range(i + 1, len(found)):
                (na, sa, a), (nb, sb, b) = found[i], found[j]
                if sa == sb and difference(a, b) < SHARE:
                    failures.append("%s: %s and %s look alike (%.1f%% of pixels differ)" %
                                    (name, na, nb, 100 * difference(a, b)))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "Data/Gui"))
