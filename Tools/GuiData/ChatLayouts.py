"""The layouts of the two chats: the start menus' chat panel "Chat" with its
edit box and its four filter logs, and the first match layout, holding only
the match chat "Match/ChatGlobal" and its four send-channel check boxes.
Written by MakeGuiData.py through files()."""
import os

import GuiXml

window = GuiXml.window

# The filter logs, one per filter, shown one at a time by the chat panel.
FILTERS = ["World", "GroupSearch", "Group", "Perso"]
# The match chat's send channels and their captions' labels.
CHANNELS = [("All", "CHAT_CHANNEL_ALL"), ("Team", "CHAT_CHANNEL_TEAM"), ("Traitre", "CHAT_CHANNEL_TRAITOR"),
            ("Spe", "CHAT_CHANNEL_SPECIAL")]


def plain(name, properties=(), children=()):
    """A window that draws nothing: a container of others."""
    element = window("Panel", name, properties, children)
    element.set("type", "DefaultWindow")
    return element


def area(x, y, w, h):
    return "{{%g,0},{%g,0},{%g,0},{%g,0}}" % (x, y, x + w, y + h)


def menu_chat():
    # Static texts, not edit boxes: only they draw the chat's colour markup.
    # The newest line stands at the bottom; the oldest leave at the top.
    logs = [window("StaticText", "ChatLogFilter" + name,
                   [("Area", area(0.02, 0.02, 0.96, 0.96)), ("FrameEnabled", "false"), ("BackgroundEnabled", "false"),
                    ("HorzFormatting", "WordWrapLeftAligned"), ("VertFormatting", "BottomAligned")]
                   + ([] if row == 0 else [("Visible", "false")]))
            for row, name in enumerate(FILTERS)]
    return window("SoftDialBox", "Chat", [("Area", area(0.02, 0.55, 0.55, 0.43))], [
        window("Panel", "blackdecor", [("Area", area(0.02, 0.04, 0.96, 0.76))], logs),
        window("Panel", "CanalFond", [("Area", area(0.02, 0.83, 0.96, 0.13))], [
            window("Editbox", "MessageBox", [("Area", area(0.0, 0.0, 1.0, 1.0))]),
        ]),
    ])


def match_chat():
    buttons = [plain("Button_Chat_Send_" + name, [("Area", area(0.02 + column * 0.1, 0.93, 0.09, 0.05))], [
        window("Checkbox", "CheckBox", [("Area", area(0, 0, 1, 1)), ("Text", caption)]),
    ]) for column, (name, caption) in enumerate(CHANNELS)]
    chat = plain("ChatGlobal", [("Area", area(0.01, 0.45, 0.45, 0.47)), ("MousePassThroughEnabled", "true")], [
        window("StaticText", "HistoBox", [("Area", area(0.0, 0.0, 1.0, 0.85)), ("FrameEnabled", "false"),
                                          ("BackgroundEnabled", "false"), ("MousePassThroughEnabled", "true")]),
        window("Panel", "ChatWriteMessage", [("Area", area(0.0, 0.87, 1.0, 0.12)), ("Visible", "false")], [
            window("Editbox", "ChatEdit", [("Area", area(0.1, 0.0, 0.9, 1.0))], [
                window("StaticImage", "Blabla", [("Area", "{{0,-28},{0,2},{0,-4},{1,-2}}"),
                                                 ("ClippedByParent", "false")]),
            ]),
            window("StaticImage", "ImageSend", [("Area", area(0.0, 0.0, 0.08, 1.0))]),
        ]),
    ])
    return plain("Match", [("Area", area(0, 0, 1, 1)), ("MousePassThroughEnabled", "true")], [
        chat,
        plain("BackgroundMenu", [("Area", area(0, 0, 1, 1)), ("MousePassThroughEnabled", "true")], buttons),
    ])


FILES = {
    os.path.join("Layouts", "MainMenu", "Chat.layout"): menu_chat,
    os.path.join("Layouts", "Match", "Match.layout"): match_chat,
}


def files():
    return {name: GuiXml.layout(make()) for name, make in FILES.items()}
