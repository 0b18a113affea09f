"""The random events' alert pictures: its frame ("Cadre_Event_Top", "_Stretch",
"_Bottom") and the place holder icon in "Marrak", and one 50 x 50 icon a
treasure game in "MiniGames" ("gameicons_" and the lower-cased name of the
event, "gameicons_unknown" for the announcement).  Called by MakeGuiData.py."""

import os

import GuiXml
from CardImages import GOLD, disc, imageset_text, stat_colour
from CardImages import frame as frame_pieces

EVENTS = ["123soleil", "dark", "speedy", "bomb", "onboardcamera", "silence", "reroll", "upsidedown", "donttouch",
          "unknown"]
ICON = 50

SETS = {
    "Marrak": (64, 128, {"Cadre_Event_Top": (0, 0, 64, 50), "Cadre_Event_Stretch": (0, 50, 64, 8),
                         "Cadre_Event_Bottom": (0, 58, 64, 5), "GameIcons_PlaceHolder": (0, 64, ICON, ICON)}),
    "MiniGames": (256, 128, {"gameicons_" + name: (ICON * (i % 5), ICON * (i // 5), ICON, ICON)
                             for i, name in enumerate(EVENTS)}),
}

STONE = (38, 32, 28, 230)
GREY = (120, 116, 110, 255)

# The image sets the look's scheme lists for this module.
IMAGESETS = list(SETS)


def event_frame(images):
    width, height = SETS["Marrak"][:2]
    px = [[(0, 0, 0, 0)] * width for _ in range(height)]
    # A gold title band over a dark ground, gold sides, a gold foot.
    frame_pieces(px, images["Cadre_Event_Top"], images["Cadre_Event_Stretch"], images["Cadre_Event_Bottom"], 6, STONE)
    disc(px, images["GameIcons_PlaceHolder"], GREY, ring=4.0)
    return px


def icons(images):
    """Each game its own colour, a gold ring around it; the unknown one grey."""
    width, height = SETS["MiniGames"][:2]
    px = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for i, name in enumerate(EVENTS):
        x0, y0, w, h = images["gameicons_" + name]
        disc(px, (x0, y0, w, h), GOLD)
        colour = GREY if name == "unknown" else stat_colour(i)
        disc(px, (x0 + 4, y0 + 4, w - 8, h - 8), colour)
    return px


PAINTERS = {"Marrak": event_frame, "MiniGames": icons}


def files():
    out = {}
    for name, (width, height, images) in SETS.items():
        out[os.path.join("Imagesets", name + ".tga")] = GuiXml.tga_bytes(PAINTERS[name](images))
        out[os.path.join("Imagesets", name + ".imageset")] = imageset_text(name, width, height, images)
    return out
