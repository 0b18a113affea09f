"""The start menus' options screen "PreGameOption" (three tabs over three item
lists, their hidden row templates, the Valider, Annuler and Default buttons)
its key-registration pop-up "KeyRegister" and the learn-to-play screen
"LearnToPlay" of the game manual. Written by MakeGuiData.py
through files(); the rows of the lists are made by the screen at run time,
placed by the templates' relative positions."""
import os

import GuiXml

window = GuiXml.window


def area(x, y, w, h):
    return "{{%g,0},{%g,0},{%g,0},{%g,0}}" % (x, y, x + w, y + h)


def plain(name, properties=(), children=()):
    """A window that draws nothing: a container of others."""
    element = window("Panel", name, properties, children)
    element.set("type", "DefaultWindow")
    return element


def text(name, where, caption="", extra=()):
    return window("StaticText", name, [("Area", where), ("Text", caption), ("FrameEnabled", "false"),
                                       ("BackgroundEnabled", "false")] + list(extra))


# The three tabs: window, list, caption label, x of the tab.
TABS = [("ControlBut", "OPTIONS_TAB_CONTROLS", 0.04), ("AudioVideoBut", "OPTIONS_TAB_AUDIOVIDEO", 0.34),
        ("OtherBut", "OPTIONS_TAB_OTHER", 0.64)]


def control_template():
    # Command name at the left, its key at the right of the row.
    return plain("Item", [("Area", area(0.0, 0.0, 1.0, 0.05)), ("Visible", "false")], [
        plain("Commande", [("Area", area(0.02, 0.0, 0.46, 1.0))]),
        plain("Short", [("Area", area(0.56, 0.0, 0.40, 1.0))]),
    ])


def audio_video_template():
    return plain("Item", [("Area", area(0.0, 0.0, 0.96, 0.05)), ("Visible", "false")], [
        plain("Reso", [("Area", area(0.02, 0.0, 0.42, 1.0))]),
        plain("List", [("Area", area(0.48, 0.1, 0.40, 0.8))], [
            plain("buttSize", [("Area", area(0.88, 0.0, 0.12, 1.0))]),
        ]),
        plain("Full", [("Area", area(0.48, 0.0, 0.2, 1.0))]),
        plain("Check", [("Area", area(0.02, 0.05, 0.04, 0.9))]),
        plain("Check1", [("Area", area(0.48, 0.05, 0.04, 0.9))]),
        plain("BGS", [("Area", area(0.48, 0.1, 0.44, 0.8))], [
            plain("Scroll", [("Area", area(0.02, 0.0, 0.96, 1.0))]),
        ]),
    ])


def item_list(name, children=(), visible=True):
    properties = [("Area", area(0.02, 0.1, 0.96, 0.88))]
    if not visible:
        properties.append(("Visible", "false"))
    return window("ItemListbox", name, properties, children)


def options():
    tabs = [plain(name, [("Area", area(x, 0.13, 0.30, 0.07))], [
        window("TabButton", "button", [("Area", area(0, 0, 1, 1)), ("Text", label)]),
    ]) for name, label, x in TABS]
    header = text("ControlHeader", area(0.02, 0.01, 0.96, 0.08), "", [("HorzFormatting", "LeftAligned")])
    # The column header's caption sits over the key column.
    header.append(text("ShortCutHead", area(0.56, 0.0, 0.40, 1.0), "ACTIONKEY", [("HorzFormatting", "LeftAligned")]))
    backlist = window("Static", "backlist", [("Area", area(0.04, 0.21, 0.92, 0.62))], [
        header,
        item_list("ControlList", [control_template()]),
        item_list("AudioVideoList", [audio_video_template()], False),
        item_list("OtherList", [], False),
    ])
    title = text("Titre", area(0.0, 0.0, 1.0, 1.0), "OPTIONS", [("Font", "Qlassik_TB-10")])
    title.extend([
        window("Button", "Quick", [("Area", area(0.0, 0.1, 0.1, 0.8))]),
        window("Button", "GoButton", [("Area", area(0.9, 0.1, 0.1, 0.8))]),
    ])
    # Right of the start menus' left menu and above the chat panel, which stay
    # over every screen: the frame and its buttons take what they leave.
    frame = window("SoftDialBox", "Window", [("Area", area(0.21, 0.1, 0.78, 0.67))],
                   [plain("Bando", [("Area", area(0.05, 0.02, 0.9, 0.1))], [title])] + tabs + [backlist])
    buttons = [window("Button", name, [("Area", area(x, 0.8, 0.16, 0.07)), ("Text", label)])
               for name, label, x in (("Valider", "CONFIRM", 0.47), ("Annuler", "CANCEL", 0.65),
                                      ("Default", "DEFAULT", 0.83))]
    return plain("PreGameOption", [("Area", area(0, 0, 1, 1))], [frame] + buttons)


def key_register():
    box = window("SoftDialBox", "Back", [("Area", area(0.0, 0.0, 1.0, 1.0))], [
        text("Title", area(0.05, 0.06, 0.9, 0.14), "DEFINEKEY", [("Font", "Qlassik_TB-10")]),
    ])
    return plain("KeyRegister", [("Area", area(0.3, 0.3, 0.4, 0.4)), ("AlwaysOnTop", "true")], [
        box,
        text("Warning", area(0.05, 0.22, 0.9, 0.12), "ENTERKEY"),
        text("text", area(0.05, 0.36, 0.9, 0.12), "", [("Font", "Qlassik_TB-10")]),
        text("AlreadyDefine", area(0.05, 0.5, 0.9, 0.1), "", [("HorzFormatting", "WordWrapCentreAligned")]),
        text("Confirm", area(0.05, 0.62, 0.9, 0.1), ""),
        window("Button", "okbutt", [("Area", area(0.12, 0.76, 0.32, 0.12)), ("Text", "YES"), ("Visible", "false")]),
        window("Button", "cancelbutt", [("Area", area(0.56, 0.76, 0.32, 0.12)), ("Text", "NO"),
                                        ("Visible", "false")]),
    ])


FILES = {
    os.path.join("Layouts", "MainMenu", "PreGameOption.layout"): options,
    os.path.join("Layouts", "MainMenu", "KeyRegister.layout"): key_register,
}


def files():
    return {name: GuiXml.layout(make()) for name, make in FILES.items()}


def learn_to_play():
    """The learn-to-play screen: the manual's index at the left and, at the
    right, the template whose place the manual's page lists take."""
    return plain("LearnToPlay", [("Area", area(0, 0, 1, 1))], [
        # Beside the side panels, as every screen of the menus.
        window("SoftDialBox", "Window", [("Area", area(0.21, 0.1, 0.78, 0.67))], [
            # The title under the frame's top line.
            plain("Bando", [("Area", area(0.05, 0.025, 0.9, 0.06))], [
                text("Titre", area(0.0, 0.0, 1.0, 1.0), "", [("Font", "Qlassik_TB-10")]),
            ]),
            plain("PanelTuto", [("Area", area(0.03, 0.09, 0.94, 0.88))], [
                window("Static", "ChapitresBase", [("Area", area(0.0, 0.0, 0.32, 1.0))], [
                    window("ItemListbox", "ListManu", [("Area", area(0.02, 0.02, 0.96, 0.96))]),
                ]),
                plain("CorpsBaseManu", [("Area", area(0.35, 0.0, 0.65, 1.0))]),
            ]),
        ]),
        # The solo tutorial's launch.
        plain("Launch", [("Area", area(0.5, 0.79, 0.2, 0.06))],
              [window("Button", "Button", [("Area", area(0, 0, 1, 1)), ("Text", "LAUNCH_TUTORIAL")])]),
    ])


FILES[os.path.join("Layouts", "MainMenu", "LearnToPlay.layout")] = learn_to_play
