"""The heroes' looks: each class's "parts.xml" (its three slots Body, Head and
Hero with their items, and which items hide which slot), the colour palettes
of some parts ("_a.tga", "_b.tga", the common folder's for the body), the hero
colour palette "base_colors.tga" (Executioner takes the common one), and the
textures of the parts' texture sets ("Textures/Set1", "Textures/Set01" and the
common parts' "CommonTextures"). The part models themselves are written by
Tools/ModelGen: per class Body_0, Body_01 (on two digits), Head_0, Head_1,
Hero_0 (and the Wizard's Hero without number), and one common model per slot
that the items without a class file fall back to, and the special pieces
(CustoSpe 1). Every part is textured with the costume atlas of its texture
set, the same in each: 4 x 8 swatches of 8 x 8 texels, each a material of the
pieces Tools/ModelGen/ModelBuilder.cpp cuts (its enum ESwatch, in order), and
the atlas's customiser mask beside the class's model says which of the
look's colours tints each swatch: red the part's colour A, green the hero's
colour, blue the part's colour B; a swatch without mask keeps its own."""

from GeneratedFiles import tga_bytes

# The slots of every class with their items; the Wizard's body 1 (a hooded
# robe) hides its head slot.
SLOTS = ["Body", "Head", "Hero"]
ITEMS = {"Body": (0, 1, 2), "Head": (0, 1, 2), "Hero": (0, 1)}
PARTS = {name: SLOTS for name in ("Wizard", "Thief", "Executioner")}
HIDDEN = {("Wizard", "Body", 1): "Head"}


def palette(colours):
    """One row of opaque pixels, read in order by the game."""
    return tga_bytes([[(r, g, b, 255) for r, g, b in colours]])


GOLD = (225, 185, 60)
# Each swatch: its colour, what its mask gives (r, g, b: 255 the whole
# colour, less for a part of it) and its pattern: "weave" (threads a shade
# apart), "stars" (gold stars, left untinted), "rings" (mail), "cord" (a
# twist), "folds", "strands" (hair), "stitch" (a seam) or None.
SWATCHES = [
    ((235, 235, 235), (255, 0, 0), "weave"),   # CLOTH_A
    ((240, 240, 240), (0, 0, 255), "weave"),   # TRIM_B
    ((125, 82, 48), (0, 0, 0), "stitch"),      # LEATHER
    ((180, 186, 196), (0, 0, 0), None),        # STEEL
    (GOLD, (0, 0, 0), None),                   # GOLD
    ((62, 40, 46), (0, 0, 0), None),           # LINING
    ((255, 255, 255), (0, 255, 0), None),      # SKIN
    ((245, 225, 140), (0, 0, 0), None),        # EYES
    ((235, 235, 235), (255, 0, 0), "stars"),   # STARS_A
    ((170, 175, 182), (0, 0, 0), "rings"),     # CHAIN
    ((210, 214, 224), (110, 0, 0), None),      # PLATE_A
    ((96, 96, 102), (255, 0, 0), "weave"),     # DARK_A
    ((240, 240, 240), (0, 0, 255), "cord"),    # ROPE_B
    ((190, 140, 95), (150, 0, 0), "stitch"),   # LEATHER_A
    ((235, 235, 235), (0, 0, 255), "folds"),   # CLOTH_B
    ((225, 220, 210), (0, 0, 0), "strands"),   # FUR
    ((232, 232, 238), (0, 0, 0), "strands"),   # HAIR_WHITE
    ((60, 40, 28), (0, 0, 0), "strands"),      # HAIR_BROWN
    ((36, 29, 29), (0, 0, 0), "strands"),      # HAIR_BLACK
    ((45, 55, 135), (0, 0, 0), "weave"),       # DEEP_BLUE
    ((42, 42, 50), (0, 0, 0), "weave"),        # CHARCOAL
    ((125, 30, 30), (0, 0, 0), "weave"),       # BLOOD_RED
    ((45, 55, 135), (0, 0, 0), "stars"),       # STARS_BLUE
    ((90, 110, 70), (0, 0, 0), "weave"),       # FELT
    ((120, 85, 55), (0, 0, 0), "weave"),       # BROWN_CLOTH
]
ATLAS_COLUMNS, ATLAS_ROWS, SWATCH = 4, 8, 8
STARS = {(2, 2), (5, 5), (1, 6), (6, 1)}


def swatch_texel(index, x, y):
    """The colour and the mask of a swatch's texel (x, y within it)."""
    if index >= len(SWATCHES):
        return (128, 128, 128), (0, 0, 0)
    colour, mask, pattern = SWATCHES[index]
    factor = 1.0
    if pattern == "stars" and ((x, y) in STARS or (x - 1, y) in STARS or (x, y - 1) in STARS):
        return GOLD, (0, 0, 0)
    if pattern == "weave":
        factor = 0.94 if (x + y) % 2 else 1.0
    elif pattern == "rings":
        factor = 0.7 if (x % 3 == 0) != (y % 3 == 0) else 1.05
    elif pattern == "cord":
        factor = 0.78 if (x + y) % 4 == 0 else 1.0
    elif pattern == "folds":
        factor = 0.85 if x % 4 == 3 else 1.0
    elif pattern == "strands":
        factor = 0.82 if x % 3 == 1 else 1.0
    elif pattern == "stitch":
        factor = 0.75 if y == 4 and x % 2 == 0 else 1.0
    return tuple(max(0, min(255, int(c * factor))) for c in colour), mask


def atlas(mask):
    rows = []
    for y in range(ATLAS_ROWS * SWATCH):
        row = []
        for x in range(ATLAS_COLUMNS * SWATCH):
            index = (y // SWATCH) * ATLAS_COLUMNS + x // SWATCH
            colour, weights = swatch_texel(index, x % SWATCH, y % SWATCH)
            row.append((*(weights if mask else colour), 255))
        rows.append(row)
    return tga_bytes(rows)


def parts_xml(name):
    lines = ['<?xml version="1.0"?>', "<parts>"]
    for part in PARTS[name]:
        lines.append("    <part>")
        lines.append(f"        <name>{part}</name>")
        for variant in ITEMS[part]:
            lines.append(f"        <index>{variant}</index>")
            if (name, part, variant) in HIDDEN:
                lines.append(f"        <hidden_{variant}>{HIDDEN[(name, part, variant)]}</hidden_{variant}>")
        lines.append("    </part>")
    lines.append("</parts>")
    return "\n".join(lines) + "\n"


BASE_COLOURS = [(240, 220, 190), (200, 160, 120), (150, 100, 70), (90, 60, 40), (250, 250, 250)]
PART_PALETTES_A = [(200, 30, 30), (30, 160, 40), (40, 60, 200), (220, 200, 40)]
PART_PALETTES_B = [(20, 20, 20), (120, 120, 120), (230, 230, 230)]


def files():
    out = {}
    for name, parts in PARTS.items():
        folder = f"3d/Heroes/{name}/"
        out[folder + "parts.xml"] = parts_xml(name)
        if name != "Executioner":
            out[folder + "base_colors.tga"] = palette(BASE_COLOURS)
        # The body has both palettes in its two class variants (the second
        # named on two digits, as its model), the head only palette B in
        # variant 1; the hero slot has none.
        for variant in ("0", "01"):
            out[folder + f"{name}_Body_{variant}_a.tga"] = palette(PART_PALETTES_A)
            out[folder + f"{name}_Body_{variant}_b.tga"] = palette(PART_PALETTES_B)
        out[folder + f"{name}_Head_1_b.tga"] = palette(PART_PALETTES_B)
        # The costume atlas in each texture set, and its mask for each.
        for texture_set, look in (("Set0", "Look_0"), ("Set01", "Look_01"), ("Set1", "Look_1")):
            out[folder + f"Textures/{texture_set}/{look}.tga"] = atlas(False)
        for look in ("Look_0", "Look_01", "Look_1", "Common_Look"):
            out[folder + f"{look}_customizer.tga"] = atlas(True)
    out["3d/Heroes/Common/base_colors.tga"] = palette(BASE_COLOURS[1:])
    # The common body's palette A, for the body items without their own.
    out["3d/Heroes/Common/Common_Body_a.tga"] = palette(PART_PALETTES_A[1:])
    out["3d/CommonTextures/Common_Look.tga"] = atlas(False)
    out["Cursors/Textures/Shadow.tga"] = tga_bytes([[(0, 0, 0, 128)] * 8 for _ in range(8)])
    return out
