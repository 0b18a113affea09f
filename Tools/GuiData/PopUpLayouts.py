"""The layouts of the start menus' pop-ups: the tab bar "PopUpTab" with its
template tab, the user pop-up "popupuser" and the hero pop-up "popuphero"
with every window the pop-up manager and the hero pop-up look up. Written by
MakeGuiData.py through files()."""
import os

import GuiXml

window = GuiXml.window

# The tab bar and, under it, both pop-up windows stand where the screens do,
# right of the side panels and under the top menu, which are always on top.
# The bar is always on top too, so that a screen brought in front of a pop-up
# never hides its tabs; it draws only its tabs and lets the pointer through
# elsewhere. As scales of the screen.
BAR = (0.21, 0.1, 0.78, 0.035)
BODY = (0.21, 0.135, 0.78, 0.63)
# The template tab's width is the share of the bar every tab takes while they fit.
TAB_WIDTH = 0.2
# The twelve characteristic lines, in the order the manager reads them.
CHARACTERISTICS = ["PV", "PM", "RegenV", "RegenM", "Dg", "Ar", "Re", "Fumble", "Critique", "VD", "VA", "Port"]
# The go-to tabs over the four panels, with their captions' labels.
GO_TO = [("GoToStory", "POPUP_HERO_STORY"), ("GoToStat", "POPUP_HERO_STATISTICS"),
         ("GoToRecomp", "POPUP_HERO_REWARDS"), ("GoToSort", "POPUP_HERO_SPELLS")]


def area(x, y, w, h):
    return "{{%g,0},{%g,0},{%g,0},{%g,0}}" % (x, y, x + w, y + h)


def label(name, where, text="", properties=()):
    """A text without frame or background; its text is a label of the texts."""
    props = [("Area", area(*where)), ("FrameEnabled", "false"), ("BackgroundEnabled", "false")]
    if text:
        props.append(("Text", text))
    return window("StaticText", name, props + list(properties))


def title_band(name, caption, where=(0.0, 0.0, 1.0, 0.1)):
    """The band at the top of a panel: <name>/Titre."""
    return window("Static", name, [("Area", area(*where)), ("FrameEnabled", "false")],
                  [label("Titre", (0, 0, 1, 1), caption, [("HorzFormatting", "CentreAligned")])])


def page_arrows():
    """Fleche/Left, Fleche/Right and the counter Fleche/Page under a panel."""
    return window("Panel", "Fleche", [("Area", area(0.3, 0.9, 0.4, 0.09))], [
        window("Button", "Left", [("Area", area(0.0, 0.0, 0.25, 1.0)), ("Text", "POPUP_PREVIOUS")]),
        label("Page", (0.3, 0.0, 0.4, 1.0), "", [("HorzFormatting", "CentreAligned")]),
        window("Button", "Right", [("Area", area(0.75, 0.0, 0.25, 1.0)), ("Text", "POPUP_NEXT")]),
    ])


def tab_bar():
    close = window("Button", "CloseCross", [("Area", "{{1,-18},{0.5,-8},{1,-2},{0.5,8}}"), ("Text", "POPUP_CLOSE")])
    tab = window("PopUpTab", "Tab", [("Area", area(0, 0, TAB_WIDTH, 1)), ("Text", "POPUP_TAB_MENUS")], [close])
    bar = window("Panel", "PopUpTab", [("Area", area(*BAR)), ("Visible", "false"), ("AlwaysOnTop", "true"),
                                       ("MousePassThroughEnabled", "true")], [tab])
    bar.set("type", "DefaultWindow")
    return bar


def user_pop_up():
    return window("SoftDialBox", "popupuser", [("Area", area(*BODY)), ("Visible", "false")], [
        label("Text", (0.05, 0.05, 0.9, 0.1), "POPUP_USER_TITLE", [("HorzFormatting", "CentreAligned")]),
    ])


def characteristics():
    lines = [title_band("Fondu", "POPUP_HERO_CHARACTERISTICS", (0.0, 0.0, 1.0, 0.07))]
    for row, key in enumerate(CHARACTERISTICS):
        # The characteristic's name, the class's value ("Caract") and the bonus
        # ("Add"); the cursor passes through them to the line and its tool tip.
        through = ("MousePassThroughEnabled", "True")
        lines.append(window("Panel", key, [("Area", area(0.0, 0.08 + row * 0.076, 1.0, 0.07))], [
            label("Nom", (0.0, 0.0, 0.7, 1.0), "CARAC_" + key.upper(), [("HorzFormatting", "LeftAligned"), through]),
            label("Caract", (0.7, 0.0, 0.3, 1.0), "", [("HorzFormatting", "RightAligned"), through]),
            label("Add", (0.85, 0.0, 0.15, 1.0), "", [("HorzFormatting", "RightAligned"), through]),
        ]))
    return window("Panel", "Carac", [("Area", area(0.03, 0.2, 0.3, 0.78))], lines)


def panel(name, caption, band="Bando", children=(), visible=True):
    props = [("Area", area(0.36, 0.2, 0.61, 0.78))]
    if not visible:
        props.append(("Visible", "false"))
    return window("Panel", name, props, [title_band(band, caption)] + list(children))


def hero_pop_up():
    go_to = []
    for column, (name, caption) in enumerate(GO_TO):
        go_to.append(window("StaticImage", name, [("Area", area(0.36 + column * 0.153, 0.13, 0.15, 0.07))], [
            window("Button", "button", [("Area", area(0, 0, 1, 1)), ("Text", caption), ("ID", "0")]),
        ]))
    back = window("Panel", "Back", [("Area", area(0, 0, 1, 1)), ("MousePassThroughEnabled", "true")], [
        window("StaticImage", "Picto", [("Area", area(0.03, 0.03, 0.12, 0.15))]),
        label("Text", (0.17, 0.03, 0.8, 0.08), "", [("HorzFormatting", "LeftAligned")]),
        characteristics(),
        *go_to,
        panel("HistoirePanel", "POPUP_HERO_STORY", children=[
            window("MultiLineEditbox", "HistoireText", [("Area", area(0.02, 0.12, 0.96, 0.86)), ("ReadOnly", "true"),
                                                        ("WordWrap", "true")]),
        ]),
        panel("StatPanel", "POPUP_HERO_STATISTICS", band="bando", children=[page_arrows()], visible=False),
        panel("Recompense", "POPUP_HERO_REWARDS", children=[page_arrows()], visible=False),
        panel("PanelSort", "POPUP_HERO_SPELLS", visible=False),
    ])
    return window("SoftDialBox", "popuphero", [("Area", area(*BODY)), ("Visible", "false")], [back])


FILES = {
    os.path.join("Layouts", "MainMenu", "PopUpTab.layout"): tab_bar,
    os.path.join("Layouts", "MainMenu", "popupuser.layout"): user_pop_up,
    os.path.join("Layouts", "MainMenu", "popuphero.layout"): hero_pop_up,
}


def files():
    return {name: GuiXml.layout(make()) for name, make in FILES.items()}
