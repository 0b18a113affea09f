"""The random events' alert pictures: its frame ("Cadre_Event_Top", "_Stretch",
"_Bottom") and the place holder icon in "Marrak", and one 50 x 50 icon a
treasure game in "MiniGames" ("gameicons_" and the lower-cased name of the
event, "gameicons_unknown" for the announcement).  Called by MakeGuiData.py."""

import os

import math

import GuiXml
import Pictograms as P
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


def crescent(u, v):
    return P.disc(0.5, 0.5, 0.26)(u, v) and not P.disc(0.62, 0.42, 0.22)(u, v)


def eye(u, v):
    return P.ellipse(0.5, 0.5, 0.28, 0.15)(u, v) and not P.disc(0.5, 0.5, 0.08)(u, v)


def arrows_turning(u, v):
    """Two arrows chasing round a circle: the spells dealt again."""
    angle = math.atan2(v - 0.5, u - 0.5)
    arcs = P.ring(0.5, 0.5, 0.22, 0.07)(u, v) and (math.sin(angle) * math.cos(angle) > -0.2)
    heads = P.polygon([(0.72, 0.38), (0.82, 0.56), (0.62, 0.56)])(u, v) or P.polygon(
        [(0.28, 0.62), (0.18, 0.44), (0.38, 0.44)])(u, v)
    return arcs or heads


def upside_down(u, v):
    """An arrow up beside an arrow down."""
    return (P.segment(0.36, 0.3, 0.36, 0.72, 0.08)(u, v) or P.polygon([(0.36, 0.2), (0.24, 0.36), (0.48, 0.36)])(u, v) or
            P.segment(0.64, 0.28, 0.64, 0.7, 0.08)(u, v) or P.polygon([(0.64, 0.8), (0.52, 0.64), (0.76, 0.64)])(u, v))


def camera(u, v):
    body = 0.3 < u < 0.7 and 0.38 < v < 0.66
    return (body and not P.disc(0.5, 0.52, 0.08)(u, v)) or P.polygon([(0.7, 0.52), (0.82, 0.4), (0.82, 0.64)])(u, v)


def bomb(u, v):
    return P.disc(0.46, 0.56, 0.2)(u, v) or P.segment(0.58, 0.38, 0.68, 0.26, 0.05)(u, v)


def hand_crossed(u, v):
    """An open hand under a cross: touch nothing."""
    palm = P.ellipse(0.5, 0.6, 0.14, 0.13)(u, v) or any(
        P.segment(x, 0.56, x, top, 0.05)(u, v) for x, top in ((0.4, 0.34), (0.48, 0.3), (0.56, 0.32), (0.63, 0.4)))
    return palm


def silence(u, v):
    """Closed lips under a bar: no spell is cast."""
    return P.ellipse(0.5, 0.55, 0.22, 0.07)(u, v) and not P.segment(0.3, 0.55, 0.7, 0.55, 0.015)(u, v)


def question(u, v):
    hook = P.ring(0.5, 0.4, 0.13, 0.06)(u, v) and not (u < 0.5 and v > 0.4)
    return hook or P.segment(0.5, 0.53, 0.5, 0.6, 0.06)(u, v) or P.disc(0.5, 0.72, 0.05)(u, v)


CROSS = (200, 30, 30, 255)
# What each game does to the match, drawn in parchment over its colour.
SIGNS = {
    "123soleil": [(eye, P.PARCHMENT)],
    "dark": [(crescent, P.PARCHMENT)],
    "speedy": [(P.polygon([(0.56, 0.2), (0.34, 0.54), (0.5, 0.54), (0.42, 0.82), (0.68, 0.44), (0.52, 0.44)]), P.PARCHMENT)],
    "bomb": [(bomb, P.DARK), (P.star(0.7, 0.24, 0.08, 6), P.PARCHMENT)],
    "onboardcamera": [(camera, P.PARCHMENT)],
    "silence": [(silence, P.PARCHMENT), (P.segment(0.28, 0.28, 0.72, 0.72, 0.05), CROSS)],
    "reroll": [(arrows_turning, P.PARCHMENT)],
    "upsidedown": [(upside_down, P.PARCHMENT)],
    "donttouch": [(hand_crossed, P.PARCHMENT), (P.segment(0.3, 0.3, 0.7, 0.72, 0.05), CROSS)],
    "unknown": [(question, P.PARCHMENT)],
}


def icons(images):
    """Each game its own colour and sign, a gold ring around it; the unknown one grey."""
    width, height = SETS["MiniGames"][:2]
    px = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for i, name in enumerate(EVENTS):
        x0, y0, w, h = images["gameicons_" + name]
        disc(px, (x0, y0, w, h), GOLD)
        colour = GREY if name == "unknown" else stat_colour(i)
        disc(px, (x0 + 4, y0 + 4, w - 8, h - 8), colour)
        P.paint(px, (x0, y0, w, h), P.outlined(SIGNS[name], 0.03))
    return px


PAINTERS = {"Marrak": event_frame, "MiniGames": icons}


def files():
    out = {}
    for name, (width, height, images) in SETS.items():
        out[os.path.join("Imagesets", name + ".tga")] = GuiXml.tga_bytes(PAINTERS[name](images))
        out[os.path.join("Imagesets", name + ".imageset")] = imageset_text(name, width, height, images)
    return out
