"""The image sets the tool tips' cards and the hero pop-up name: "Marrak"
(the cards' frame, the cost and cooldown pictograms, the life pictogram and
the twelve statistic pictograms of Pictograms.py), "TEXTURE_GUI" (an inventory slot) and
"Portraits" (the placeholder portrait). Each is its own image with its own
imageset file, listed in the look's scheme.  Called by MakeGuiData.py."""

import math
import os

import GuiXml
import Pictograms

# Image set -> (atlas width, height, {image: (x, y, width, height)}).
SETS = {
    "Marrak": (128, 128, dict(
        [("Picto_Mana", (0, 0, 16, 16)), ("Picto_CD", (16, 0, 16, 16)), ("PictoVie", (32, 0, 16, 16)),
         ("Cadre_Info_Top", (0, 96, 64, 12)), ("Cadre_Info_Strech", (0, 108, 64, 8)),
         ("Cadre_Info_Bottom", (0, 116, 64, 4))] +
        [("Stat%d" % (i + 1), (16 * (i % 8), 32 + 16 * (i // 8), 16, 16)) for i in range(12)])),
    "TEXTURE_GUI": (64, 64, {"NSlotIcon": (0, 0, 64, 64)}),
    "Portraits": (64, 64, {"Placeholder": (0, 0, 64, 64)}),
}

# The mana pictogram is blue as the cost value it stands beside, the
# cooldown one a white clock as its value; life red.
MANA_BLUE = (0, 176, 233, 255)
CLOCK_WHITE = (240, 240, 240, 255)
LIFE_RED = (210, 30, 30, 255)
GOLD = (200, 160, 80, 255)
STONE = (38, 32, 28, 255)
SLOT_EDGE = (110, 80, 30, 255)
SLOT_INSIDE = (24, 20, 18, 255)


def stat_colour(index):
    """Twelve hues around the wheel, bright enough on the dark card."""
    hue = index / 12.0 * 6.0
    sector, rest = int(hue), hue - int(hue)
    ramps = [(1, rest, 0), (1 - rest, 1, 0), (0, 1, rest), (0, 1 - rest, 1), (rest, 0, 1), (1, 0, 1 - rest)]
    r, g, b = ramps[sector % 6]
    return (int(60 + 190 * r), int(60 + 190 * g), int(60 + 190 * b), 255)


def disc(px, region, colour, ring=0.0):
    """An anti-aliased disc (or, with ring > 0, a ring that wide) in the region."""
    x0, y0, w, h = region
    radius = min(w, h) / 2.0 - 0.5
    for y in range(h):
        for x in range(w):
            d = math.hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0)
            coverage = max(0.0, min(1.0, radius - d + 0.5))
            if ring > 0.0:
                coverage = min(coverage, max(0.0, min(1.0, d - (radius - ring) + 0.5)))
            # A disc may run past the image's foot (shoulders): cut there.
            if coverage > 0.0 and y0 + y < len(px):
                r, g, b, a = colour
                px[y0 + y][x0 + x] = (r, g, b, int(a * coverage + 0.5))


def rectangle(px, region, colour):
    x0, y0, w, h = region
    for y in range(h):
        for x in range(w):
            px[y0 + y][x0 + x] = colour


def marrak(images):
    width, height = SETS["Marrak"][:2]
    px = [[(0, 0, 0, 0)] * width for _ in range(height)]
    disc(px, images["Picto_Mana"], MANA_BLUE)
    # A clock: a white ring with a hand from the middle up.
    x0, y0, w, h = images["Picto_CD"]
    disc(px, images["Picto_CD"], CLOCK_WHITE, ring=2.0)
    rectangle(px, (x0 + w // 2 - 1, y0 + 3, 2, h // 2 - 3), CLOCK_WHITE)
    disc(px, images["PictoVie"], LIFE_RED)
    for i in range(12):
        Pictograms.stat(px, images["Stat%d" % (i + 1)], i + 1)
    frame(px, images["Cadre_Info_Top"], images["Cadre_Info_Strech"], images["Cadre_Info_Bottom"], 3, STONE)
    return px


def frame(px, top, stretch, bottom, band, inside):
    """A window frame in three stretchable pieces: a gold top over a band of
    that many rows, gold sides around the inside colour, a gold foot."""
    x0, y0, w, h = top
    rectangle(px, (x0, y0, w, h), GOLD)
    rectangle(px, (x0 + 2, y0 + band, w - 4, h - band), inside)
    x0, y0, w, h = stretch
    rectangle(px, (x0, y0, w, h), GOLD)
    rectangle(px, (x0 + 2, y0, w - 4, h), inside)
    rectangle(px, bottom, GOLD)


def slot(images):
    width, height = SETS["TEXTURE_GUI"][:2]
    px = [[(0, 0, 0, 0)] * width for _ in range(height)]
    x0, y0, w, h = images["NSlotIcon"]
    rectangle(px, (x0, y0, w, h), SLOT_EDGE)
    rectangle(px, (x0 + 3, y0 + 3, w - 6, h - 6), SLOT_INSIDE)
    return px


def placeholder(images):
    """A grey head and shoulders on a dark ground."""
    width, height = SETS["Portraits"][:2]
    px = [[(40, 36, 34, 255)] * width for _ in range(height)]
    x0, y0, w, h = images["Placeholder"]
    disc(px, (x0 + w // 4, y0 + h // 8, w // 2, h // 2), (150, 146, 140, 255))
    disc(px, (x0 + w // 8, y0 + h * 5 // 8, w * 3 // 4, h * 3 // 4), (150, 146, 140, 255))
    return px


PAINTERS = {"Marrak": marrak, "TEXTURE_GUI": slot, "Portraits": placeholder}

# The image sets the look's scheme lists for this module.
IMAGESETS = list(SETS)


def imageset(name):
    return imageset_text(name, *SETS[name])


def imageset_text(name, width, height, images):
    """The imageset file of a set's images, each (x, y, width, height) inside the atlas."""
    lines = ['<?xml version="1.0" ?>',
             '<Imageset version="2" name="%s" imagefile="Imagesets/%s.tga" nativeHorzRes="1024" '
             'nativeVertRes="768" autoScaled="false">' % (name, name)]
    for image, (x, y, w, h) in images.items():
        assert x + w <= width and y + h <= height, image
        lines.append('    <Image name="%s" xPos="%d" yPos="%d" width="%d" height="%d" />' % (image, x, y, w, h))
    lines.append('</Imageset>')
    return GuiXml.pretty("\n".join(lines) + "\n")


def files():
    out = {}
    for name, (_width, _height, images) in SETS.items():
        out[os.path.join("Imagesets", name + ".tga")] = GuiXml.tga_bytes(PAINTERS[name](images))
        out[os.path.join("Imagesets", name + ".imageset")] = imageset(name)
    return out
