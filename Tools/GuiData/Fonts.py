"""The game's fonts: the "Qlassik_TB" sizes on DejaVu faces, with the glyph
effects the game's font type reads from "FontEffect".  Called by
MakeGuiData.py."""

import os

# (name, face, size, effect or None, language sub-folder or None).  One font
# ships only in the "Eng" sub-folder: the GUI finds it there while fonts load.
FONTS = [
    ("Qlassik_TB-10", "DejaVuSans-Bold", 10, "Border", None),
    ("Qlassik_TB-8", "DejaVuSans-Bold", 8, "Shadow", None),
    ("Qlassik_TB-6", "DejaVuSans-Bold", 6, None, None),
    ("Qlassik_TB-7", "DejaVuSans-Bold", 7, None, None),
    ("Qlassik_TB-4", "DejaVuSans-Bold", 4, None, "Eng"),
    ("Arial-8", "DejaVuSans", 8, None, None),
    # The cards of the spell and item tool tips.
    ("Trebuchet-8", "DejaVuSans", 8, None, None),
    ("Trebucheti-8", "DejaVuSans-Oblique", 8, None, None),
    ("Qlassik_TB-7", "DejaVuSans-Bold", 7, None, None),
]


def definition(name, face, size, effect):
    attributes = [
        ("version", "3"),
        ("name", name),
        ("filename", face + ".ttf"),
        ("type", "FreeType"),
        ("size", str(size)),
        ("nativeHorzRes", "1024"),
        ("nativeVertRes", "768"),
        ("autoScaled", "disabled"),
        ("antiAlias", "true"),
    ]
    if effect is not None:
        attributes.append(("FontEffect", effect))
    lines = ['<?xml version="1.0" ?>', "<Font"]
    lines += ['    %s="%s"' % pair for pair in attributes]
    lines[-1] += " />"
    return "\n".join(lines) + "\n"


def files():
    out = {}
    for name, face, size, effect, language in FONTS:
        folder = os.path.join("Fonts", language) if language else "Fonts"
        out[os.path.join(folder, name + ".font")] = definition(name, face, size, effect)
    return out
