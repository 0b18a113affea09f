"""The end-of-game statistics screen "EndGameStats" (map, score, winner star,
two teams' header cells and statistics lists, the money panel, the hidden
award, save and favourite buttons, the way back), the replays screen
"ReplayManagement" (its list with the hidden template row whose cells give
the columns, the headers and the launch button) and the save-replay pop-up
"PopUpSaveReplay"; the "Star" picture of TEXTURE_GUI that marks the winner
and the best cells. Written by MakeGuiData.py through files(); the rows are
made by the screens at run time."""
import math
import os

import GuiXml
from StartMenuLayouts import area, button, image, imageset, plain, text

window = GuiXml.window
MENU = os.path.join("Layouts", "MainMenu")

# TEXTURE_GUI regions of this module: name -> (x, y, width, height, RGBA).
STAR_SIZE = 16
STAR_COLOUR = (255, 200, 0, 255)
# The star's edge, a darker gold that outlines it on the rows' light band.
STAR_EDGE = (150, 95, 0, 255)
IMAGES = {"Star": (0, 0, STAR_SIZE, STAR_SIZE, STAR_COLOUR)}
IMAGESETS = ["TEXTURE_GUI"]


# The star's ten corners: outer points at radius 1 (one up), inner ones at
# STAR_INNER, about a centre that the points' reach puts in the square's middle.
STAR_INNER = 0.5
STAR_CORNERS = [((1.0 if k % 2 == 0 else STAR_INNER) * math.sin(k * math.pi / 5),
                 (1.0 if k % 2 == 0 else STAR_INNER) * -math.cos(k * math.pi / 5)) for k in range(10)]


def in_polygon(x, y, corners):
    inside = False
    for (x0, y0), (x1, y1) in zip(corners, corners[1:] + corners[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def star_atlas():
    """A five-pointed gold star with a darker rim, smoothed at its edges (4 x 4
    samples a pixel), clear outside: the marker of a best value, beside it."""
    samples = 4
    # The star is 1.81 radii high and 1.90 wide: the widest fills the square.
    radius = STAR_SIZE / 1.90
    centre_y = (STAR_SIZE - 1.81 * radius) / 2.0 + radius
    rows = []
    for y in range(STAR_SIZE):
        row = []
        for x in range(STAR_SIZE):
            outer = core = 0
            for sy in range(samples):
                for sx in range(samples):
                    px = (x + (sx + 0.5) / samples - STAR_SIZE / 2.0) / radius
                    py = (y + (sy + 0.5) / samples - centre_y) / radius
                    outer += in_polygon(px, py, STAR_CORNERS)
                    core += in_polygon(px * 1.25, py * 1.25, STAR_CORNERS)
            if outer == 0:
                row.append((0, 0, 0, 0))
                continue
            colour = STAR_COLOUR if core * 2 >= samples * samples else STAR_EDGE
            row.append(colour[:3] + (round(255 * outer / (samples * samples)),))
        rows.append(row)
    return rows


def team_list(team, x):
    header = plain("Header", [("Area", area(0.0, 0.0, 1.0, 0.05))],
                   [text("Stats", area(0.001, 0.0, 0.28, 1.0), "", [("Font", "Qlassik_TB-8")])] +
                   # A hero's name in a fifth of the row: a smaller face than the cells'.
                   [text("P%d" % k, area(0.289 + 0.134 * (k - 1), 0.0, 0.133, 1.0), "",
                         [("Font", "Qlassik_TB-6"), ("HorzFormatting", "CentreAligned")]) for k in range(1, 6)])
    # The list holds the 24 rows of 0.021 screen heights each without a
    # scroll bar.
    return window("Static", "BackList%d" % team, [("Area", area(x, 0.11, 0.475, 0.82))], [
        header,
        window("ItemListbox", "List", [("Area", area(0.0, 0.05, 1.0, 0.95))]),
    ])


def end_game_stats():
    """Beside the side panels, as every screen of the menus: right of the
    left menu, under the top menu, above the chat's row."""
    # The decor covers the screen's own buttons: clicks go through it, and a
    # click on one of its children never raises it over them.
    decor = plain("Decor", [("Area", area(0.0, 0.0, 1.0, 1.0)), ("MousePassThroughEnabled", "true"),
                            ("RiseOnClickEnabled", "false")], [
        plain("TitreFondu", [("Area", area(0.3, 0.0, 0.4, 0.05))],
              [text("title", area(0.0, 0.0, 1.0, 1.0), "", [("Font", "Qlassik_TB-12-Border"),
                                                            ("HorzFormatting", "CentreAligned")])]),
        text("MapTitle", area(0.02, 0.005, 0.26, 0.045), "", [("Font", "Qlassik_TB-10")]),
        text("Score", area(0.4, 0.05, 0.2, 0.055), "", [("HorzFormatting", "CentreAligned"),
                                                        ("Font", "Qlassik_TB-14")]),
        image("StarDeco", area(0.2, 0.045, 0.04, 0.06), [("Image", "TEXTURE_GUI/Star"), ("Visible", "false")]),
        plain("Team1Deco", [("Area", area(0.2, 0.06, 0.15, 0.04))],
              [text("TeamName", area(0.0, 0.0, 1.0, 1.0))]),
        plain("Team2Deco", [("Area", area(0.7, 0.06, 0.15, 0.04))],
              [text("TeamName", area(0.0, 0.0, 1.0, 1.0))]),
        team_list(1, 0.015),
        team_list(2, 0.51),
        text("moneyTeam1", area(0.015, 0.94, 0.235, 0.05), "", [("Font", "Qlassik_TB-7")]),
        text("MoneyTeam2", area(0.51, 0.94, 0.235, 0.05), "", [("Font", "Qlassik_TB-7")]),
        button("AwardBut", area(0.27, 0.94, 0.2, 0.05)),
        button("SaveReplay", area(0.27, 0.94, 0.2, 0.05)),
        button("FavBut", area(0.27, 0.94, 0.2, 0.05)),
    ])
    return plain("EndGameStats", [("Area", area(0.21, 0.1, 0.78, 0.67))], [
        window("SoftDialBox", "Back", [("Area", area(0.0, 0.0, 1.0, 1.0)), ("MousePassThroughEnabled", "true")]),
        decor,
        button("BackmenuBut", area(0.745, 0.94, 0.24, 0.05)),
    ])


# The replays screen's columns: name, x, width, header label (None: no header).
REPLAY_COLUMNS = [("Name", 0.0, 0.3, "REPLAYNAME"), ("VS", 0.3, 0.1, None), ("Score", 0.4, 0.1, None),
                  ("Map", 0.5, 0.2, "MAP"), ("Date", 0.7, 0.18, "DATE"), ("Supp", 0.88, 0.12, "DELETE")]


def replay_management():
    template = plain("Item", [("Area", area(0.0, 0.0, 1.0, 0.05)), ("Visible", "false")],
                     [plain(name, [("Area", area(x, 0.0, w, 1.0))]) for name, x, w, _ in REPLAY_COLUMNS])
    headers = plain("ListHeader", [("Area", area(0.04, 0.14, 0.92, 0.05))],
                    [text(name, area(x, 0.0, w, 1.0), "", [("Font", "Qlassik_TB-8")])
                     for name, x, w, label in REPLAY_COLUMNS if label])
    return plain("ReplayManagement", [("Area", area(0, 0, 1, 1))], [
        # Beside the side panels, as the statistics.
        window("SoftDialBox", "Window", [("Area", area(0.21, 0.1, 0.78, 0.6))], [
            plain("Bando", [("Area", area(0.05, 0.02, 0.9, 0.1))],
                  [text("Titre", area(0.0, 0.0, 1.0, 1.0), "", [("Font", "Qlassik_TB-10")])]),
            headers,
            window("Static", "BackList", [("Area", area(0.04, 0.2, 0.92, 0.76))], [
                window("ItemListbox", "ReplayList", [("Area", area(0.0, 0.0, 1.0, 1.0))], [template]),
            ]),
        ]),
        button("LaunchReplay", area(0.5, 0.71, 0.2, 0.05)),
    ])


def pop_up_save_replay():
    return plain("PopUpSaveReplay", [("Area", area(0.3, 0.35, 0.4, 0.25)), ("AlwaysOnTop", "true")], [
        window("SoftDialBox", "Back", [("Area", area(0.0, 0.0, 1.0, 1.0))], [
            plain("Bando", [("Area", area(0.0, 0.0, 1.0, 0.22))], [
                text("Titre", area(0.05, 0.0, 0.75, 1.0), "SAVEREPLAY", [("Font", "Qlassik_TB-10")]),
                button("Close", area(0.85, 0.15, 0.1, 0.7), "X"),
            ]),
            plain("Deco", [("Area", area(0.05, 0.3, 0.9, 0.3))], [
                text("Label", area(0.0, 0.0, 1.0, 0.45), "REPLAYNAME"),
                window("Editbox", "TextBox", [("Area", area(0.0, 0.5, 1.0, 0.5)), ("MaxTextLength", "32")]),
            ]),
            button("Validbutton", area(0.3, 0.7, 0.4, 0.2), "SAVEREPLAY_VALID"),
        ]),
    ])


FILES = {
    os.path.join(MENU, "EndGameStats.layout"): end_game_stats,
    os.path.join(MENU, "ReplayManagement.layout"): replay_management,
    os.path.join(MENU, "PopUpSaveReplay.layout"): pop_up_save_replay,
}


def files():
    out = {name: GuiXml.layout(make()) for name, make in FILES.items()}
    out[os.path.join("Imagesets", "TEXTURE_GUI.tga")] = GuiXml.tga_bytes(star_atlas())
    out[os.path.join("Imagesets", "TEXTURE_GUI.imageset")] = imageset(
        "TEXTURE_GUI", [(name, region[:4]) for name, region in IMAGES.items()])
    return out
