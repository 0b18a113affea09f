"""The start menus' waiting room "TeamMenu" (Teams.layout): two team columns
of five slots with their controls, the options panel, the level's picture
and description, the Launch and Quit panels; and the images its slots show
(TEXTURE_GUI: ClosedSlot, DoubleArrow; Boutons: PingLow, PingMedium,
PingHigh). Written by MakeGuiData.py through files(). The slot frames, team
borders, control columns and Kick buttons carry the window IDs the room's
handlers read: frame p of team t the ID p - 1, its border t - 1, control
column t, Kick p."""
import os

import GuiXml

window = GuiXml.window

TEAM_SLOTS = 5


def area(x, y, w, h):
    return "{{%g,0},{%g,0},{%g,0},{%g,0}}" % (x, y, x + w, y + h)


def plain(name, properties=(), children=()):
    element = window("Panel", name, properties, children)
    element.set("type", "DefaultWindow")
    return element


def text(name, where, caption="", extra=()):
    return window("StaticText", name, [("Area", where), ("Text", caption), ("FrameEnabled", "false"),
                                       ("BackgroundEnabled", "false")] + list(extra))


def image(name, where, extra=(), children=()):
    return window("StaticImage", name, [("Area", where), ("FrameEnabled", "false"),
                                        ("BackgroundEnabled", "false")] + list(extra), children)


def button(name, where, caption="", extra=(), children=()):
    return window("Button", name, [("Area", where), ("Text", caption)] + list(extra), children)


def team_border(team):
    slots = []
    for slot in range(1, TEAM_SLOTS + 1):
        slots.append(window("Static", "P%d" % slot, [("Area", area(0.02, 0.02 + (slot - 1) * 0.196, 0.96, 0.18)),
                                                     ("ID", str(slot - 1))], [
            text("Name", area(0.04, 0.05, 0.6, 0.3), "", [("Font", "Qlassik_TB-6-Border")]),
            text("Reward", area(0.04, 0.36, 0.6, 0.28)),
            text("Titre", area(0.04, 0.66, 0.6, 0.3), "", [("Font", "Qlassik_TB-6-Border")]),
            image("Ping", area(0.86, 0.1, 0.1, 0.4)),
            # The player's hero right of the names, under the change-team
            # arrow; the frame keeps the pointer's events.
            image("Hero", area(0.62, 0.0, 0.22, 1.0), [("MousePassThroughEnabled", "true")]),
            image("WhatDown", area(0.7, 0.3, 0.12, 0.4)),
        ]))
    overlays = [image("ClosedSlot%d" % slot, area(0.02, 0.02 + (slot - 1) * 0.196, 0.96, 0.18),
                      [("Visible", "false"), ("MousePassThroughEnabled", "true")])
                for slot in range(1, TEAM_SLOTS + 1)]
    x = 0.02 if team == 1 else 0.52
    return window("SoftDialBox", "Team%dBorder" % team, [("Area", area(x, 0.04, 0.36, 0.6)), ("ID", str(team - 1))],
                  slots + overlays)


def controls(team):
    out = []
    for slot in range(1, TEAM_SLOTS + 1):
        x = 0.385 if team == 1 else 0.885
        y = 0.04 + 0.6 * (0.02 + (slot - 1) * 0.196)
        out.append(plain("T%dP%dControl" % (team, slot), [("Area", area(x, y, 0.09, 0.6 * 0.18)),
                                                          ("ID", str(team))], [
            image("ClosedSlot", area(0.0, 0.0, 1.0, 1.0), [("Visible", "false"), ("Image", "TEXTURE_GUI/ClosedSlot")]),
            button("ChangeTeam", area(0.0, 0.05, 1.0, 0.42), "CHANGETEAM_SHORT", [("Visible", "false")]),
            button("Kick", area(0.0, 0.53, 1.0, 0.42), "KICK", [("Visible", "false"), ("ID", str(slot))]),
        ]))
        out.append(window("Checkbox", "CheckTeam%dP%d" % (team, slot),
                          [("Area", area(x - 0.03, y + 0.03, 0.025, 0.05)), ("Visible", "false")]))
    return out


def option_row(name, y, value_name):
    return plain(name, [("Area", area(0.0, y, 1.0, 0.22))], [
        text("text", area(0.02, 0.0, 0.5, 1.0)),
        window("Static", "fond", [("Area", area(0.54, 0.05, 0.44, 0.9))], [
            text(value_name, area(0.04, 0.0, 0.92, 1.0), "", [("HorzFormatting", "CentreAligned")]),
        ]),
    ])


def options():
    return window("SoftDialBox", "OptionFond", [("Area", area(0.02, 0.66, 0.46, 0.3))], [
        plain("Bando", [("Area", area(0.04, 0.02, 0.92, 0.16))], [
            text("Title", area(0.0, 0.0, 1.0, 1.0), "OPTIONS", [("Font", "Qlassik_TB-10")]),
        ]),
        plain("OptionsList", [("Area", area(0.04, 0.2, 0.92, 0.78))], [
            option_row("duration", 0.75, "txt"),
            option_row("Maxplayer", 0.0, "Txt"),
            option_row("Round", 0.25, "Txt"),
            option_row("MatchType", 0.5, "Txt"),
        ]),
    ])


def level():
    return window("SoftDialBox", "BorderMapPlaying", [("Area", area(0.52, 0.66, 0.46, 0.3))], [
        plain("Head", [("Area", area(0.04, 0.02, 0.92, 0.16))], [
            text("title", area(0.0, 0.0, 1.0, 1.0), "", [("Font", "Qlassik_TB-10")]),
        ]),
        image("MapImg", area(0.04, 0.2, 0.4, 0.76)),
        text("Comment", area(0.48, 0.2, 0.48, 0.76), "", [("HorzFormatting", "WordWrapLeftAligned"),
                                                          ("VertFormatting", "TopAligned")]),
    ])


def teams():
    # Right of the left column and above the chat's row, as every screen of
    # the menus; Quit and Launch in the button row right of the chat.
    fond = plain("fond", [("Area", area(0.21, 0.1, 0.58, 0.67))],
                 [team_border(1), team_border(2)] + controls(1) + controls(2) + [options(), level()])
    launch = plain("BackLaunch", [("Area", area(0.62, 0.79, 0.17, 0.06)), ("Visible", "false")], [
        button("Launch", area(0.0, 0.0, 1.0, 1.0), "LAUNCH"),
    ])
    quit_panel = plain("BackQuit", [("Area", area(0.46, 0.79, 0.15, 0.06))], [
        plain("QuitImg", [("Area", area(0.0, 0.0, 1.0, 1.0))], [
            button("Butt", area(0.0, 0.0, 1.0, 1.0), "QUITGAME"),
        ]),
    ])
    return plain("TeamMenu", [("Area", area(0, 0, 1, 1))], [fond, launch, quit_panel])


# Images: name -> (x, y, width, height, RGBA).
GUI_SIZE = (64, 16)
GUI_IMAGES = {
    "ClosedSlot": (0, 0, 16, 16, (40, 40, 40, 255)),
    "DoubleArrow": (16, 0, 16, 16, (240, 200, 40, 255)),
}
BOUTONS_SIZE = (48, 16)
BOUTONS = {
    "PingLow": (0, 0, 16, 16, (40, 200, 60, 255)),
    "PingMedium": (16, 0, 16, 16, (230, 170, 40, 255)),
    "PingHigh": (32, 0, 16, 16, (210, 40, 40, 255)),
}

# TEXTURE_GUI is the shared set the look's scheme loads; Boutons comes with the start menus' scheme.
IMAGESETS = ["TEXTURE_GUI"]


def atlas(images, size):
    px = [[(0, 0, 0, 0)] * size[0] for _ in range(size[1])]
    for x0, y0, w, h, colour in images.values():
        for y in range(h):
            for x in range(w):
                px[y0 + y][x0 + x] = colour
    return px


def imageset(name, images):
    lines = ['<?xml version="1.0" ?>',
             '<Imageset version="2" name="%s" imagefile="Imagesets/%s.tga" nativeHorzRes="1024" '
             'nativeVertRes="768" autoScaled="false">' % (name, name)]
    for image_name, (x, y, w, h, _) in images.items():
        lines.append('    <Image name="%s" xPos="%d" yPos="%d" width="%d" height="%d" />' % (image_name, x, y, w, h))
    lines.append('</Imageset>')
    return "\n".join(lines) + "\n"


def files():
    return {
        os.path.join("Layouts", "MainMenu", "Teams.layout"): GuiXml.layout(teams()),
        os.path.join("Imagesets", "TEXTURE_GUI.tga"): GuiXml.tga_bytes(atlas(GUI_IMAGES, GUI_SIZE)),
        os.path.join("Imagesets", "TEXTURE_GUI.imageset"): imageset("TEXTURE_GUI", GUI_IMAGES),
        os.path.join("Imagesets", "Boutons.tga"): GuiXml.tga_bytes(atlas(BOUTONS, BOUTONS_SIZE)),
        os.path.join("Imagesets", "Boutons.imageset"): imageset("Boutons", BOUTONS),
    }
