#!/usr/bin/env python3
"""Fails when two pictures of one of the item, costume, competence, state or
event image sets look alike: a player tells a spell, an item or a game by its picture, so each
one differs from every other of its set in a share of its pixels, and in its
outline: the same drawing in other colours is alike too.
    Tools/GuiData/DistinctPictures.py Data/Gui"""
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import CompetenceImages  # noqa: E402

# Sets whose every picture names one thing a player picks or meets in a
# match: the competences, the match's consumables, the treasure games, the
# charms, the costumes and the weapons of every class and the state effects
# on a hero, each told by its drawing...
SETS = CompetenceImages.IMAGESETS + ["Consommables", "MiniGames", "Grigris", "Custo", "Weapon", "Etats"]
# ...and the special pieces, where each class's "no ornament" is one ring in
# the class's colour: two of them differ in their pixels.
COLOURED_SETS = ["CustoSpe"]
# Sets of which only some pictures belong together: the marks of a spell
# slot, the open and the closed slot, the ultimate's medal and the cross of a
# spell out of reach.
PARTS = {"ThalkLook": ["Sort_Open", "Sort_Close", "ultime", "unvailable"]}
# Two pixels differ when a channel differs by more than this...
CHANNEL = 24
# ...and two pictures differ when at least this share of their pixels does.
SHARE = 0.05
# A picture's outline: the pixels where a channel steps by this much to the
# next pixel right or below. Two outlines differ by the share of their
# pixels that the other lacks (within a pixel on pictures of 48 pixels and
# more); below this share the two are one drawing.
STEP = 40
OUTLINE_SHARE = 0.03
# The lit and the grey ring of a spell that stays on: one mark in two states.
STATES_OF_ONE = {frozenset(("ActivableOn", "ActivableOff"))}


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


def outline(rows):
    """The set of (x, y) where the picture steps to its right or lower neighbour."""
    out = set()
    for y, row in enumerate(rows):
        for x, p in enumerate(row):
            for q in (row[x + 1] if x + 1 < len(row) else p, rows[y + 1][x] if y + 1 < len(rows) else p):
                if max(abs(c - d) for c, d in zip(p, q)) >= STEP:
                    out.add((x, y))
                    break
    return out


def outline_difference(a, b, reach):
    """The share of the two outlines' pixels with no pixel of the other within reach."""
    def lacking(one, other):
        return sum(1 for x, y in one
                   if not any((x + i, y + j) in other for i in range(-reach, reach + 1) for j in range(-reach, reach + 1)))
    return (lacking(a, b) + lacking(b, a)) / max(1, len(a) + len(b))


def alike(a, b, outlines=None, drawn=True):
    """Why two pictures of one size look alike, or None; their outlines may be
    given; pictures not told by their drawing only by their pixels."""
    share = difference(a, b)
    if share < SHARE:
        return "%.1f%% of pixels differ" % (100 * share)
    if not drawn:
        return None
    reach = 1 if len(a) >= 48 else 0
    lines = outline_difference(*(outlines or (outline(a), outline(b))), reach)
    if lines < OUTLINE_SHARE:
        return "one drawing in other colours: %.1f%% of the outlines differ" % (100 * lines)
    return None


def self_check(found):
    """The measure itself: a picture and its copy with the colours turned look alike."""
    _, _, rows = max(found, key=lambda f: len(outline(f[2])))
    turned = [[(p[2], p[0], p[1], p[3]) for p in row] for row in rows]
    return alike(rows, turned) is not None


def main(folder):
    failures = []
    for name in SETS + COLOURED_SETS + list(PARTS):
        found = [f for f in pictures(folder, name) if name not in PARTS or f[0] in PARTS[name]]
        drawn = name not in COLOURED_SETS
        outlines = [outline(rows) if drawn else None for _, _, rows in found]
        if drawn and not self_check(found):
            failures.append("%s: a picture and its copy in other colours are not found alike" % name)
        for i in range(len(found)):
            for j in range(i + 1, len(found)):
                (na, sa, a), (nb, sb, b) = found[i], found[j]
                same = sa == sb and frozenset((na, nb)) not in STATES_OF_ONE
                why = alike(a, b, (outlines[i], outlines[j]), drawn) if same else None
                if why:
                    failures.append("%s: %s and %s look alike (%s)" % (name, na, nb, why))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "Data/Gui"))
