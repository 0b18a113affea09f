"""The heroes' looks: each class's "parts.xml" (its three slots Body, Head and
Hero with their items, and which items hide which slot), the colour palettes
of some parts ("_a.tga", "_b.tga", the common folder's for the body), the hero
colour palette "base_colors.tga" (Executioner takes the common one), and the
textures of the parts' texture sets ("Textures/Set1", "Textures/Set01" and the
common parts' "CommonTextures"). The part models themselves are written by
Tools/ModelGen: per class Body_0, Body_01 (on two digits), Head_0, Head_1,
Hero_0 (and the Wizard's Hero without number), and one common model per slot
that the items without a class file fall back to."""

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


def texture(colour):
    return tga_bytes([[(colour[0], colour[1], colour[2], 255)] * 8 for _ in range(8)])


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
        out[folder + "Textures/Set1/Look_1.tga"] = texture((180, 180, 200))
        out[folder + "Textures/Set01/Look_01.tga"] = texture((120, 90, 60))
        out[folder + "Textures/Set0/Look_0.tga"] = texture((200, 200, 200))
        # The parts' customiser masks: all of the part takes its colour A
        # (the red channel) and the belt's "Look_01" none.
        for look in ("Look_0", "Look_1", "Common_Look"):
            out[folder + f"{look}_customizer.tga"] = texture((255, 0, 0))
    out["3d/Heroes/Common/base_colors.tga"] = palette(BASE_COLOURS[1:])
    # The common body's palette A, for the body items without their own.
    out["3d/Heroes/Common/Common_Body_a.tga"] = palette(PART_PALETTES_A[1:])
    out["3d/CommonTextures/Common_Look.tga"] = texture((90, 200, 210))
    out["Cursors/Textures/Shadow.tga"] = tga_bytes([[(0, 0, 0, 128)] * 8 for _ in range(8)])
    return out
