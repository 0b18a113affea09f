"""The match HUD's data: the whole "Match" layout (the match chat of
ChatLayouts with every window of the HUD around it), the HUD's imagesets
"Marrak" and "Objet" drawn here, and its fonts under "Fonts/Hud".
Written by MakeGuiData.py through files(), after ChatLayouts."""
import math
import os
from xml.etree import ElementTree

import ChatLayouts
import Fonts
import Glyphs
import GuiXml
import Pictograms

window = GuiXml.window
plain = ChatLayouts.plain
area = ChatLayouts.area

# The imagesets the scheme loads besides the look's own.
IMAGESETS = ["Marrak", "Objet"]

WHITE_COLOURS = "tl:ffffffff tr:ffffffff bl:ffffffff br:ffffffff"
BLUE = (51, 102, 255, 255)
RED = (230, 30, 30, 255)
ENEMY = (150, 40, 120, 255)
FRIEND = (70, 150, 70, 255)
GOLD = (200, 160, 80, 255)
DARK = (30, 24, 20, 230)
HEART1 = (70, 120, 255, 255)
HEART2 = (255, 60, 90, 255)

# The HUD's fonts: (name, face, size, effect), in their own folder: a folder
# named after a language would become the whole GUI's font folder.
FONT_FOLDER = "Hud"
FONTS = [
    ("Trebuchet-8", "DejaVuSans", 8, None),
    ("Trebucheti-8", "DejaVuSans-Oblique", 8, None),
    ("Time", "DejaVuSansMono-Bold", 12, "Shadow"),
    ("Cooldown-14", "DejaVuSans-Bold", 14, "Border"),
    ("Typo_1", "DejaVuSerif", 10, None),
    ("Typo_SC", "DejaVuSerif-Bold", 10, None),
    ("Qlassik_TB-8", "DejaVuSans-Bold", 8, "Shadow"),
    ("Qlassik_TB-7", "DejaVuSans-Bold", 7, None),
    ("Qlassik_TB-6", "DejaVuSans-Bold", 6, None),
    ("Qlassik_TB-10", "DejaVuSans-Bold", 10, "Border"),
    ("Qlassik_TB-12", "DejaVuSans-Bold", 12, "Shadow"),
    ("Qlassik_TB-14", "DejaVuSans-Bold", 14, "Shadow"),
    ("Arial-10", "DejaVuSans", 10, None),
    ("Qlassik_TB-8-Border", "DejaVuSans-Bold", 8, "Border"),
    ("Qlassik_TB-12-Border", "DejaVuSans-Bold", 12, "Border"),
]


def text(name, where, extra=()):
    return window("StaticText", name, [("Area", where), ("FrameEnabled", "false"), ("BackgroundEnabled", "false"),
                                       ("MousePassThroughEnabled", "true")] + list(extra))


def image(name, where, picture=None, extra=()):
    props = [("Area", where), ("FrameEnabled", "false"), ("BackgroundEnabled", "false")]
    if picture:
        props.append(("Image", picture))
    return window("StaticImage", name, props + list(extra))


def bar(name, where, look="ProgressBar", colour=None):
    props = [("Area", where)]
    if colour:
        props.append(("FriendlyColor", colour))
    return window(look, name, props)


def button(name, where, label):
    return window("Button", name, [("Area", where), ("Text", label)])


def state_icons(count_windows):
    icons = []
    for n in range(1, 11):
        children = [text("NbState", area(0.5, 0.5, 0.5, 0.5), [("Visible", "false")])] if count_windows else []
        icons.append(image("State%d" % n, area(0.1 * (n - 1), 0, 0.1, 1), "Marrak/HighlightTest",
                           [("Visible", "false")]) if not children else
                     window("StaticImage", "State%d" % n, [("Area", area(0.1 * (n - 1), 0, 0.1, 1)),
                                                           ("FrameEnabled", "false"), ("BackgroundEnabled", "false"),
                                                           ("Image", "Marrak/HighlightTest"), ("Visible", "false")],
                            children))
    return icons


def team_box(n):
    spells = [image("Sort%d" % k, area(0.05 + 0.15 * (k - 1), 0.55, 0.13, 0.4), "Marrak/Level_%d" % k)
              for k in range(1, 6)]
    return window("SoftDialBox", "Player%d" % n, [("Area", area(0, 0.25 * (n - 1), 1, 0.24)), ("Visible", "false")],
                  [text("Name", area(0.08, 0.08, 0.84, 0.25)),
                   bar("Life", area(0.08, 0.34, 0.84, 0.18), "BarLife", "FF579700")] + spells)


def background_menu(element):
    """The chat's background menu with the HUD's scores, clock and buttons."""
    element.extend([
        image("TopBanner", area(0.32, 0.0, 0.36, 0.085), "Marrak/Middle_friendName", [("Alpha", "0.85")]),
        text("Team1_Title", area(0.33, 0.005, 0.1, 0.035), [("HorzFormatting", "CentreAligned")]),
        text("Team2_Title", area(0.57, 0.005, 0.1, 0.035), [("HorzFormatting", "CentreAligned")]),
        text("Team1_Score", area(0.43, 0.005, 0.04, 0.035), [("HorzFormatting", "CentreAligned"),
                                                             ("Font", "Qlassik_TB-12-Border")]),
        text("Team2_Score", area(0.53, 0.005, 0.04, 0.035), [("HorzFormatting", "CentreAligned"),
                                                             ("Font", "Qlassik_TB-12-Border")]),
        text("TimeElapsed", area(0.465, 0.0, 0.07, 0.04), [("HorzFormatting", "CentreAligned"),
                                                           ("Font", "Qlassik_TB-12-Border")]),
        text("RoundCount", area(0.465, 0.04, 0.07, 0.035), [("HorzFormatting", "CentreAligned")]),
        text("Respawn_Text", area(0.33, 0.045, 0.12, 0.035)),
        # In a row at the top left: the mini-map holds the top right corner.
        button("menuButton", area(0.005, 0.005, 0.07, 0.04), "MENU"),
        button("StatsButton", area(0.08, 0.005, 0.09, 0.04), "STATS"),
        button("TeamButton", area(0.175, 0.005, 0.07, 0.04), "TEAM"),
        button("mapButton", area(0.25, 0.005, 0.065, 0.04), "MAP"),
    ])


def shop_windows():
    """The spell shop: its title, a title per school and the thirteen
    entries (five of the first school, four of each other) with the
    clickable window over each."""
    children = [text("ShopTitle", area(0.05, 0.02, 0.9, 0.08), [("HorzFormatting", "CentreAligned")])]
    entry = 0
    for school, count in enumerate((5, 4, 4)):
        top = 0.12 + 0.29 * school
        children.append(text("Text_%d" % (school + 1), area(0.05, top, 0.9, 0.07)))
        for place in range(count):
            entry += 1
            children.append(image("Sort_%d" % entry, area(0.05 + 0.18 * place, top + 0.08, 0.15, 0.19), None,
                                  [("ImageColours", WHITE_COLOURS)]))
            children[-1].append(plain("Button", [("Area", area(0, 0, 1, 1))]))
    return children


def hud_windows():
    inventory = [plain("Invent%d" % i, [("Area", area(0.72 + 0.045 * (i - 1), 0.92, 0.04, 0.06))], [
        plain("Button", [("Area", area(0, 0, 1, 1))], [
            image("Gris", area(0, 0, 1, 1), None, [("Visible", "false")]),
        ]),
        text("ShortCut%d" % i, area(0.0, 0.0, 1.0, 0.4)),
    ]) for i in range(1, 7)]
    spells = [image("Sort%d_Img" % i, area(0.40 + 0.045 * (i - 1), 0.92, 0.04, 0.06), "Marrak/Level_%d" % i,
                    [("Alpha", "0.9")]) for i in range(1, 6)]
    for index, element in enumerate(spells):
        element.append(text("ShortCut%d" % (index + 1), area(0.0, 0.0, 1.0, 0.4)))
    return [
        text("Horloge", area(0.465, 0.08, 0.07, 0.03), [("Visible", "false")]),
        plain("TeamBox", [("Area", area(0.005, 0.1, 0.17, 0.36)), ("MousePassThroughEnabled", "true")],
              [team_box(n) for n in range(1, 5)]),
        # Below the mini-map, which holds the top right corner over every panel.
        window("SoftDialBox", "GameStats", [("Area", area(0.18, 0.31, 0.64, 0.45)), ("Visible", "false")], [
            plain("GameStatsTeamABackground", [("Area", area(0.04, 0.08, 0.44, 0.84))]),
            plain("GameStatsTeamBBackground", [("Area", area(0.52, 0.08, 0.44, 0.84))]),
            text("GameStatsTeamA", area(0.05, 0.1, 0.42, 0.8), [("VertFormatting", "TopAligned"),
                                                                ("HorzFormatting", "WordWrapLeftAligned")]),
            text("GameStatsTeamB", area(0.53, 0.1, 0.42, 0.8), [("VertFormatting", "TopAligned"),
                                                                ("HorzFormatting", "WordWrapLeftAligned")]),
        ]),
        window("SoftDialBox", "Objective", [("Area", area(0.18, 0.1, 0.2, 0.1))], [
            text("Title", area(0.05, 0.08, 0.9, 0.35), [("HorzFormatting", "CentreAligned")]),
            text("Consign", area(0.05, 0.45, 0.7, 0.45), [("HorzFormatting", "WordWrapLeftAligned")]),
            image("OrientationArrow", area(0.78, 0.45, 0.15, 0.45), "Marrak/ArrowObjective"),
        ]),
        plain("Alert", [("Area", area(0.15, 0.3, 0.7, 0.06)), ("MousePassThroughEnabled", "true"),
                        ("Visible", "false")], [
            text("Message", area(0, 0, 1, 1), [("HorzFormatting", "CentreAligned")]),
        ]),
        window("SoftDialBox", "HabBarLife", [("Area", area(0.3, 0.84, 0.4, 0.08))]),
        image("CornerBarLife", area(0.3, 0.84, 0.02, 0.04), "Marrak/Coffre"),
        image("CornerBarMana", area(0.3, 0.88, 0.02, 0.04), "Marrak/Coffre"),
        bar("Vie", area(0.33, 0.847, 0.25, 0.022), "ProgressBar", "FFC02018"),
        text("ValueVie", area(0.59, 0.847, 0.06, 0.022)),
        bar("Mana", area(0.33, 0.874, 0.25, 0.022), "ProgressBar", "FF3050D0"),
        text("ValueMana", area(0.59, 0.874, 0.06, 0.022)),
        # The experience under the mana, inside the panel's frame.
        bar("Level", area(0.33, 0.901, 0.25, 0.012), "ProgressBar", "FFD0A030"),
        text("NumLevel", area(0.645, 0.86, 0.05, 0.05), [("HorzFormatting", "CentreAligned"),
                                                         ("Font", "Qlassik_TB-12-Border")]),
        text("NameHero", area(0.33, 0.815, 0.25, 0.03)),
        # The unspent spell points, a numbered orb above the level.
        image("PtSort", area(0.652, 0.79, 0.036, 0.048), None, [("Visible", "false")]),
        plain("StateCadreHero", [("Area", area(0.33, 0.78, 0.3, 0.035))], state_icons(True)),
        # Under the mini-map (30 pixels from the top, 0.3 of the screen high).
        window("SoftDialBox", "Target", [("Area", area(0.78, 0.36, 0.21, 0.12)), ("Visible", "false")], [
            bar("BarLife", area(0.05, 0.15, 0.9, 0.2), "ProgressBar", "FFC02018"),
            text("ValueLife", area(0.05, 0.15, 0.9, 0.2)),
            bar("BarMana", area(0.05, 0.4, 0.9, 0.2), "ProgressBar", "FF3050D0"),
            text("ValueMana", area(0.05, 0.4, 0.9, 0.2)),
            plain("StateCadreTarget", [("Area", area(0.05, 0.65, 0.9, 0.3))], state_icons(False)),
        ]),
        # The treasure's frame ("Chest") and its bars: a level that hides the
        # bottom of the HUD hides them, and their holder shows nothing.
        plain("ChestData", [("Area", area(0.39, 0.09, 0.22, 0.06))], [
            window("SoftDialBox", "Chest", [("Area", area(0, 0, 1, 1)), ("MousePassThroughEnabled", "true")], []),
            bar("BarChestTeam1", area(0.06, 0.25, 0.4, 0.5), "ProgressBar", "FF3366FF"),
            bar("BarChestTeam2", area(0.54, 0.25, 0.4, 0.5), "ProgressBar", "FFFF2020"),
            plain("AnimLove", [("Area", area(0.3, -2.0, 0.4, 2.0)), ("ClippedByParent", "false"),
                               ("MousePassThroughEnabled", "true")]),
        ]),
        image("CoolDownWin", area(0.4, 0.92, 0.04, 0.06), None, [("Visible", "false")]),
        text("TimerWin", area(0.4, 0.92, 0.04, 0.06), [("Visible", "false")]),
        window("SoftDialBox", "Shop", [("Area", area(0.3, 0.2, 0.4, 0.5)), ("Visible", "false")], shop_windows()),
        # A tutorial level's texts, under the objective and left of the mini-map; its level actions show it.
        window("SoftDialBox", "TutorialBox", [("Area", area(0.2, 0.205, 0.5, 0.09)), ("Visible", "false"),
                                              ("MousePassThroughEnabled", "true")], [
            text("TutorialBoxTxt", area(0.04, 0.1, 0.92, 0.8), [("HorzFormatting", "WordWrapCentreAligned")]),
        ]),
        # The hero's statistics between the team boxes and the kill feed (0.6 to 0.9 at the left).
        stat_page("CadreStat1", 0.01, STAT_PAGE1),
        stat_page("CadreStat2", 0.14, STAT_PAGE2),
    ] + inventory + spells + hud1_windows() + hud2_windows()


# ---- HUD I ----
def hud1_windows():
    return []
# ---- end HUD I ----


# ---- HUD II ----
def hud2_windows():
    return []


# The stat panel's rows, top down: (button, the statistic's pictogram, its
# value text), so that each row's picture, value and tool tip tell the same
# statistic (mana and life regeneration, damage, moving and attack speed,
# range; resistance, armour, fumble, critical).
STAT_PAGE1 = [(1, 1, 8), (2, 2, 7), (3, 3, 10), (4, 4, 9), (5, 5, 11), (6, 7, 12)]
STAT_PAGE2 = [(1, 6, 7), (2, 10, 8), (5, 11, 12), (6, 12, 11)]
STAT_ROW = 1.0 / 6


def stat_page(name, left, rows):
    """A page of the stat panel: each row a button that takes the clicks and
    the hover, its pictogram at its left, the value at its right."""
    children = []
    for row, (button, picture, value) in enumerate(rows):
        children.append(plain("Button%d" % button, [("Area", area(0, STAT_ROW * row, 1, STAT_ROW * 0.95))], [
            image("Picto", area(0, 0.05, 0.13, 0.9), "Marrak/Stat%d" % picture, [("MousePassThroughEnabled", "true")]),
        ]))
        children.append(text("Stat%d_text" % value, area(0.16, STAT_ROW * row, 0.84, STAT_ROW * 0.95),
                             [("HorzFormatting", "LeftAligned"), ("Font", "Qlassik_TB-8")]))
    return plain(name, [("Area", area(left, 0.465, 0.12, 0.13)), ("Visible", "false")], children)
# ---- end HUD II ----


def match_layout():
    root = ChatLayouts.match_chat()
    for element in root:
        if element.get("name") == "BackgroundMenu":
            background_menu(element)
    root.extend(hud_windows())
    hud_buttons(root)
    return root


def check_box(where=None):
    """The transparent check box that takes a HUD button's clicks."""
    return window("Checkbox", "CheckBox", [("Area", where or area(0, 0, 1, 1)), ("Text", ""),
                                           ("Alpha", "0.01")])


# The action buttons' numbers in their window names and the pictures they show.
ACTION_BUTTONS = {2: "Rest", 3: "Attack", 4: "Manipulate", 5: "Move", 6: "Stop", 7: "Teleport"}


def hud_buttons(root):
    """The action buttons, and the check boxes and counts of the spell and
    inventory buttons: the clickable parts the button manager drives."""
    for i in range(2, 8):
        action = image("Action%d" % i, area(0.12 + 0.045 * (i - 2), 0.92, 0.04, 0.06),
                       "Marrak/Action_" + ACTION_BUTTONS[i], [("ImageColours", WHITE_COLOURS)])
        action.append(check_box())
        root.append(action)
    for element in root:
        name = element.get("name", "")
        if name.startswith("Invent"):
            for part in element:
                if part.get("name") == "Button":
                    part.set("type", GuiXml.SET + "/StaticImage")
                    for key, value in (("FrameEnabled", "false"), ("BackgroundEnabled", "false"),
                                       ("ImageColours", WHITE_COLOURS)):
                        ElementTree.SubElement(part, "Property", name=key, value=value)
                    part.append(check_box())
            element.append(text("Amount", area(0.5, 0.6, 0.5, 0.4), [("HorzFormatting", "RightAligned")]))
        elif name.startswith("Sort") and name.endswith("_Img"):
            ElementTree.SubElement(element, "Property", name="ImageColours", value=WHITE_COLOURS)
            element.append(plain("Button", [("Area", area(0, 0, 1, 1))], [check_box()]))


# ---- Images ----

SIZE = 256


def rect(px, x0, y0, w, h, colour):
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            px[y][x] = colour


def banner(px, x0, y0, w, h, colour, part):
    """A banner piece: a rounded end on the outside, a thin gold rim."""
    for y in range(h):
        for x in range(w):
            inside = True
            if part == "Begin":
                dx, dy = (w - 0.5 - x) / w, (y + 0.5 - h / 2.0) / (h / 2.0)
                inside = x >= w / 2 or ((w / 2.0 - x) / (w / 2.0)) ** 2 + dy * dy <= 1.0
                del dx
            elif part == "End":
                dy = (y + 0.5 - h / 2.0) / (h / 2.0)
                inside = x < w / 2 or ((x - w / 2.0) / (w / 2.0)) ** 2 + dy * dy <= 1.0
            if not inside:
                continue
            rim = y < 2 or y >= h - 2
            px[y0 + y][x0 + x] = GOLD if rim else colour


def heart(px, x0, y0, s, colour):
    for y in range(s):
        for x in range(s):
            u, v = (x + 0.5) / s * 2.4 - 1.2, 1.3 - (y + 0.5) / s * 2.6
            if (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0:
                px[y0 + y][x0 + x] = colour


def arrow(px, x0, y0, s, colour):
    for y in range(s):
        half = (s - y) * 0.5
        for x in range(s):
            if abs(x + 0.5 - s / 2.0) <= half:
                px[y0 + y][x0 + x] = colour


# Seven segments of a digit: (x, y, w, h) in a 5 x 9 grid.
SEGMENTS = {"a": (1, 0, 3, 1), "b": (4, 1, 1, 3), "c": (4, 5, 1, 3), "d": (1, 8, 3, 1), "e": (0, 5, 1, 3),
            "f": (0, 1, 1, 3), "g": (1, 4, 3, 1)}
DIGITS = ["abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"]


def digit(px, x0, y0, w, h, value, colour):
    cw, ch = w // 5, h // 9
    for segment in DIGITS[value]:
        x, y, sw, sh = SEGMENTS[segment]
        rect(px, x0 + x * cw, y0 + y * ch, sw * cw, sh * ch, colour)


def spell_points(px, x0, y0, s, points):
    """A count of spell points: a violet orb lit from its top left, a gold
    rim, the number in parchment."""
    for y in range(s):
        for x in range(s):
            dx, dy = x + 0.5 - s / 2.0, y + 0.5 - s / 2.0
            d = math.hypot(dx, dy) / (s / 2.0)
            if d > 1.0:
                continue
            if d > 0.86:
                px[y0 + y][x0 + x] = GOLD
                continue
            light = max(0.0, 1.0 - math.hypot(dx + s * 0.15, dy + s * 0.15) / s)
            px[y0 + y][x0 + x] = (int(70 + 120 * light), int(30 + 70 * light), int(130 + 110 * light), 255)
    digit(px, x0 + s // 2 - 7, y0 + s // 2 - 9, 15, 18, points, (255, 236, 180, 255))


def marrak():
    px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    images = {}
    y = 0
    for word, colour in (("BlueTeamName", BLUE), ("RedTeamName", RED), ("EnnemyName", ENEMY), ("friendName", FRIEND)):
        for column, part in enumerate(("Begin", "Middle", "End")):
            x = column * 34
            banner(px, x, y, 32, 32, colour, part)
            images[part + "_" + word] = (x, y, 32, 32)
        y += 34
    heart(px, 110, 0, 32, HEART1)
    images["HeartTeam1"] = (110, 0, 32, 32)
    heart(px, 146, 0, 32, HEART2)
    images["HeartTeam2"] = (146, 0, 32, 32)
    arrow(px, 182, 0, 32, GOLD)
    images["ArrowObjective"] = (182, 0, 32, 32)
    # The fumble: a grey star burst.
    for yy in range(32):
        for xx in range(32):
            dx, dy = xx - 15.5, yy - 15.5
            if abs(dx) + abs(dy) < 15 or abs(dx) < 3 or abs(dy) < 3:
                px[34 + yy][110 + xx] = (220, 220, 200, 255)
    images["Picto_Fumble"] = (110, 34, 32, 32)
    rect(px, 146, 34, 32, 32, (255, 255, 255, 90))
    images["HighlightTest"] = (146, 34, 32, 32)
    rect(px, 182, 34, 32, 32, (120, 20, 20, 255))
    images["Mort"] = (182, 34, 32, 32)
    rect(px, 110, 70, 32, 24, (140, 90, 40, 255))
    rect(px, 110, 70, 32, 3, GOLD)
    images["Coffre"] = (110, 70, 32, 24)
    rect(px, 146, 70, 24, 24, BLUE)
    images["Icon_TeamA"] = (146, 70, 24, 24)
    rect(px, 174, 70, 24, 24, RED)
    images["Icon_TeamB"] = (174, 70, 24, 24)
    for level in range(1, 7):
        x = (level - 1) * 40
        spell_points(px, x, 140, 36, level)
        images["Level_%d" % level] = (x, 140, 36, 36)
    for column, name in enumerate(sorted(ACTION_BUTTONS.values())):
        region = (column * 42, 180, 40, 40)
        Pictograms.action_button(px, region, name)
        images["Action_" + name] = region
    return px, images


def result_banner(px, x0, y0, w, h, colour, rim, won):
    """The match result's ribbon under its localised word: notched ends, a
    rim, a lit top and a shaded foot; stars at both ends for a win, a
    lowered sword point for a loss."""
    notch = h // 3
    for y in range(h):
        edge = abs(y + 0.5 - h / 2.0) / (h / 2.0)
        cut = int(notch * (1 - edge))
        for x in range(cut, w - cut):
            border = y < 3 or y >= h - 3 or x < cut + 3 or x >= w - cut - 3
            if border:
                px[y0 + y][x0 + x] = rim
                continue
            light = 1.25 - 0.55 * y / h
            px[y0 + y][x0 + x] = tuple(min(255, int(c * light)) for c in colour[:3]) + (colour[3],)
    for cx in (x0 + notch + 16, x0 + w - notch - 16):
        if won:
            size = int(h * 0.6)
            top = y0 + (h - size) // 2
            Pictograms.paint(px, (cx - size // 2, top, size, size), [(Pictograms.star(0.5, 0.52, 0.5), rim)])
        else:
            rect(px, cx - 2, y0 + h // 4, 4, h // 2 - 4, rim)
            arrow(px, cx - 6, y0 + h * 3 // 4 - 6, 12, rim)
            rect(px, cx - 7, y0 + h // 4, 14, 3, rim)


SCORE_BORDER = (16, 12, 10, 255)
DIGIT_W, DIGIT_H = 45, 36


def objet():
    px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    images = {}
    # The round score's digits and dash in the face of the HUD's texts, its
    # teams' colours with a dark border as the HUD's bordered fonts draw;
    # a digit's picture has its window's shape on a 4:3 screen (a quarter of
    # 0.45 wide, 0.12 high), so that its figure is not stretched.
    face = Glyphs.Face(Glyphs.HUD_FACE)
    for value in range(10):
        for colour, name, top in ((BLUE, "NumberBlue%d", 0), (RED, "NumberRed%d", 2 * DIGIT_H)):
            x, y = (value % 5) * DIGIT_W, top + (value // 5) * DIGIT_H
            Glyphs.draw(px, x, y, DIGIT_W, DIGIT_H, str(value), colour, SCORE_BORDER, 3, face=face)
            images[name % value] = (x, y, DIGIT_W, DIGIT_H)
    # The dash's window is a tenth of the pop-up, five times as wide as high:
    # the face's hyphen drawn to the picture's middle third and its length.
    Glyphs.draw(px, 5 * DIGIT_W, 0, 30, 12, "-", GOLD, SCORE_BORDER, 2, face=face, fill=True)
    images["Tiret"] = (5 * DIGIT_W + 4, 2, 22, 8)
    result_banner(px, 0, 150, 250, 48, (34, 84, 44, 255), GOLD, True)
    images["win"] = (0, 150, 250, 48)
    result_banner(px, 0, 202, 250, 48, (92, 30, 28, 255), (150, 140, 125, 255), False)
    images["loose"] = (0, 202, 250, 48)
    return px, images


def imageset(name, images):
    lines = ['<?xml version="1.0" ?>',
             '<Imageset version="2" name="%s" imagefile="Imagesets/%s.tga" nativeHorzRes="1024" '
             'nativeVertRes="768" autoScaled="false">' % (name, name)]
    for image_name, (x, y, w, h) in images.items():
        lines.append('    <Image name="%s" xPos="%d" yPos="%d" width="%d" height="%d" />' % (image_name, x, y, w, h))
    lines.append('</Imageset>')
    return GuiXml.pretty("\n".join(lines) + "\n")


def menu_box(root, where, buttons, title_height=0.12):
    """A pause box over the HUD: a titled dialog box with its buttons in a
    column; the root takes the whole screen and lets the mouse through."""
    title = plain("DecoTitle", [("Area", area(0.1, 0.03, 0.8, title_height)), ("MousePassThroughEnabled", "true")],
                  [text("Title", area(0, 0, 1, 1), [("HorzFormatting", "CentreAligned"),
                                                    ("Font", "Qlassik_TB-12")])])
    box = window("SoftDialBox", "Back", [("Area", where)], [title] + buttons)
    return plain(root, [("Area", area(0, 0, 1, 1)), ("MousePassThroughEnabled", "true"),
                        ("AlwaysOnTop", "true")], [box])


def in_game_menu_layout():
    names = [("CloseMenu", "Back to the game"), ("Pause", "Pause"), ("Option", "Options"),
             ("TeamLeave", "Back to the replay"), ("PlayerLeave", "Quit"), ("Quit", "Quit the game")]
    buttons = [button(name, area(0.15, 0.18 + 0.115 * i, 0.7, 0.09), label) for i, (name, label) in enumerate(names)]
    buttons.append(text("Versions", area(0.05, 0.9, 0.9, 0.08), [("HorzFormatting", "CentreAligned")]))
    return menu_box("InGameMenu", area(0.35, 0.2, 0.3, 0.55), buttons)


def in_game_option_layout():
    """The options window: its title and the button back to the menu, in a
    box no larger than they need."""
    return menu_box("InGameOption", area(0.375, 0.37, 0.25, 0.17),
                    [button("Back", area(0.15, 0.55, 0.7, 0.3), "Back")], 0.3)


def files():
    out = {os.path.join("Layouts", "Match", "Match.layout"): GuiXml.layout(match_layout()),
           os.path.join("Layouts", "Match", "InGameMenu.layout"): GuiXml.layout(in_game_menu_layout()),
           os.path.join("Layouts", "Match", "InGameOption.layout"): GuiXml.layout(in_game_option_layout())}
    for name, make in (("Marrak", marrak), ("Objet", objet)):
        px, images = make()
        out[os.path.join("Imagesets", name + ".tga")] = GuiXml.tga_bytes(px)
        out[os.path.join("Imagesets", name + ".imageset")] = imageset(name, images)
    for name, face, size, effect in FONTS:
        out[os.path.join("Fonts", FONT_FOLDER, name + ".font")] = Fonts.definition(name, face, size, effect)
    return out
