"""The start menus' hero screens: the create-hero screen "CreateHero" (the
class browser with its strengths, weaknesses, schools and competence slots),
the custom-hero screen "CustomHero" (name, story, costume, special pieces,
skin, weapon, invoice and the colour palette's templates) and the ranking
screen "stats". Written by MakeGuiData.py through files(); the texts are
labels the screens set."""
import os

import GuiXml
import StartMenuLayouts

window = GuiXml.window
MENU = os.path.join("Layouts", "MainMenu")

# The competence slots of each school, as the spell shop lays them out: five,
# four and four, the last of each the ultimate.
SCHOOL_SLOTS = [5, 4, 4]


# The shapes every start-menu screen is made of.
area = StartMenuLayouts.area
plain = StartMenuLayouts.plain
button = StartMenuLayouts.button
image = StartMenuLayouts.image


def text(name, where, value="", extra=()):
    """A text that wraps its words: French runs longer than English."""
    return StartMenuLayouts.text(name, where, value, [("HorzFormatting", "WordWrapLeftAligned")] + list(extra))


def title(name="Title", height=0.14, top=0.02):
    return plain("Bando", [("Area", area(0.03, top, 0.94, height))], [
        text(name, area(0, 0, 1, 1), "", [("Font", "Qlassik_TB-10"), ("HorzFormatting", "CentreAligned")]),
    ])


def framed_button(name, where, caption):
    """A frame holding its button: the hover grows the frame."""
    return plain(name, [("Area", where)], [button("button", area(0, 0, 1, 1), caption)])


def choice_box(name="Property", button_name="button", text_name="Text"):
    """A pop-up list's box: the caption button, its text and the opener."""
    return plain(name, [("Area", area(0.2, 0.0, 0.6, 1.0))], [
        button(button_name, area(0.0, 0.0, 0.85, 1.0), "", [
            text(text_name, area(0.05, 0.0, 0.9, 1.0), "", [("HorzFormatting", "CentreAligned"),
                                                            ("MousePassThroughEnabled", "true")]),
        ]),
        button("openButt" if name == "HeroNameDeco" else "OpenButt", area(0.86, 0.0, 0.14, 1.0), "v"),
    ])


def create_hero():
    name_deco = choice_box("HeroNameDeco", "button", "Text")
    name_deco.find("Property[@name='Area']").set("value", area(0.2, 0.16, 0.6, 0.08))
    fond = window("SoftDialBox", "Fond", [("Area", area(0.02, 0.12, 0.32, 0.76))], [
        title(height=0.1),
        name_deco,
        button("LeftArrow", area(0.06, 0.16, 0.12, 0.08), "<"),
        button("RightArrow", area(0.82, 0.16, 0.12, 0.08), ">"),
        text("DescText", area(0.06, 0.28, 0.88, 0.66), "", [("VertFormatting", "TopAligned")]),
    ])
    panels = []
    for column, name in enumerate(("Strengths", "Weaknesses")):
        panels.append(window("SoftDialBox", name, [("Area", area(0.0, column * 0.5, 1.0, 0.48))],
                             [title(height=0.24)] + [
            text("Desc%d" % row, area(0.06, 0.28 + (row - 1) * 0.23, 0.88, 0.22)) for row in (1, 2, 3)]))
    info = plain("HeroInfo", [("Area", area(0.66, 0.12, 0.32, 0.4))], panels)
    school = [title(height=0.12)]
    for row in (1, 2, 3):
        top = 0.15 + (row - 1) * 0.28
        school.append(text("School%dTitle" % row, area(0.03, top, 0.46, 0.1), "", [("Font", "Qlassik_TB-8")]))
        school.append(text("DescSchool%d" % row, area(0.03, top + 0.1, 0.46, 0.17), "",
                           [("VertFormatting", "TopAligned")]))
        for slot in range(1, SCHOOL_SLOTS[row - 1] + 1):
            school.append(image("S%dComp%d" % (row, slot), area(0.5 + (slot - 1) * 0.094, top, 0.09, 0.26), [], [
                StartMenuLayouts.slot_button("button", area(0, 0, 1, 1)),
            ]))
    return plain("CreateHero", [("Area", area(0, 0, 1, 1))], [
        # The class's turning hero between the class box and the class's
        # strengths, above its schools.
        # The preview's ground is see-through: the stage behind it stays
        # still where the menus' background moves.
        stage(area(0.344, 0.092, 0.312, 0.466)),
        image("Visu3D", area(0.35, 0.1, 0.3, 0.45)),
        fond,
        info,
        window("SoftDialBox", "HeroSchool", [("Area", area(0.36, 0.56, 0.62, 0.32))], school),
        framed_button("Next", area(0.8, 0.9, 0.16, 0.07), "MENU_NEXT"),
        framed_button("Back", area(0.04, 0.9, 0.16, 0.07), "MENU_BACK"),
    ])


def stage(where):
    """The black stage of a turning hero, its frame around the preview and clear of the hero."""
    black = "tl:FF000000 tr:FF000000 bl:FF000000 br:FF000000"
    return image("Visu3DFond", where, [("FrameEnabled", "true"), ("Image", "ThalkLook/White"), ("ImageColours", black),
                                       ("MousePassThroughEnabled", "true")])


def part_panel(name, top, with_colour=True, extra=()):
    """A choice panel: title, arrows, picture, prices and the choice list."""
    # The title's line whole, accents included, above the arrows.
    children = [title("Titre", 0.2, 0.0)]
    if with_colour:
        children.append(button("Color", area(0.82, 0.22, 0.14, 0.3), "", [image("Pick", area(0.1, 0.1, 0.8, 0.8))]))
    property_box = choice_box("Property", "button", "text")
    property_box.find("Property[@name='Area']").set("value", area(0.2, 0.22, 0.5, 0.3))
    children += [
        button("Left", area(0.04, 0.22, 0.12, 0.3), "<"),
        button("Right", area(0.72, 0.22, 0.08, 0.3), ">"),
        image("Picto", area(0.04, 0.56, 0.16, 0.42)),
        text("RealPrice", area(0.24, 0.58, 0.2, 0.18)),
        text("VirtualPrice", area(0.24, 0.78, 0.2, 0.18)),
        text("RealPicto", area(0.46, 0.58, 0.2, 0.18)),
        image("VirtualPicto", area(0.46, 0.78, 0.08, 0.18)),
        property_box,
    ]
    return window("SoftDialBox", name, [("Area", area(0.0, top, 1.0, 0.19))], children + list(extra))


# The invoice's lines: what is bought and its price.
INVOICE_ROWS = [("Custo1", "Prix"), ("Custo2", "Prix2"), ("Weapon", "PriceWeapon"), ("TotalText", "Total")]


def custom_hero():
    costume = part_panel("Costume", 0.08, True, [
        button("ColorBis", area(0.82, 0.58, 0.14, 0.3), "", [image("Pick", area(0.1, 0.1, 0.8, 0.8))]),
    ])
    panel = plain("PanelCusto", [("Area", area(0.66, 0.02, 0.32, 0.76))], [
        # A thin band above the costume's box, whose own title it would cover.
        title("Titre", 0.05),
        costume,
        window("SoftDialBox", "Peau", [("Area", area(0.0, 0.84, 1.0, 0.15))], [
            text("Titre", area(0.04, 0.1, 0.6, 0.8)),
            button("Color", area(0.7, 0.15, 0.2, 0.7), "", [image("Pick", area(0.1, 0.1, 0.8, 0.8))]),
        ]),
    ] + [part_panel("Custo%d" % n, 0.08 + n * 0.19) for n in range(1, 4)] + [
        # The fourth special piece sits under the skin when a class has four.
        part_panel("Custo4", 0.84)])
    weapon_box = choice_box("Property", "Button", "text")
    weapon_box.find("Property[@name='Area']").set("value", area(0.2, 0.22, 0.5, 0.3))
    weapon = window("SoftDialBox", "Weapon", [("Area", area(0.02, 0.6, 0.3, 0.18))], [
        title("Titre"),
        button("Left", area(0.04, 0.22, 0.12, 0.3), "<"),
        button("Right", area(0.72, 0.22, 0.12, 0.3), ">"),
        image("Picto", area(0.04, 0.56, 0.16, 0.42)),
        text("RealPrice", area(0.24, 0.58, 0.3, 0.18)),
        text("VirtualPrice", area(0.24, 0.78, 0.3, 0.18)),
        weapon_box,
    ])
    facture = window("SoftDialBox", "Facture", [("Area", area(0.36, 0.6, 0.28, 0.3))], [
        title(),
        text("TextBidon", area(0.05, 0.575, 0.9, 0.1)),
        # The store's button inside the frame, above its bottom line.
        button("GoToStore", area(0.25, 0.8, 0.5, 0.11)),
    ] + [child for row, (label, value) in enumerate(INVOICE_ROWS) for child in (
        text(label, area(0.05, 0.15 + row * 0.105, 0.5, 0.1)),
        text(value, area(0.6, 0.15 + row * 0.105, 0.35, 0.1)),
    )] + [text("InBank", area(0.05, 0.68, 0.5, 0.1)), text("InBankCount", area(0.6, 0.68, 0.35, 0.1))])
    palette = window("SoftDialBox", "Palette", [("Area", area(0.36, 0.1, 0.28, 0.46)), ("Visible", "false"),
                                                ("AlwaysOnTop", "true")], [
        # The grid's origin, its column step (Slot2) and row step (Slot3):
        # five columns of twenty rows above the close button.
        button("Slot%d" % n, area(x, y, 0.16, 0.036))
        for n, (x, y) in ((1, (0.05, 0.04)), (2, (0.23, 0.04)), (3, (0.05, 0.082)))
    ] + [button("Valider", area(0.3, 0.88, 0.4, 0.09), "OK")])
    hero = plain("Hero3D", [("Area", area(0, 0.1, 1, 0.9))], [
        # The turning hero between the name and the costume panels, under them.
        stage(area(0.324, -0.009, 0.332, 0.618)),
        image("Visu3D", area(0.33, 0.0, 0.32, 0.6)),
        framed_button("Next", area(0.8, 0.91, 0.16, 0.07), "MENU_NEXT"),
        framed_button("Back", area(0.04, 0.91, 0.16, 0.07), "MENU_BACK"),
        window("SoftDialBox", "NameBox", [("Area", area(0.02, 0.02, 0.3, 0.12))], [
            text("title", area(0.05, 0.05, 0.9, 0.4)),
            window("Editbox", "Edit", [("Area", area(0.05, 0.5, 0.9, 0.42)), ("MaxTextLength", "24")]),
        ]),
        window("SoftDialBox", "HeroStory", [("Area", area(0.02, 0.16, 0.3, 0.42))], [
            title(),
            window("MultiLineEditbox", "StoryText", [("Area", area(0.04, 0.18, 0.92, 0.78)),
                                                     ("MaxTextLength", "1000")]),
        ]),
        panel,
        weapon,
        facture,
        palette,
    ])
    return plain("CustomHero", [("Area", area(0, 0, 1, 1))], [hero])


# The ranking screen's columns of the world list and of the own list.
RANK_COLUMNS = [("Rank", 0.0, 0.12), ("Perso", 0.12, 0.3), ("User", 0.42, 0.3), ("Stat1", 0.72, 0.28)]
RANK_TITLES = [("Rank", 0.0, 0.12), ("Hero", 0.12, 0.3), ("UserName", 0.42, 0.3), ("Stat1", 0.72, 0.28)]


def ranking():
    def rank_title(name, top):
        return plain(name, [("Area", area(0.3, top, 0.68, 0.05))], [
            text(column, area(x, 0, w, 1), "", [("Font", "Qlassik_TB-8")]) for column, x, w in RANK_TITLES])

    stat_item = plain("Item", [("Area", area(0, 0, 1, 0.05)), ("Visible", "false")], [
        text("Stat", area(0.04, 0, 0.92, 1))])
    rank_item = plain("Item", [("Area", area(0, 0, 1, 0.06)), ("Visible", "false")], [
        text(column, area(x, 0, w, 1)) for column, x, w in RANK_COLUMNS])
    filters = [plain("Filter%d" % n, [("Area", area(0.3 + (n - 1) * 0.35, 0.1, 0.3, 0.05))], [
        button("CurrentFilter", area(0, 0, 0.85, 1), "", [text("Text", area(0.05, 0, 0.9, 1))]),
        button("Open", area(0.86, 0, 0.14, 1), "v"),
    ]) for n in (1, 2)]
    # It ends above the chat panel, as the other screens beside the side panels do.
    frame = window("SoftDialBox", "Window", [("Area", area(0.22, 0.11, 0.76, 0.65))], [
        title("Titre"),
        window("Static", "statList", [("Area", area(0.02, 0.1, 0.26, 0.86))], [
            window("ItemListbox", "List", [("Area", area(0, 0, 1, 1))], [stat_item]),
        ]),
        rank_title("WorldRankTitle", 0.17),
        window("Static", "BG1", [("Area", area(0.3, 0.22, 0.68, 0.5))], [
            window("ItemListbox", "List", [("Area", area(0, 0, 1, 1))], [rank_item]),
        ]),
        rank_title("OwnRankTitle", 0.73),
        window("Static", "backOwn", [("Area", area(0.3, 0.78, 0.68, 0.12))], [
            window("ItemListbox", "OwnList", [("Area", area(0, 0, 1, 1))]),
        ]),
        text("PeriodDesc", area(0.3, 0.91, 0.4, 0.04)),
        text("RankingDateComputing", area(0.7, 0.91, 0.28, 0.04)),
        window("ItemListbox", "History", [("Area", area(0.3, 0.95, 0.68, 0.04)), ("Visible", "false")]),
    ] + filters)
    return plain("stats", [("Area", area(0, 0, 1, 1))], [frame])


LAYOUTS = {
    "CreateHero.layout": create_hero,
    "CustomHero.layout": custom_hero,
    "stats.layout": ranking,
}


def files():
    return {os.path.join(MENU, name): GuiXml.layout(make()) for name, make in LAYOUTS.items()}
