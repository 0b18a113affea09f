"""The start menus' own files: the layouts of the login screen, the top and
left menus, the loading screen and the animated
background; the sixteen menu fonts under "Fonts/StartMenus/" (a language folder
under "Fonts" would move where the GUI looks for all its fonts); the images the
screens name (TEXTURE_GUI: tab backgrounds, connection icons, the team
marker, the news kinds; LoadingBackground: the three loading pictures) with
the scheme that loads them. Written by MakeGuiData.py through files()."""
import math
import os
import xml.etree.ElementTree as ElementTree

import GuiXml
import Pictograms

window = GuiXml.window
MENU = os.path.join("Layouts", "MainMenu")
SCHEME = "StartMenus"

# (name, face, size, effect or None), in the order the state loads them.
MENU_FONTS = [
    ("Trebuchet-8", "DejaVuSans", 8, None),
    ("Arial-8", "DejaVuSans", 8, None),
    ("Trebucheti-8", "DejaVuSans-Oblique", 8, None),
    ("Typo_Blue", "DejaVuSans-Bold", 9, None),
    ("Typo_Red", "DejaVuSans-Bold", 9, None),
    ("Typo_SC", "DejaVuSans-Bold", 11, None),
    ("Qlassik_TB-8", "DejaVuSans-Bold", 8, "Shadow"),
    ("Qlassik_TB-7", "DejaVuSans-Bold", 7, None),
    ("Qlassik_TB-6", "DejaVuSans-Bold", 6, None),
    ("Qlassik_TB-10", "DejaVuSans-Bold", 10, "Border"),
    ("Qlassik_TB-12", "DejaVuSans-Bold", 12, None),
    ("Qlassik_TB-14", "DejaVuSans-Bold", 14, None),
    ("Qlassik_TB-12-Border", "DejaVuSans-Bold", 12, "Border"),
    ("Qlassik_TB-10-Border", "DejaVuSans-Bold", 10, "Border"),
    ("Qlassik_TB-8-Border", "DejaVuSans-Bold", 8, "Border"),
    ("Qlassik_TB-6-Border", "DejaVuSans-Bold", 6, "Border"),
]

# The top menu's tabs, left to right.
TAB_FONT = "Trebuchet-8"
# The tabs whose usual labels are too long for them (in French) have short captions of their own.
TAB_CAPTIONS = {"Stats": "TAB_STATS", "Learn": "TAB_LEARN"}
TABS = ["Perso", "Home", "Mail", "Market", "Guild", "Stats", "Options", "Map", "Search", "Replay", "Learn"]

ATLAS = 128
# TEXTURE_GUI regions: name -> (x, y, width, height, RGBA).
GUI_IMAGES = {
    "BackGroundOnglet": (0, 0, 32, 16, (230, 170, 60, 255)),
    "NBackGroundOnglet": (32, 0, 32, 16, (70, 55, 40, 255)),
    "NWhiteOnglet": (64, 0, 32, 16, (200, 200, 200, 255)),
    "Connection_Loading": (0, 16, 16, 16, (230, 200, 40, 255)),
    "Connection_Success": (16, 16, 16, 16, (40, 200, 60, 255)),
    "Connection_Failed": (32, 16, 16, 16, (210, 40, 40, 255)),
    "Crow": (48, 16, 16, 16, (20, 20, 20, 255)),
    "news_news": (64, 16, 16, 16, (60, 120, 220, 255)),
    "news_technical": (80, 16, 16, 16, (150, 150, 150, 255)),
    "news_event": (96, 16, 16, 16, (220, 120, 40, 255)),
    "news_content": (112, 16, 16, 16, (120, 60, 160, 255)),
}
# The shop strip is painted, not flat: its region is drawn by Pictograms.
SHOP_STRIP = (0, 32, 128, 24)
# Boutons: the news list's separator line, light grey (drawn at alpha 0.2).
BOUTONS_SIZE = (16, 4)
BOUTONS = {"HLigne": (0, 0, 16, 2, (230, 230, 230, 255))}
# The three loading pictures: a vertical gradient each, from dark to its colour.
LOADING = [(90, 50, 30), (30, 60, 90), (40, 80, 40)]
LOADING_SIZE = 64


def area(x, y, w, h):
    return "{{%g,0},{%g,0},{%g,0},{%g,0}}" % (x, y, x + w, y + h)


def plain(name, properties=(), children=()):
    element = window("Panel", name, properties, children)
    element.set("type", "DefaultWindow")
    return element


def text(name, where, value="", extra=()):
    return window("StaticText", name, [("Area", where), ("FrameEnabled", "false"), ("BackgroundEnabled", "false"),
                                       ("Text", value)] + list(extra))


def button(name, where, caption="", children=()):
    return window("Button", name, [("Area", where), ("Text", caption)], children)


def slot_button(name, where):
    """A button over a picture: see-through, lit on hover, the picture below shows."""
    return window("ListButton", name, [("Area", where), ("Text", "")])


def image(name, where, extra=(), children=()):
    return window("StaticImage", name, [("Area", where), ("FrameEnabled", "false"),
                                        ("BackgroundEnabled", "false")] + list(extra), children)


def login():
    deco = plain("Deco", [("Area", area(0.0, 0.0, 1.0, 0.8))], [
        text("LoginTitle", area(0.05, 0.05, 0.9, 0.15)),
        # Account names are bounded as the social screens' name boxes are.
        window("Editbox", "LoginText", [("Area", area(0.05, 0.22, 0.9, 0.16)), ("MaxTextLength", "32")]),
        text("MdpTitle", area(0.05, 0.42, 0.9, 0.15)),
        window("Editbox", "MdpText", [("Area", area(0.05, 0.59, 0.9, 0.16)), ("MaskText", "true")]),
        button("forgetbut", area(0.05, 0.8, 0.6, 0.12)),
        image("ConnectionStatus", area(0.8, 0.8, 0.1, 0.15), [("Image", "TEXTURE_GUI/Connection_Loading")]),
    ])
    news = plain("News", [("Area", area(0.05, 0.12, 0.5, 0.7))], [
        window("Panel", "Back", [("Area", area(0, 0, 1, 1))], [
            plain("BackBlack", [("Area", area(0.02, 0.02, 0.96, 0.96))], [
                window("ItemListbox", "NewsList", [("Area", area(0, 0, 1, 0.88))]),
                button("WebSite", area(0.3, 0.9, 0.4, 0.08), "WEBSITE"),
            ]),
        ]),
    ])
    box = window("SoftDialBox", "LoginBox", [("Area", area(0.6, 0.3, 0.35, 0.4))], [
        deco,
        button("CreateAccount", area(0.05, 0.84, 0.9, 0.12)),
    ])
    return plain("Login", [("Area", area(0, 0, 1, 1))], [
        box,
        button("ConnectBut", area(0.68, 0.72, 0.2, 0.07), "CONNECT"),
        news,
    ])


def top_menu():
    tabs = []
    for column, name in enumerate(TABS):
        # The tab's own image shows above its button: lit for the open screen.
        # The small face: the longest captions (French ones) fit the narrow tabs.
        children = [window("Button", "button", [("Area", area(0.05, 0.35, 0.9, 0.6)), ("Text", TAB_CAPTIONS.get(name, name.upper())),
                                                ("Font", TAB_FONT)])]
        if name in ("Stats", "Replay"):
            children[0].append(image("Beta", area(0.7, 0.0, 0.3, 0.4)))
        tabs.append(image(name, area(0.01 + column * 0.068, 0.0, 0.065, 0.6),
                          [("Image", "TEXTURE_GUI/NBackGroundOnglet")], children))
    # Short of the screen's right edge, where the help button's frame was cut.
    save = plain("Save", [("Area", area(0.825, 0.62, 0.17, 0.36))], [
        button("Deco", area(0.0, 0.05, 0.32, 0.9), "DECO"),
        button("Close", area(0.34, 0.05, 0.32, 0.9), "QUIT"),
        image("HelpImg", area(0.68, 0.05, 0.32, 0.9), [], [button("HelpBut", area(0, 0, 1, 1), "?")]),
    ])
    # The game buttons are the tabs of the join, create-game and waiting-room
    # screens: in the tabs' row, where a tab slides (a tab left goes back to
    # the row's top).
    return plain("TopMenu", [("Area", area(0, 0, 1, 0.1)), ("MousePassThroughEnabled", "true")], tabs + [
        button("SearchButton", area(0.765, 0.0, 0.075, 0.57), "SEARCHGAME"),
        button("Go", area(0.843, 0.0, 0.075, 0.57), "CREATEGAME"),
        button("backtowaitingroom", area(0.921, 0.0, 0.075, 0.57), "WAITINGROOM", ),
        save,
        text("ScrollingText", area(0.01, 0.62, 0.6, 0.35)),
        text("Version", area(0.62, 0.62, 0.2, 0.36), "", [("HorzFormatting", "RightAligned")]),
        button("myguildebut", area(0.0, 0.0, 0.0, 0.0)),
        plain("popupguild", [("Area", area(0, 0, 0, 0)), ("Visible", "false")]),
        plain("Popupuser", [("Area", area(0, 0, 0, 0)), ("Visible", "false")]),
        plain("GotoPopupPerso", [("Area", area(0, 0, 0, 0)), ("Visible", "false")]),
    ])


# The left menu's frame draws its gold border this many pixels into it.
ADVERT_INSET = 9


def left_menu():
    chosen = image("ChosenImage", area(0.0, 0.0, 1.0, 0.45), [], [
        text(name, area(0.05, 0.05 + row * 0.15, 0.9, 0.13))
        for row, name in enumerate(["NomJoueur", "Titre", "Guild", "NomCompte", "Money"])
    ] + [image("Picto", area(0.6, 0.05, 0.35, 0.3))])
    # The advert's boxes slide in from the right and out to the left: the
    # advert holds them inside the frame's gold border (ADVERT_INSET pixels
    # from either side), which clips them there rather than at the screen's
    # edge, over the border.
    pub = plain("Pub", [("Area", "{{0,%d},{0.5,0},{1,-%d},{1,0}}" % (ADVERT_INSET, ADVERT_INSET))], [
        button("ShopButt", area(0.065, 0.75, 0.87, 0.2), "CH_GOTO_STORE"),
        image("ScrollingShop", area(0.01, 0.05, 0.98, 0.15)),
        text("ItemName", area(0.01, 0.55, 0.98, 0.15)),
        text("Title", area(0.01, 0.18, 0.98, 0.13)),
        image("ScrollingBoxPicto", area(0.28, 0.3, 0.44, 0.25), [], [image("Picto", area(0, 0, 1, 1))]),
    ])
    return window("SoftDialBox", "LeftFixMenu", [("Area", area(0.0, 0.12, 0.2, 0.42))], [chosen, pub])


def loading():
    teams = []
    for team in (1, 2):
        slots = []
        for slot in range(1, 6):
            slots.append(plain("P%d" % slot, [("Area", area(0.0, (slot - 1) * 0.2, 1.0, 0.19))], [
                text("UserName", area(0.02, 0.0, 0.6, 0.5)),
                text("Titre", area(0.02, 0.5, 0.6, 0.5)),
                text("Name", area(0.62, 0.0, 0.36, 0.5)),
                image("Ping", area(0.85, 0.5, 0.12, 0.45), [("Image", "TEXTURE_GUI/Crow")]),
            ]))
        teams.append(window("SoftDialBox", "Team%dBorder" % team,
                            [("Area", area(0.03 if team == 1 else 0.67, 0.1, 0.3, 0.6))], slots))
    bar = window("ProgressBar", "ProgressBar", [("Area", area(0.1, 0.9, 0.8, 0.05))], [
        text("ProgressBarText", area(0, 0, 1, 1), "", [("HorzFormatting", "CentreAligned")]),
    ])
    return image("Loading", area(0, 0, 1, 1), [("Image", "LoadingBackground/LoadingBackground1")], teams + [
        bar,
        image("MapImg", area(0.37, 0.1, 0.26, 0.35), [], [text("MapTitle", area(0.0, 1.0, 1.0, 0.15))]),
        window("SoftDialBox", "BackComment", [("Area", area(0.37, 0.55, 0.26, 0.3))], [
            text("CommentTitle", area(0.05, 0.05, 0.9, 0.2)),
            text("Comment", area(0.05, 0.3, 0.9, 0.65), "", [("HorzFormatting", "WordWrapLeftAligned")]),
        ]),
    ])


# The animated background's layers: four pictures a layer, each as wide as a
# quarter of the band the chain's bounds make (-0.5762 to 1.7291).
PLAN_WIDTH = 0.5762


# The rows above a layer's painted part are left out of its picture and of
# its windows, which start as low as the picture's first painted row would
# be drawn: the same scene, without drawing two thirds of a screen of
# transparent pixels at every frame. Layer -> rows left out of 62.
PLAN_CLEAR_ROWS = {1: 35, 2: 22, 3: 0}


def anim_pregame():
    def layer(plan):
        top = PLAN_CLEAR_ROWS[plan] / 62.0
        height = 1.0 - top

        # A child placed on the whole screen's height, on the layer's window.
        def on_layer(x, y, w, h):
            return area(x, (y - top) / height, w, h / height)
        parts = []
        for index, part in enumerate("abcd"):
            children = []
            if plan == 1 and part == "b":
                children = [image("door", on_layer(0.45, 0.76, 0.09, 0.24),
                                  [("Image", "Anime_objets/menup_door_1")])] + [
                    image("win%d" % n, on_layer(0.08 + (n - 1) * 0.24, 0.62, 0.07, 0.1),
                          [("Image", "Anime_objets/menup_win%d_1" % n)]) for n in range(1, 5)]
            parts.append(image("plan_%d%s" % (plan, part), area(PLAN_WIDTH * index, top, PLAN_WIDTH, height),
                               [("Image", "Anime_objets/plan_%d" % plan)], children))
        return parts
    clouds = [image("nuage_%d" % n, area(0.35 * n, 0.0, 0.16, 0.1), [("Image", "Anime_objets/nuage")])
              for n in (1, 2, 3)]
    # Drawn far to near: the sky's layer, the clouds, the hills, the houses.
    scene = plain("Anim", [("Area", area(0, 0, 1, 1)), ("MousePassThroughEnabled", "true")],
                  layer(3) + clouds + layer(2) + layer(1))
    # A click on the scene raises nothing: it stays behind the screens and
    # its layers keep their order.
    for element in scene.iter("Window"):
        properties = [child for child in element if child.tag == "Property"]
        still = ElementTree.Element("Property", name="RiseOnClickEnabled", value="false")
        element.insert(len(properties), still)
    return scene


# Anime_objets: the three layers' pictures (64 x 64), the door's and the
# windows' two frames, a cloud. name -> (x, y, width, height). A layer's
# image keeps a pixel inside its painted block, so that the filtered edges
# of the pictures laid side by side draw no seam.
ANIME_SIZE = (128, 128)
ANIME_IMAGES = {
    "plan_3": (1, 1, 62, 62),
    "plan_2": (65, 1 + PLAN_CLEAR_ROWS[2], 62, 62 - PLAN_CLEAR_ROWS[2]),
    "plan_1": (1, 65 + PLAN_CLEAR_ROWS[1], 62, 62 - PLAN_CLEAR_ROWS[1]),
    "menup_door_1": (64, 64, 16, 16),
    "menup_door_2": (80, 64, 16, 16),
    "nuage": (64, 96, 32, 16),
}
for _n in range(1, 5):
    ANIME_IMAGES["menup_win%d_1" % _n] = (96, 64, 8, 8)
    ANIME_IMAGES["menup_win%d_2" % _n] = (104, 64, 8, 8)


def anime_atlas():
    width, height = ANIME_SIZE
    px = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def fill(x0, y0, w, h, colour):
        for y in range(h):
            for x in range(w):
                px[y0 + y][x0 + x] = colour
    # Night, in dark muted tones that no screen's own colour is mistaken for:
    # far, a grey-violet sky over darker mountains.
    for y in range(64):
        for x in range(64):
            ridge = 40 + int(8 * math.sin(x * 2 * math.pi / 64) + 4 * math.sin(x * 6 * math.pi / 64))
            share = y / 63.0
            px[y][x] = ((55, 50, 62, 255) if y >= ridge else
                        (int(35 + 45 * share), int(35 + 40 * share), int(50 + 35 * share), 255))
    # Middle: olive hills under an empty sky.
    for y in range(64):
        for x in range(64):
            crest = 28 + int(5 * math.sin(x * 4 * math.pi / 64))
            if y >= crest:
                px[y][64 + x] = (45, 55, 40, 255)
    # Near: a row of houses, roofs and walls.
    for x in range(64):
        roof = 36 + abs((x % 16) - 8)
        for y in range(roof, 64):
            px[64 + y][x] = (72, 45, 40, 255) if y < 44 else (50, 45, 42, 255)
    fill(64, 64, 16, 16, (80, 58, 42, 255))
    fill(80, 64, 16, 16, (30, 20, 15, 255))
    fill(96, 64, 8, 8, (40, 40, 50, 255))
    fill(104, 64, 8, 8, (250, 205, 170, 255))
    for y in range(16):
        for x in range(32):
            if ((x - 16) / 16.0) ** 2 + ((y - 8) / 8.0) ** 2 <= 1.0:
                px[96 + y][64 + x] = (120, 120, 130, 255)
    return px


LAYOUTS = {
    "Login.layout": login,
    "TopMenu.layout": top_menu,
    "LeftFixMenu.layout": left_menu,
    "Loading.layout": loading,
    "Anim_pregame.layout": anim_pregame,
}


def font_file(name, face, size, effect):
    attributes = [("version", "3"), ("name", name), ("filename", face + ".ttf"), ("type", "FreeType"),
                  ("size", str(size)), ("nativeHorzRes", "1024"), ("nativeVertRes", "768"),
                  ("autoScaled", "disabled"), ("antiAlias", "true")]
    if effect is not None:
        attributes.append(("FontEffect", effect))
    return '<?xml version="1.0" ?>\n<Font %s />\n' % " ".join('%s="%s"' % pair for pair in attributes)


def gui_atlas(images=None, size=(ATLAS, ATLAS)):
    px = [[(0, 0, 0, 0)] * size[0] for _ in range(size[1])]
    for x0, y0, w, h, colour in (GUI_IMAGES if images is None else images).values():
        for y in range(h):
            for x in range(w):
                px[y0 + y][x0 + x] = colour
    if images is None:
        Pictograms.shop_strip(px, SHOP_STRIP)
    return px


def loading_atlas():
    rows = []
    for y in range(LOADING_SIZE):
        row = []
        for red, green, blue in LOADING:
            share = 0.3 + 0.7 * y / (LOADING_SIZE - 1)
            row += [(int(red * share), int(green * share), int(blue * share), 255)] * LOADING_SIZE
        rows.append(row)
    return rows


def imageset(name, images):
    lines = ['<?xml version="1.0" ?>',
             '<Imageset version="2" name="%s" imagefile="Imagesets/%s.tga" nativeHorzRes="1024" '
             'nativeVertRes="768" autoScaled="false">' % (name, name)]
    for image_name, (x, y, w, h) in images:
        lines.append('    <Image name="%s" xPos="%d" yPos="%d" width="%d" height="%d" />' % (image_name, x, y, w, h))
    lines.append('</Imageset>')
    return "\n".join(lines) + "\n"


# TEXTURE_GUI is shared with other modules' pictures: the look's scheme loads it.
IMAGESETS = ["TEXTURE_GUI"]


def scheme():
    return "\n".join([
        '<?xml version="1.0" ?>',
        '<GUIScheme version="5" name="%s">' % SCHEME,
        '    <Imageset filename="Imagesets/LoadingBackground.imageset" />',
        '    <Imageset filename="Imagesets/Boutons.imageset" />',
        '    <Imageset filename="Imagesets/Anime_objets.imageset" />',
        '</GUIScheme>',
    ]) + "\n"


def files():
    out = {os.path.join(MENU, name): GuiXml.layout(make()) for name, make in LAYOUTS.items()}
    for name, face, size, effect in MENU_FONTS:
        out[os.path.join("Fonts", "StartMenus", name + ".font")] = font_file(name, face, size, effect)
    out[os.path.join("Imagesets", "TEXTURE_GUI.tga")] = GuiXml.tga_bytes(gui_atlas())
    out[os.path.join("Imagesets", "TEXTURE_GUI.imageset")] = imageset(
        "TEXTURE_GUI", [(name, region[:4]) for name, region in GUI_IMAGES.items()] + [("ShopButt", SHOP_STRIP)])
    out[os.path.join("Imagesets", "LoadingBackground.tga")] = GuiXml.tga_bytes(loading_atlas())
    out[os.path.join("Imagesets", "LoadingBackground.imageset")] = imageset(
        "LoadingBackground", [("LoadingBackground%d" % (n + 1), (n * LOADING_SIZE, 0, LOADING_SIZE, LOADING_SIZE))
                              for n in range(len(LOADING))])
    out[os.path.join("Imagesets", "Boutons.tga")] = GuiXml.tga_bytes(gui_atlas(BOUTONS, BOUTONS_SIZE))
    out[os.path.join("Imagesets", "Boutons.imageset")] = imageset(
        "Boutons", [(name, region[:4]) for name, region in BOUTONS.items()])
    out[os.path.join("Imagesets", "Anime_objets.tga")] = GuiXml.tga_bytes(anime_atlas())
    out[os.path.join("Imagesets", "Anime_objets.imageset")] = imageset(
        "Anime_objets", list(ANIME_IMAGES.items()))
    out[os.path.join("Schemes", SCHEME + ".scheme")] = scheme()
    return out
