"""The layouts of the two chats: the start menus' chat panel "Chat" with its
title, four filter tabs, four filter logs, one row of send-channel buttons per
filter, the help button and the input line behind its channel indicator, and the first match layout, holding only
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


# The send-channel rows, one per filter: each button's name ends with its channel.
CHANNEL_ROWS = [("World", ["World", "Group", "Friends", "Guild"]),
                ("GroupSearch", ["GroupSearch", "Group", "Friends", "Guild"]),
                ("Group", ["Group"]),
                ("Perso", ["Group", "Friends", "Guild"])]
# The panel's bands by fractions of its height, which the menus keep in pixels
# when they fit the panel under the players group: the layout's own height is
# 171 pixels at 1024 x 768, the smallest display, where each band of one line
# must hold a line of the default font (16 pixels) and a little more.
TITLE_HEIGHT = 0.105
# The tabs' tops: tab 1 stands at the selected place, a little lower than the others.
TAB_SELECTED_Y = 0.12
TAB_UNSELECTED_Y = 0.105
TAB_HEIGHT = 0.11
BANDO_Y = 0.235
LINE_HEIGHT = 0.1
LOGS_Y = 0.345
ROW_Y = 0.765
INPUT_Y = 0.87
INPUT_HEIGHT = 0.115


# The filter tabs' captions, in the filters' order.
TAB_CAPTIONS = ["CHAT_TAB_WORLD", "CHAT_TAB_GROUP_SEARCH", "CHAT_TAB_GROUP", "CHAT_TAB_PERSO"]


def chat_tab(number):
    return window("StaticImage", "Canal%d" % number, [
        ("Area", area(0.02 + (number - 1) * 0.16, TAB_SELECTED_Y if number == 1 else TAB_UNSELECTED_Y, 0.15, TAB_HEIGHT)),
        ("FrameEnabled", "false"), ("BackgroundEnabled", "false"),
        ("Image", "TEXTURE_GUI/" + ("BackGroundOnglet" if number == 1 else "NBackGroundOnglet"))], [
        window("Button", "button", [("Area", area(0.05, 0.05, 0.9, 0.95)), ("Text", TAB_CAPTIONS[number - 1]),
                                    ("Font", "Qlassik_TB-7")]),
    ])


def channel_row(name, channels):
    return plain("ChannelsFilter" + name, [("Area", area(0.3, ROW_Y, 0.58, LINE_HEIGHT))] +
                 ([] if name == "World" else [("Visible", "false")]), [
        window("Button", name + "Channel" + channel, [("Area", area(column * 0.25, 0.0, 0.24, 1.0))])
        for column, channel in enumerate(channels)])


def menu_chat():
    # Static texts, not edit boxes: only they draw the chat's colour markup.
    # The newest line stands at the bottom; the oldest leave at the top.
    logs = [window("StaticText", "ChatLogFilter" + name,
                   [("Area", area(0.02, 0.02, 0.96, 0.96)), ("FrameEnabled", "false"), ("BackgroundEnabled", "false"),
                    ("HorzFormatting", "WordWrapLeftAligned"), ("VertFormatting", "BottomAligned")]
                   + ([] if row == 0 else [("Visible", "false")]))
            for row, name in enumerate(FILTERS)]
    title = window("StaticText", "Titre", [("Area", area(0.0, 0.0, 1.0, TITLE_HEIGHT)), ("FrameEnabled", "false"),
                                          ("HorzFormatting", "CentreAligned")], [
        window("Button", "Button", [("Area", area(0.0, 0.0, 0.8, 1.0)), ("Alpha", "0")]),
        window("Button", "UpButton", [("Area", area(0.82, 0.1, 0.08, 0.8)), ("Text", "^")]),
        window("Button", "DownButton", [("Area", area(0.91, 0.1, 0.08, 0.8)), ("Text", "v")]),
    ])
    bando = window("StaticText", "Bando", [("Area", area(0.0, BANDO_Y, 1.0, LINE_HEIGHT)), ("FrameEnabled", "false")], [
        window("StaticText", "Titre", [("Area", area(0.02, 0.0, 0.96, 1.0)), ("FrameEnabled", "false"),
                                       ("BackgroundEnabled", "false")]),
    ])
    return window("SoftDialBox", "Chat", [("Area", area(0.0, 0.767, 0.45, 0.223))],
                  [title] + [chat_tab(n) for n in range(1, 5)] + [bando] + [
        window("Panel", "blackdecor", [("Area", area(0.02, LOGS_Y, 0.96, ROW_Y - 0.01 - LOGS_Y))], logs),
        window("StaticText", "ChannelsText", [("Area", area(0.02, ROW_Y, 0.27, LINE_HEIGHT)), ("FrameEnabled", "false"),
                                              ("BackgroundEnabled", "false")]),
    ] + [channel_row(name, channels) for name, channels in CHANNEL_ROWS] + [
        window("StaticImage", "HelpImg", [("Area", area(0.9, ROW_Y, 0.08, LINE_HEIGHT)), ("FrameEnabled", "false"),
                                          ("BackgroundEnabled", "false")], [
            window("Button", "But", [("Area", area(0, 0, 1, 1)), ("Text", "?")]),
        ]),
        window("Panel", "CanalFond", [("Area", area(0.02, INPUT_Y, 0.96, INPUT_HEIGHT))], [
            window("StaticText", "CanalIndic", [("Area", area(0.0, 0.0, 0.3, 1.0)), ("FrameEnabled", "false"),
                                                ("BackgroundEnabled", "false")]),
            window("Editbox", "MessageBox", [("Area", area(0.3, 0.0, 0.7, 1.0))]),
        ]),
    ])


def match_chat():
    # Over the inventory, right of the hero's bars: the kill feed holds the left from 0.6 to 0.9.
    buttons = [plain("Button_Chat_Send_" + name, [("Area", area(0.715 + column * 0.07, 0.87, 0.068, 0.04))], [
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
