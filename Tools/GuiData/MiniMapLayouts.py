"""The data of the HUD's mini-map, effect icons and replay panel: the layouts
"Match/MiniMap.layout" and "Match/ReplayControl.layout", the spot,
marker and ping icons it paints into "Marrak" (stacked under the HUD's own
images), the spawn-zone hatchings "hachures" and the picture the level's
outline is drawn over ("minimap_bg.tga"). Written by MakeGuiData.py."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "GameData"))
import statefx  # noqa: E402 (the state effects whose icons the hero panel shows)

import ChatLayouts
import GuiXml
import MatchLayouts
import StateImages

window = GuiXml.window
plain = ChatLayouts.plain
area = ChatLayouts.area

IMAGESETS = ["Marrak", "hachures", "Etats", "ItemListBoxIcon"]

BLUE = (51, 102, 255, 255)
RED = (230, 30, 30, 255)
WHITE = (255, 255, 255, 255)
YELLOW = (255, 220, 40, 255)
BROWN = (150, 95, 40, 255)
GREY = (150, 150, 150, 255)
PURPLE = (170, 60, 200, 255)
ORANGE = (255, 140, 20, 255)
PINK = (240, 110, 160, 255)
GREEN = (60, 200, 90, 255)
GOLD = (200, 160, 80, 255)
CELL = 24


def disc(px, x0, y0, s, colour, ring=None, inner=0.0):
    c = (s - 1) / 2.0
    for y in range(s):
        for x in range(s):
            d = math.hypot(x - c, y - c) / (s / 2.0)
            if d <= 1.0 and d >= inner:
                px[y0 + y][x0 + x] = ring if ring and d > 0.75 else colour


def box(px, x0, y0, w, h, colour, border=None, hollow=False):
    for y in range(h):
        for x in range(w):
            edge = x < 2 or y < 2 or x >= w - 2 or y >= h - 2
            if hollow and not edge:
                continue
            px[y0 + y][x0 + x] = border if border and edge else colour


def diamond(px, x0, y0, s, colour):
    c = (s - 1) / 2.0
    for y in range(s):
        for x in range(s):
            if abs(x - c) + abs(y - c) <= s / 2.0:
                px[y0 + y][x0 + x] = colour


def triangle(px, x0, y0, s, colour):
    for y in range(s):
        half = (y + 1) * 0.5
        for x in range(s):
            if abs(x + 0.5 - s / 2.0) <= half:
                px[y0 + y][x0 + x] = colour


def hero(colour, ring=WHITE):
    return lambda px, x, y: disc(px, x + 2, y + 2, 20, colour, ring)


def with_chest(colour, chest):
    def draw(px, x, y):
        disc(px, x + 2, y + 2, 20, colour, WHITE)
        box(px, x + 8, y + 9, 9, 7, BROWN, chest)
    return draw


def chest(border):
    return lambda px, x, y: box(px, x + 3, y + 6, 18, 13, BROWN, border)


def exit_mark(colour):
    def draw(px, x, y):
        box(px, x + 2, y + 2, 20, 20, colour, WHITE, hollow=True)
        triangle(px, x + 6, y + 6, 12, colour)
    return draw


def marker(colour):
    return lambda px, x, y: disc(px, x, y, 24, colour, inner=0.55)


def chest_frame(frame):
    def draw(px, x, y):
        box(px, x + 3, y + 8, 18, 12, BROWN, GOLD)
        # The lid opens a little more at each frame.
        lift = min(frame, 6 - frame + 1)
        box(px, x + 3, y + 8 - lift, 18, 3, GOLD)
    return draw


# (image name, how it is drawn), in atlas order.
ICONS = [
    ("SoundButton_FirstHero_A", hero(BLUE, YELLOW)),
    ("SoundButton_FirstHero_B", hero(RED, YELLOW)),
    ("SoundButton_heroA", hero(BLUE)),
    ("SoundButton_heroB", hero(RED)),
    ("SoundButton_CoffreBleuTeamA", with_chest(BLUE, BLUE)),
    ("SoundButton_CoffreRougeTeamA", with_chest(BLUE, RED)),
    ("SoundButton_CoffreBleuTeamB", with_chest(RED, BLUE)),
    ("SoundButton_CoffreRougeTeamB", with_chest(RED, RED)),
    ("SoundButton_heroA_wTreasure", with_chest(BLUE, GOLD)),
    ("SoundButton_heroB_wTreasure", with_chest(RED, GOLD)),
    ("SoundButton_BigBoss", lambda px, x, y: diamond(px, x, y, 24, ORANGE)),
    ("SoundButton_Boss", lambda px, x, y: diamond(px, x + 3, y + 3, 18, PURPLE)),
    ("SoundButton_patrol", lambda px, x, y: triangle(px, x + 4, y + 4, 16, PINK)),
    ("SoundButton_CoffreBleuSeul", chest(BLUE)),
    ("SoundButton_CoffreRougeSeul", chest(RED)),
    ("SoundButton_treasure", chest(GOLD)),
    ("SoundButton_unknow", lambda px, x, y: box(px, x + 6, y + 6, 12, 12, YELLOW, GREY)),
    ("SoundButton_exitTeamA", exit_mark(BLUE)),
    ("SoundButton_exitTeamB", exit_mark(RED)),
    ("SoundButton_exitBoth", exit_mark(GREEN)),
    ("Door_Opened", lambda px, x, y: box(px, x + 4, y + 2, 16, 20, GREY, WHITE, hollow=True)),
    ("Door_Closed", lambda px, x, y: box(px, x + 4, y + 2, 16, 20, GREY, WHITE)),
    ("Picto_InFight", lambda px, x, y: disc(px, x, y, 24, YELLOW, inner=0.8)),
    ("Picto_Normal", lambda px, x, y: disc(px, x, y, 24, (20, 20, 20, 200), (230, 230, 230, 255))),
    ("MinimapMarkerTeamA", marker(GREEN)),
    ("MinimapMarkerTeamB", marker(RED)),
    ("Picto_Camera", lambda px, x, y: triangle(px, x + 2, y + 2, 20, (255, 255, 255, 200))),
] + [("anim_treasure_%d" % f, chest_frame(f)) for f in range(1, 7)]


def marrak():
    columns = 10
    rows = (len(ICONS) + columns - 1) // columns
    width, height = 256, rows * (CELL + 2)
    px = [[(0, 0, 0, 0)] * width for _ in range(height)]
    images = {}
    for index, (name, draw) in enumerate(ICONS):
        x, y = (index % columns) * (CELL + 2), (index // columns) * (CELL + 2)
        draw(px, x, y)
        images[name] = (x, y, CELL, CELL)
    return px, images


def hachures():
    px = [[(0, 0, 0, 0)] * 128 for _ in range(64)]
    images = {}
    for index, (name, colour) in enumerate((("SpawnZone_TeamA", BLUE), ("SpawnZone_TeamB", RED))):
        x0 = index * 64
        for y in range(64):
            for x in range(64):
                edge = x < 2 or y < 2 or x >= 62 or y >= 62
                if edge or (x + y) % 8 < 2:
                    px[y][x0 + x] = colour[:3] + (200,)
        images[name] = (x0, 0, 64, 64)
    return px, images


def etats():
    """"State_<logo>" for each state effect, ten a row: its family's colour and
    a sign of what it does (StateImages.py)."""
    columns = 10
    rows = (len(statefx.STATE_FX) + columns - 1) // columns
    px = [[(0, 0, 0, 0)] * (columns * 26) for _ in range(rows * 26)]
    images = {}
    for index, (name, _, family, *_rest) in enumerate(statefx.STATE_FX):
        x0, y0 = (index % columns) * 26, (index // columns) * 26
        StateImages.icon(px, x0, y0, name, family)
        images["State_" + name] = (x0, y0, StateImages.SIZE, StateImages.SIZE)
    return px, images


def background():
    """Parchment: warm, lightly mottled, 200 x 150 (the map scales it)."""
    rows = []
    for y in range(150):
        row = []
        for x in range(200):
            n = (math.sin(x * 0.21) + math.sin(y * 0.17) + math.sin((x + y) * 0.09)) * 6
            row.append((int(150 + n), int(125 + n), int(85 + n), 255))
        rows.append(row)
    return rows


def mini_map_layout():
    camera = MatchLayouts.image("Camera", area(0.47, 0.47, 0.06, 0.08), "Marrak/Picto_Camera",
                                [("MousePassThroughEnabled", "true")])
    data = plain("Map_Data", [("Area", area(0, 0, 1, 1))], [camera])
    picture = MatchLayouts.image("Map_Img", area(0, 0, 1, 1), None, [("MousePassThroughEnabled", "false")])
    picture.append(data)
    content = plain("Img_And_Data", [("Area", area(0.03, 0.03, 0.94, 0.94)), ("MousePassThroughEnabled", "true")],
                    [picture])
    back = window("StaticImage", "Fond", [("Area", area(0, 0, 1, 1)), ("FrameEnabled", "false"),
                                          ("BackgroundEnabled", "true"), ("MousePassThroughEnabled", "true")])
    return plain("MiniMap", [("Area", area(0.7, 0, 0.3, 0.3)), ("MousePassThroughEnabled", "true"),
                             ("Visible", "false")], [back, content])


def replay_control_layout():
    """The replay panel at the right edge: the players' lines come at run time above the buttons."""
    buttons = [MatchLayouts.button(name, area(x, 0.885, 0.13, 0.05), label)
               for name, x, label in (("Pause", 0.05, "||"), ("Play", 0.05, ">"), ("Min", 0.2, "-"),
                                      ("Plus", 0.35, "+"))]
    speed = MatchLayouts.text("Speed", area(0.5, 0.885, 0.2, 0.05), [("HorzFormatting", "CentreAligned")])
    checks = []
    for index, name in enumerate(("HeroFollow", "FreeCam")):
        y = 0.94 + 0.03 * index
        checks.append(window("Checkbox", name, [("Area", area(0.05, y, 0.05, 0.03)), ("Text", "")]))
        checks.append(MatchLayouts.text(name + "_Text", area(0.12, y, 0.85, 0.03)))
    back = window("StaticImage", "fond", [("Area", area(0, 0.8, 1, 0.2)), ("FrameEnabled", "false"),
                                          ("BackgroundEnabled", "true"), ("MousePassThroughEnabled", "true")])
    return plain("ReplayControl", [("Area", area(0.8, 0.0, 0.2, 0.75)), ("MousePassThroughEnabled", "true")],
                 [back] + buttons + [speed] + checks)


def item_list_box_icon():
    px = [[(0, 0, 0, 0)] * 16 for _ in range(16)]
    for y in range(16):
        for x in range(16):
            if x >= 3 and abs(y - 7.5) <= (15 - x) * 0.6:
                px[y][x] = (240, 210, 140, 255)
    return px, {"Scroll_right": (0, 0, 16, 16)}


def files():
    out = {os.path.join("Layouts", "Match", "MiniMap.layout"): GuiXml.layout(mini_map_layout()),
           os.path.join("Layouts", "Match", "ReplayControl.layout"): GuiXml.layout(replay_control_layout()),
           "minimap_bg.tga": GuiXml.tga_bytes(background())}
    for name, make in (("Marrak", marrak), ("hachures", hachures), ("Etats", etats),
                       ("ItemListBoxIcon", item_list_box_icon)):
        px, images = make()
        out[os.path.join("Imagesets", name + ".tga")] = GuiXml.tga_bytes(px)
        out[os.path.join("Imagesets", name + ".imageset")] = MatchLayouts.imageset(name, images)
    return out
