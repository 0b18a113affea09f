"""The home screen's layout "MainMenu/home.layout": the frame "home/Window"
with its six panels and their tabs, the characteristics, the custo and mission
bars and the hero preview; a test layout holding the characters screen's
list; the looks of the character list's rows, buttons, delete crosses and
new-hero slots; the class portraits ("Portraits") and the pictures the panels
name ("Marrak"). Written by MakeGuiData.py through files()."""
import os

import GuiXml
import StartMenuLayouts
from StartMenuLayouts import area, button, gui_atlas, imageset, plain, text

window = GuiXml.window
MENU = os.path.join("Layouts", "MainMenu")

# The image sets painted here; the look's scheme loads each once.
IMAGESETS = ["Portraits", "Marrak"]

CLASSES = ["Wizard", "Thief", "Executioner"]
# Portrait colours of the classes: blue, green, red robes on a dark ground.
PORTRAIT_COLOURS = {"Wizard": (60, 90, 200, 255), "Thief": (50, 150, 70, 255), "Executioner": (190, 50, 40, 255)}
PORTRAIT = 32
MARRAK_IMAGES = {
    "PortraitPlaceHolder": (0, 0, 16, 16, (120, 120, 120, 255)),
    "Background_Sort": (16, 0, 16, 16, (255, 255, 255, 255)),
}

CHARACTERISTICS = ["PV", "PM", "RegenV", "RegenM", "Dg", "Ar", "Re", "Fumble", "Critique", "VD", "VA", "Port"]
PICTOS = {"PV": "Marrak/PictoVie", "PM": "Marrak/Picto_Mana", "RegenV": "Marrak/Stat2", "RegenM": "Marrak/Stat1",
          "Dg": "Marrak/Stat3", "Ar": "Marrak/Stat10", "Re": "Marrak/Stat6", "Fumble": "Marrak/Stat11",
          "Critique": "Marrak/Stat12", "VD": "Marrak/Stat4", "VA": "Marrak/Stat5", "Port": "Marrak/Stat7"}

# The tabs above the panels: (window, caption); GoToStat stands selected (lower, on its panel) in the
# layout, the others at rest (the build puts all at rest).
TABS = [("GoToCharacSelect", "PERSO"), ("GoToInv", "INVENTORY"), ("GoToStory", "STORY"), ("GoToStat", "STAT"),
        ("GoToRecomp", "RECOMPENSE"), ("GoToSort", "SORT")]
TAB_REST_Y = 0.0
TAB_UP_Y = 0.02


def image(name, where, picture=None, extra=(), children=()):
    return StartMenuLayouts.image(name, where, ([("Image", picture)] if picture else []) + list(extra), children)


def bando(name="Bando", title="Titre", height=0.1):
    return plain(name, [("Area", area(0, 0, 1, height))], [text(title, area(0.02, 0, 0.96, 1))])


def pager():
    return plain("Fleche", [("Area", area(0.3, 0.9, 0.4, 0.09))], [
        button("Left", area(0, 0, 0.25, 1), "<"),
        text("Page", area(0.3, 0, 0.4, 1), "", [("HorzFormatting", "CentreAligned")]),
        button("Right", area(0.75, 0, 0.25, 1), ">"),
    ])


PANEL_AREA = area(0.3, 0.08, 0.68, 0.9)


def char_select():
    charlist = window("ItemListbox", "CharList", [("Area", area(0.02, 0.12, 0.96, 0.86))], [
        window("Panel", "BlockCharList", [("Area", area(0, 0, 1, 1)), ("Visible", "false"), ("Alpha", "0.6")]),
    ])
    return window("SoftDialBox", "CharSelect", [("Area", PANEL_AREA)], [bando("Bando", "Title"), charlist])


# The inventory's filter tabs, in their order: the captions' labels.
FILTER_TABS = ["FILTER_TAB_ALL", "FILTER_TAB_CUSTO", "FILTER_TAB_CUSTOSPE", "FILTER_TAB_WEAPON", "FILTER_TAB_GRIGRI",
               "FILTER_TAB_POTION", "FILTER_TAB_ELIXIR", "FILTER_TAB_TRAP", "FILTER_TAB_DIVERS"]


def inventory():
    slots = []
    for n, caption in enumerate(FILTER_TABS, start=1):
        # The small face: nine captions share the panel's width.
        slots.append(image("InventSlot%d" % n, area(0.02 + (n - 1) * 0.105, 0.1, 0.1, 0.08),
                           "TEXTURE_GUI/NBackGroundOnglet", [],
                           [window("Button", "Button", [("Area", area(0.02, 0.1, 0.96, 0.8)), ("Text", caption),
                                                        ("Font", "Qlassik_TB-6")])]))
    rack = plain("Rack", [("Area", area(0.02, 0.2, 0.96, 0.78))], [
        image("Slot00", area(0.02, 0.02, 0.1, 0.09)),
        image("Slot01", area(0.02, 0.12, 0.1, 0.09)),
        image("Slot10", area(0.13, 0.02, 0.1, 0.09)),
        pager(),
        window("Panel", "Block", [("Area", area(0, 0, 1, 1)), ("Visible", "false"), ("Alpha", "0.6")]),
    ])
    return window("SoftDialBox", "Inventory", [("Area", PANEL_AREA)], [bando()] + slots + [rack])


def story():
    return window("SoftDialBox", "HistoirePanel", [("Area", PANEL_AREA)], [
        bando(),
        window("MultiLineEditbox", "HistoireText", [("Area", area(0.03, 0.12, 0.94, 0.85)), ("MaxTextLength", "4096")]),
    ])


def stats():
    return window("SoftDialBox", "StatPanel", [("Area", PANEL_AREA)], [bando("bando"), pager()])


def rewards():
    return window("SoftDialBox", "Recompense", [("Area", PANEL_AREA)], [bando(), pager()])


def spells():
    children = [bando()]
    for school in range(1, 4):
        x = 0.02 + (school - 1) * 0.33
        children.append(text("Ecole%dTitre" % school, area(x, 0.12, 0.3, 0.08)))
        children.append(text("Ecole%dText" % school, area(x, 0.2, 0.3, 0.2), "",
                             [("HorzFormatting", "WordWrapLeftAligned")]))
        # The spell shop's schools: five competences, then four and four.
        for comp in range(1, (5 if school == 1 else 4) + 1):
            children.append(image("S%dComp%d" % (school, comp), area(x + (comp - 1) * 0.06, 0.45, 0.056, 0.1), None,
                                  [], [StartMenuLayouts.slot_button("Button", area(0, 0, 1, 1))]))
    return window("SoftDialBox", "PanelSort", [("Area", PANEL_AREA)], children)


def carac():
    # The title below the frame's top line, the six rows above its bottom one.
    rows = [plain("Fondu", [("Area", area(0, 0.03, 1, 0.12))], [text("Titre", area(0.02, 0, 0.96, 1))])]
    for index, key in enumerate(CHARACTERISTICS):
        column, row = index % 2, index // 2
        # Rows a line high, so that the hero's preview above keeps most of
        # the column. The value and the bonus stand right of their picture,
        # outside its area: 48 and 29 pixels at 1024 x 768 ("8|14", "+12").
        beside = [("ClippedByParent", "false")]
        rows.append(image(key, area(0.03 + column * 0.49, 0.16 + row * 0.135, 0.085, 0.115), PICTOS[key], [], [
            text("Caract", area(1.15, -0.1, 2.45, 1.2), "", beside),
            text("Add", area(3.7, -0.1, 1.5, 1.2), "", beside),
        ]))
    return window("SoftDialBox", "Carac", [("Area", area(0.0, 0.65, 0.29, 0.34))], rows)


def custo():
    # Each slot's colour button under it, tall enough to click (the panel is
    # 80 pixels high at 1024 x 768); each slot as wide as high there, over the
    # middle of its button, so that a costume's picture is not stretched.
    slots = [image("CustoSlot%d" % n, area(0.085 + (n - 1) * 0.3, 0.3, 0.18, 0.48), None, [],
                   [text("Count", area(0.6, 0.6, 0.4, 0.4))] if n == 1 else []) for n in (1, 2, 3)]
    colours = [button(name, area(0.05 + n * 0.3, 0.8, 0.25, 0.16), "",
                      [image("Pick", area(0.7, 0.1, 0.25, 0.8), None, [("Visible", "false")])])
               for n, name in enumerate(["Color11", "Color12", "Color21"])]
    return window("SoftDialBox", "Custo", [("Area", area(0.0, 0.0, 0.29, 0.2))],
                  [bando("Bando", "Title", 0.28)] + slots + colours)


def mission():
    slots = [image("MissionSlot%02d" % n, area(0.02 + (n - 1) * 0.16, 0.35, 0.15, 0.55)) for n in range(1, 7)]
    # The low panels' titles take the room above their slots: a tenth of them is too short for a line.
    return window("SoftDialBox", "Mission", [("Area", area(0.0, 0.21, 0.29, 0.16))],
                  [bando("Bando", "Title", 0.33)] + slots)


def tabs():
    out = []
    for column, (name, caption) in enumerate(TABS):
        y = TAB_UP_Y if name == "GoToStat" else TAB_REST_Y
        out.append(image(name, area(0.3 + column * 0.113, y, 0.11, 0.06), "TEXTURE_GUI/NBackGroundOnglet", [],
                         [window("Button", "button", [("Area", area(0.05, 0.1, 0.9, 0.85)), ("Text", caption),
                                                      ("Font", StartMenuLayouts.TAB_FONT)])]))
    return out


def home():
    frame = window("SoftDialBox", "Window", [("Area", area(0, 0, 1, 1))], [
        bando(),
        char_select(), inventory(), story(), stats(), rewards(), spells(),
        carac(), custo(), mission(),
        image("Visu3D", area(0.0, 0.38, 0.29, 0.26)),
        window("SoftDialBox", "Palette", [("Area", area(0.3, 0.08, 0.3, 0.9)), ("Visible", "false")], [
            # The colour slots' geometry: the first, the next column, the next row.
            image("Slot1", area(0.05, 0.02, 0.17, 0.04), None, [("Visible", "false")]),
            image("Slot2", area(0.23, 0.02, 0.17, 0.04), None, [("Visible", "false")]),
            image("Slot3", area(0.05, 0.065, 0.17, 0.04), None, [("Visible", "false")]),
            button("Valider", area(0.3, 0.93, 0.4, 0.06), "CLOSE"),
        ]),
        # The store opens from the left panel: this tab stays hidden behind the others' row.
        image("Shop", area(0.87, 0.0, 0.12, 0.06), "TEXTURE_GUI/BackGroundOnglet", [("Visible", "false")],
              [button("Button", area(0.05, 0.1, 0.9, 0.8), "CH_GOTO_STORE")]),
    ] + tabs())
    return plain("home", [("Area", area(0.21, 0.11, 0.78, 0.6))], [frame])


def characters():
    return plain("characters", [("Area", area(0.21, 0.11, 0.78, 0.6))], [
        window("SoftDialBox", "Window", [("Area", area(0, 0, 1, 1))], [
            plain("CharListBack", [("Area", area(0.02, 0.1, 0.5, 0.88))], [
                window("ItemListbox", "CharList", [("Area", area(0, 0, 1, 1))]),
            ]),
        ]),
    ])


LAYOUTS = {"home.layout": home, "characters.layout": characters}


def looks(g):
    """The character list's looks, written with the generator's helpers."""
    face, edge, select = g.FACE, g.EDGE, g.SELECT
    row = g.look("CharListboxItem", g.section("plain"), g.section("selected", g.fill("60D08A30"), g.frame(select)),
                 g.state("Enabled", "plain"), g.state("Disabled", "plain"), g.state("SelectedEnabled", "selected"),
                 g.state("SelectedDisabled", "selected"),
                 g.named("ContentSize", g.area(right=(0, 100), bottom=(0, 40))))
    char_button = g.look(
        "CharListButton",
        g.section("normal", g.fill("40000000"), g.frame(edge)), g.section("hover", g.fill("60F0D28C"), g.frame(edge)),
        g.state("Normal", "normal"), g.state("Hover", "hover"), g.state("Pushed", "hover"),
        g.state("PushedOff", "normal"), g.state("Disabled", "normal"),
        g.child("StaticImage", "__auto_charimage__", g.area(left=(0, 3), top=(0, 3), right=(0.18, 0),
                                                              bottom=(1, -3))))
    new_hero = g.button_look("NEWHERO")
    del face
    # The delete cross is the generator's CrossDeleteButton.
    return [row, char_button, new_hero]


MAPPINGS = [
    ("CharListboxItem", "CEGUI/ItemEntry", "ItemEntry", "CharListboxItem"),
    ("CharListButton", "CEGUI/PushButton", "Button", "CharListButton"),
    ("NEWHERO", "CEGUI/PushButton", "Button", "NEWHERO"),
]


def portraits():
    width = PORTRAIT * len(CLASSES)
    px = [[(0, 0, 0, 0)] * width for _ in range(PORTRAIT)]
    for index, name in enumerate(CLASSES):
        colour = PORTRAIT_COLOURS[name]
        for y in range(PORTRAIT):
            for x in range(PORTRAIT):
                dx, dy = x - PORTRAIT // 2, y - PORTRAIT // 3
                # A head over shoulders, in the class's colour on a dark ground.
                inside = dx * dx + dy * dy <= 36 or (y > PORTRAIT * 0.6 and abs(dx) < PORTRAIT * 0.4)
                px[y][index * PORTRAIT + x] = colour if inside else (30, 26, 22, 255)
    images = [("Picto_pregame_" + name, (index * PORTRAIT, 0, PORTRAIT, PORTRAIT)) for index, name in enumerate(CLASSES)]
    return px, images


def files():
    out = {os.path.join(MENU, name): GuiXml.layout(make()) for name, make in LAYOUTS.items()}
    px, images = portraits()
    out[os.path.join("Imagesets", "Portraits.tga")] = GuiXml.tga_bytes(px)
    out[os.path.join("Imagesets", "Portraits.imageset")] = imageset("Portraits", images)
    out[os.path.join("Imagesets", "Marrak.tga")] = GuiXml.tga_bytes(gui_atlas(MARRAK_IMAGES, (32, 16)))
    out[os.path.join("Imagesets", "Marrak.imageset")] = imageset(
        "Marrak", [(name, region[:4]) for name, region in MARRAK_IMAGES.items()])
    return out
