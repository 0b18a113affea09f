"""The lobby's level list Data/3d/Level/LevelList.xml, the second arena
"Arena_Egypt" (the demo level's rooms under another skin, mode and advised
size), the solo tutorial "L2P_Solo" (the first tutorial's room and steps) and
every listed level's 800 x 600 32-bit thumbnail <name>.tga: the level's plan
from its model description, walls dark and floor in the skin's colour."""
import os

import levels
from GeneratedFiles import tga_bytes

MODEL_FOLDER = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "ModelGen", "Levels")
THUMBNAIL = (800, 600)

# Name, its model description, skin, game mode, advised size, difficulty.
LEVELS = [
    ("Demo_Tokyo", "Demo_Tokyo.txt", "Dracula", "OneChestForAll", "2v2", "Level1"),
    ("Arena_Egypt", "Demo_Tokyo.txt", "Egypt", "CaptureTheTreasure", "3v3", "Level2"),
    ("L2P_Solo", "Tuto01.txt", "Pirate_Cave", "OneChestForAll", "2v2", "Level1"),
]
SKIN_COLOURS = {"Dracula": (150, 60, 80), "Egypt": (210, 170, 90), "Pirate_Cave": (70, 120, 150)}
WALL = (30, 26, 24, 255)
BACKGROUND = (12, 12, 16, 255)


def lobby_fields(name):
    _, _, skin, mode, advised, difficulty = next(row for row in LEVELS if row[0] == name)
    return [("Type", mode), ("AdviseNumPlayer", advised), ("Difficulty", difficulty), ("Skin", skin)]


def with_lobby_fields(content, name, comment=None):
    """A level's content with the lobby's fields of the named level, and
    another comment when one is given."""
    out = []
    for element, children in content:
        if element == "LevelInfo":
            children = [child for child in children if child[0] == "Tutorial"] + \
                [comment or next(child for child in children if child[0] == "Comment")] + lobby_fields(name)
        out.append((element, children))
    return levels.document("Level", out)


def arena():
    """The demo level's content with the arena's own level information."""
    return with_lobby_fields(levels.DEMO_TOKYO, "Arena_Egypt",
                             ("Comment", [("Title", ""), ("Text", ""), ("Popup", ""), ("Localized", "0")]))


def solo_tutorial():
    """The first tutorial's room and steps with the lobby's fields."""
    return with_lobby_fields(levels.TUTO01, "L2P_Solo")


def plan(model):
    """The map rows of a model description."""
    rows, inside = [], False
    with open(os.path.join(MODEL_FOLDER, model)) as source:
        for line in source:
            line = line.rstrip("\n")
            if line == "map":
                inside = True
            elif inside and line and set(line) <= set("#.u" + "ABCDEFGHIJKLMNOPQRSTUVWXYZ"):
                rows.append(line)
            elif inside and rows:
                break
    return rows


def thumbnail(model, skin):
    width, height = THUMBNAIL
    rows = plan(model)
    columns = max(len(row) for row in rows)
    cell = min((width - 40) // columns, (height - 40) // len(rows))
    left = (width - cell * columns) // 2
    top = (height - cell * len(rows)) // 2
    r, g, b = SKIN_COLOURS[skin]
    colours = {"#": WALL, "u": BACKGROUND}
    floor = (r, g, b, 255)
    mark = (min(255, r + 80), min(255, g + 80), min(255, b + 80), 255)
    lines = []
    blank = [BACKGROUND] * width
    for y in range(height):
        ry = (y - top) // cell if y >= top else -1
        if ry < 0 or ry >= len(rows):
            lines.append(blank)
            continue
        source = rows[ry]
        line = [BACKGROUND] * left
        for ch in source:
            colour = colours.get(ch, mark if ch.isupper() else floor)
            line.extend([colour] * cell)
        line.extend([BACKGROUND] * (width - len(line)))
        lines.append(line[:width])
    return tga_bytes(lines)


def level_list():
    return levels.document("LevelList", [("Level", name) for name, *_ in LEVELS])


def files():
    out = {
        "3d/Level/LevelList.xml": level_list(),
        "3d/Level/Arena_Egypt/Arena_Egypt.xmd": arena(),
        "3d/Level/L2P_Solo/L2P_Solo.xmd": solo_tutorial(),
    }
    for name, model, skin, *_ in LEVELS:
        out["3d/Level/%s/%s.tga" % (name, name)] = thumbnail(model, skin)
    return out
