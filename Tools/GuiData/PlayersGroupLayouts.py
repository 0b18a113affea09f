"""The start menus' players-group panel "PlayersGroup": its title bar with the
collapse and expand buttons, the member list with its hidden row template
(five columns), the invitation area with its hidden invitation template, and
the create-game and leave buttons; and the two icons its rows show in
"TEXTURE_GUI": the leader's crown "Lead" and the invited player's "Help".
Written by MakeGuiData.py through files()."""
import os

import GuiXml
from StartMenuLayouts import area, plain, text

window = GuiXml.window

# The row template's columns: (name, x, width), shares of the row.
COLUMNS = [("Crown", 0.0, 0.1), ("Checkbox", 0.0, 0.1), ("PlayerName", 0.12, 0.48), ("HeroClass", 0.6, 0.3),
           ("ExpelCross", 0.9, 0.1)]

ICON = 16
# TEXTURE_GUI images of this module: name -> (x, y, painter).
IMAGES = {"Lead": (0, 0), "Help": (ICON, 0)}
GOLD = (240, 196, 40, 255)
BLUE = (70, 130, 230, 255)
WHITE = (250, 250, 250, 255)


def players_group():
    # Plain windows, not list items: the template stays out of the list's items.
    row = plain("DummyItem01", [("Area", area(0.0, 0.0, 1.0, 0.2)), ("Visible", "false")], [
        plain(name, [("Area", area(x, 0.0, width, 1.0))]) for name, x, width in COLUMNS])
    invitation = window("SoftDialBox", "DummyInvitation", [("Area", area(0.03, 0.05, 0.94, 0.9)),
                                                           ("Visible", "false")], [
        text("InvitationText", area(0.05, 0.05, 0.9, 0.55)),
        window("CrossDeleteButton", "IconDecline", [("Area", area(0.2, 0.64, 0.2, 0.3))]),
        window("OpenSlot", "IconAccept", [("Area", area(0.6, 0.64, 0.2, 0.3))]),
    ])
    title = text("Title", area(0.0, 0.0, 1.0, 0.13), "", [("HorzFormatting", "CentreAligned")])
    title.extend([
        window("Button", "UpButton", [("Area", area(0.86, 0.1, 0.12, 0.8)), ("Text", "^")]),
        window("Button", "DownButton", [("Area", area(0.86, 0.1, 0.12, 0.8)), ("Text", "v"), ("Visible", "false")]),
    ])
    return window("SoftDialBox", "PlayersGroup", [("Area", area(0.0, 0.552, 0.2, 0.2))], [
        title,
        plain("blackdecor", [("Area", area(0.02, 0.14, 0.96, 0.66))], [
            window("ItemListbox", "PlayersList", [("Area", area(0.0, 0.0, 1.0, 1.0))], [row]),
            plain("InvitationsContainer", [("Area", area(0.0, 0.0, 1.0, 1.0)), ("Visible", "false")],
                  [invitation]),
        ]),
        window("Button", "ButtonCreateGame", [("Area", area(0.03, 0.82, 0.45, 0.16))]),
        window("Button", "ButtonLeaveGroup", [("Area", area(0.52, 0.82, 0.45, 0.16))]),
    ])


def crown(px, x0, y0):
    for y in range(ICON):
        for x in range(ICON):
            # A band with three points above it.
            band = 9 <= y <= 13 and 2 <= x <= 13
            point = any(abs(x - cx) <= (y - 3) // 2 and 3 <= y < 9 for cx in (3, 8, 12))
            if band or point:
                px[y0 + y][x0 + x] = GOLD


def question(px, x0, y0):
    for y in range(ICON):
        for x in range(ICON):
            dx, dy = x - 7.5, y - 7.5
            if dx * dx + dy * dy <= 56:
                px[y0 + y][x0 + x] = BLUE
    for x, y in [(6, 4), (7, 3), (8, 3), (9, 4), (10, 5), (9, 6), (8, 7), (8, 8), (8, 11)]:
        px[y0 + y][x0 + x] = WHITE


def atlas():
    px = [[(0, 0, 0, 0)] * (2 * ICON) for _ in range(ICON)]
    crown(px, *IMAGES["Lead"])
    question(px, *IMAGES["Help"])
    return px


def imageset():
    lines = ['<?xml version="1.0" ?>',
             '<Imageset version="2" name="TEXTURE_GUI" imagefile="Imagesets/TEXTURE_GUI.tga" nativeHorzRes="1024" '
             'nativeVertRes="768" autoScaled="false">']
    for name, (x, y) in IMAGES.items():
        lines.append('    <Image name="%s" xPos="%d" yPos="%d" width="%d" height="%d" />' % (name, x, y, ICON, ICON))
    lines.append('</Imageset>')
    return "\n".join(lines) + "\n"


# TEXTURE_GUI is shared with other modules' pictures: the look's scheme loads it.
IMAGESETS = ["TEXTURE_GUI"]


def files():
    return {
        os.path.join("Layouts", "MainMenu", "PlayersGroup.layout"): GuiXml.layout(players_group()),
        os.path.join("Imagesets", "TEXTURE_GUI.imageset"): imageset(),
        os.path.join("Imagesets", "TEXTURE_GUI.tga"): GuiXml.tga_bytes(atlas()),
    }
