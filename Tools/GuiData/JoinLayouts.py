"""The lobby's join-game screen "Join" (its four filters, column heads, the
game list with its hidden template row of nine cells, the check boxes and the
launch button), the create-game screen "CreateGame" (two map filters, the
map list with its template row of six cells, the map's picture and facts,
four option lists and the create button) and the padlock images of TEXTURE_GUI (closed and open),
painted pixel by pixel so a screenshot can find them. Written by
MakeGuiData.py through files(); the list's rows are made at run time, placed
by the template cells' relative positions."""
import os

import GuiXml
from OptionLayouts import area, plain, text

window = GuiXml.window
MENU = os.path.join("Layouts", "MainMenu")

# The padlocks, 16 x 16 each, in an atlas stacked under the other modules' TEXTURE_GUI.
PADLOCK_SIZE = 16
PADLOCK_BODY = (220, 180, 40, 255)
PADLOCK_SHACKLE = (200, 200, 210, 255)
GUI_IMAGES = {"CadenasClose": 0, "CadenasOpen": PADLOCK_SIZE}
IMAGESETS = ["TEXTURE_GUI"]

# Beside the side panels, as every screen of the menus: right of the left
# column, under the top menu; the screen's button under it, right of the chat.
SCREEN_AREA = (0.21, 0.1, 0.78, 0.67)
BUTTON_AREA = (0.5, 0.79, 0.2, 0.06)

# The list's columns: template cell, head window, x and width (shares of the list).
# The game modes' and types' names read whole ("Capture the treasure",
# "Compétition d'équipes"): their columns take from the creator's and the
# map's, whose names end with "..." where they are long, and from the
# columns of short figures.
COLUMNS = [
    ("Name", "Name", 0.00, 0.11), ("Map", "carte", 0.11, 0.115), ("Mode", "mode", 0.225, 0.17),
    ("Skin", "skin", 0.395, 0.10), ("Type", "type", 0.495, 0.18), ("Full", "Full", 0.675, 0.07),
    ("Private", "Private", 0.745, 0.075), ("Difficulty", "Difficulty", 0.82, 0.09),
    ("Advise", "Advise", 0.91, 0.09),
]
# The four filters: window, x.
FILTERS = [("Filter1", 0.03), ("Filter2", 0.27), ("Filter3", 0.27), ("Filter5", 0.51)]
# Their labels: window, x.
LABELS = [("Game", 0.03), ("Type", 0.27), ("NbrPlayer", 0.27), ("Skin", 0.51)]


def choice(name, where):
    """A filter: the box showing the choice, its text and the open button."""
    return plain(name, [("Area", where)], [
        window("FilterListBox", "CurrentFilter", [("Area", area(0.0, 0.0, 0.84, 1.0))], [
            text("Text", area(0.05, 0.0, 0.9, 1.0), "", [("Font", "Qlassik_TB-7")]),
        ]),
        window("OpenCloseFilter", "Open", [("Area", area(0.84, 0.0, 0.16, 1.0))]),
    ])


def join():
    heads = [text(head, area(x, 0.0, w, 1.0), "", [("Font", "Qlassik_TB-7")]) for _, head, x, w in COLUMNS]
    cells = [plain(cell, [("Area", area(x, 0.0, w, 1.0))]) for cell, _, x, w in COLUMNS]
    title = text("Titre", area(0.0, 0.0, 1.0, 1.0), "FINDGAME", [("Font", "Qlassik_TB-10")])
    title.extend([
        window("Button", "Quick", [("Area", area(0.0, 0.1, 0.1, 0.8))]),
        window("Button", "GoButton", [("Area", area(0.9, 0.1, 0.1, 0.8))]),
    ])
    frame = window("SoftDialBox", "Window", [("Area", area(*SCREEN_AREA))], [
        plain("Bando", [("Area", area(0.05, 0.01, 0.9, 0.08))], [title]),
        text("TitleSearch", area(0.76, 0.1, 0.2, 0.04), "SEARCH"),
        window("Editbox", "Search", [("Area", area(0.76, 0.14, 0.2, 0.05))]),
        text("NbGame", area(0.76, 0.2, 0.2, 0.04), ""),
    ] + [text(name, area(x, 0.1, 0.22, 0.04), "") for name, x in LABELS]
      + [choice(name, area(x, 0.14, 0.22, 0.05)) for name, x in FILTERS] + [
        window("Checkbox", "CheckBoxFull", [("Area", area(0.03, 0.21, 0.03, 0.04))]),
        # Up to the private games' box (hidden): "Montrer les parties pleines" whole.
        text("Full", area(0.07, 0.21, 0.24, 0.04), ""),
        window("Checkbox", "CheckPrivate", [("Area", area(0.27, 0.21, 0.03, 0.04))]),
        text("Private", area(0.31, 0.21, 0.2, 0.04), ""),
        window("Button", "GoButton", [("Area", area(0.51, 0.2, 0.12, 0.05)), ("Text", "GO")]),
        plain("listtitle", [("Area", area(0.03, 0.27, 0.94, 0.04))], heads),
        window("Static", "backlist", [("Area", area(0.03, 0.31, 0.94, 0.66))], [
            window("ItemListbox", "list", [("Area", area(0.0, 0.0, 1.0, 1.0))], [
                plain("Item", [("Area", area(0.0, 0.0, 1.0, 0.05)), ("Visible", "false")], cells),
            ]),
        ]),
    ])
    launch = plain("LaunchButton", [("Area", area(*BUTTON_AREA))], [
        window("Button", "Button", [("Area", area(0.0, 0.0, 1.0, 1.0)), ("Text", "JOINGAME")]),
    ])
    return plain("Join", [("Area", area(0, 0, 1, 1))], [frame, launch])


def padlock(closed):
    """A padlock: a gold body under a grey shackle, closed or open at the right."""
    size = PADLOCK_SIZE
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(7, 15):
        for x in range(2, 14):
            px[y][x] = PADLOCK_BODY
    for y in range(1, 7):
        for x in (4, 5, 10, 11):
            if closed or x < 8 or y < 3:
                px[y][x] = PADLOCK_SHACKLE
    for x in range(4, 12):
        px[1][x] = PADLOCK_SHACKLE
    if not closed:
        for y in range(3, 7):
            for x in (10, 11):
                px[y][x] = (0, 0, 0, 0)
    return px


def atlas():
    closed, opened = padlock(True), padlock(False)
    return [closed[y] + opened[y] for y in range(PADLOCK_SIZE)]


def imageset():
    lines = ['<?xml version="1.0" ?>',
             '<Imageset version="2" name="TEXTURE_GUI" imagefile="Imagesets/TEXTURE_GUI.tga" nativeHorzRes="1024" '
             'nativeVertRes="768" autoScaled="false">']
    for name, x in GUI_IMAGES.items():
        lines.append('    <Image name="%s" xPos="%d" yPos="0" width="%d" height="%d" />'
                     % (name, x, PADLOCK_SIZE, PADLOCK_SIZE))
    lines.append('</Imageset>')
    return "\n".join(lines) + "\n"


# The create-game screen's map list: template cell, head window, x and width.
# The short columns are as wide as their French heads; the game mode's holds
# its longest name ("Capture the treasure") at 1024 x 768.
MAP_COLUMNS = [
    ("Name", "MapName", 0.00, 0.175), ("Mode", "MapMode", 0.175, 0.27), ("Skin", "MapSkin", 0.445, 0.11),
    ("Type", "MapType", 0.555, 0.18), ("Advise", "MapAdvise", 0.735, 0.125),
    ("Difficulty", "MapDifficulty", 0.86, 0.14),
]
# The option lists under the map's information: window, label window, y.
OPTIONS = [("Filter1", "NbrJoueursMax", 0.05), ("Filter2", "TypeParty", 0.3), ("Filter3", "DureeManche", 0.55),
           ("Filter4", "NbrManche", 0.8)]


def create_game():
    heads = [text(head, area(x, 0.0, w, 1.0), "", [("Font", "Qlassik_TB-7")]) for _, head, x, w in MAP_COLUMNS]
    heads.append(text("MapAwards", area(0.9, 0.0, 0.1, 1.0), "", [("Visible", "false")]))
    cells = [plain(cell, [("Area", area(x, 0.0, w, 1.0))]) for cell, _, x, w in MAP_COLUMNS]
    title = text("Titre", area(0.0, 0.0, 1.0, 1.0), "CREATEGAME", [("Font", "Qlassik_TB-10")])
    title.extend([
        window("Button", "Quick", [("Area", area(0.0, 0.1, 0.1, 0.8))]),
        window("Button", "GoButton", [("Area", area(0.9, 0.1, 0.1, 0.8))]),
    ])
    options = [text(label, area(0.05, y, 0.44, 0.18), "") for _, label, y in OPTIONS]
    options += [choice(name, area(0.5, y, 0.45, 0.18)) for name, _, y in OPTIONS]
    frame = window("SoftDialBox", "Window", [("Area", area(*SCREEN_AREA))], [
        plain("Bando", [("Area", area(0.05, 0.01, 0.9, 0.08))], [title]),
        text("GameMode", area(0.03, 0.1, 0.2, 0.04), ""),
        text("MapSkin", area(0.27, 0.1, 0.2, 0.04), ""),
        text("TypeParty", area(0.51, 0.1, 0.2, 0.04), ""),
        text("MapAwards", area(0.75, 0.1, 0.2, 0.04), ""),
        choice("Filter1", area(0.03, 0.14, 0.22, 0.05)),
        choice("Filter2", area(0.27, 0.14, 0.22, 0.05)),
        choice("Filter3", area(0.51, 0.14, 0.22, 0.05)),
        choice("Filter4", area(0.75, 0.14, 0.22, 0.05)),
        window("Static", "MapListBG", [("Area", area(0.03, 0.21, 0.61, 0.76))], [
            plain("MapListH", [("Area", area(0.0, 0.0, 1.0, 0.06))], heads),
            window("ItemListbox", "List", [("Area", area(0.0, 0.06, 1.0, 0.94))], [
                plain("Item", [("Area", area(0.0, 0.0, 1.0, 0.05)), ("Visible", "false")], cells),
            ]),
        ]),
        plain("MapImageH", [("Area", area(0.655, 0.21, 0.32, 0.04))], [text("Titre", area(0, 0, 1, 1), "")]),
        window("Static", "MapImageBG", [("Area", area(0.655, 0.25, 0.32, 0.3))], [
            window("StaticImage", "MapImage", [("Area", area(0.02, 0.02, 0.96, 0.96)), ("Visible", "false"),
                                               ("FrameEnabled", "false"), ("BackgroundEnabled", "false")]),
        ]),
        text("NameAutor", area(0.655, 0.56, 0.125, 0.04), ""),
        text("NameAutorValue", area(0.78, 0.56, 0.195, 0.04), ""),
        text("Date", area(0.655, 0.6, 0.125, 0.04), ""),
        text("DateValue", area(0.78, 0.6, 0.195, 0.04), ""),
        window("Static", "FilterBG", [("Area", area(0.655, 0.65, 0.32, 0.32))], options),
    ])
    create = plain("Crea", [("Area", area(*BUTTON_AREA))], [
        window("Button", "Button", [("Area", area(0.0, 0.0, 1.0, 1.0)), ("Text", "CREATE")]),
    ])
    return plain("CreateGame", [("Area", area(0, 0, 1, 1))], [frame, create])


LAYOUTS = {"Join.layout": join, "CreateGame.layout": create_game}


def files():
    out = {os.path.join(MENU, name): GuiXml.layout(make()) for name, make in LAYOUTS.items()}
    out[os.path.join("Imagesets", "TEXTURE_GUI.tga")] = GuiXml.tga_bytes(atlas())
    out[os.path.join("Imagesets", "TEXTURE_GUI.imageset")] = imageset()
    return out
