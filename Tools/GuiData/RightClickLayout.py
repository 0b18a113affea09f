"""The start menus' right-click menu on players, "RightClickLayout": the name
line and its nine entries. The menu sizes, places and fills itself when it
opens (Src/Thalk/Gui/GuiRightClickManager); the entries stand in rows under
the name line. Written by MakeGuiData.py through files()."""
import os

import GuiXml

window = GuiXml.window

# Entry window -> its label, in the menu's order.
ENTRIES = [("Speak", "RIGHTCLICK_SPEAK"), ("AddBlackList", "RIGHTCLICK_ADDBLACKLIST"),
           ("AddFriend", "RIGHTCLICK_ADDFRIEND"), ("DelFriend", "RIGHTCLICK_DELFRIEND"),
           ("DelBlackList", "RIGHTCLICK_DELBLACKLIST"), ("InvitGrp", "RIGHTCLICK_INVGRP"),
           ("Infos", "RIGHTCLICK_INFOS"), ("JoinGame", "RIGHTCLICK_JOINGAME"),
           ("CreateGames", "RIGHTCLICK_CREATEMAP")]
ROWS = 8


def area(x, y, w, h):
    return "{{%g,0},{%g,0},{%g,0},{%g,0}}" % (x, y, x + w, y + h)


def menu():
    rows = [window("StaticText", "ClickName",
                   [("Area", area(0.0, 0.0, 1.0, 1.0 / ROWS)), ("FrameEnabled", "false"),
                    ("BackgroundEnabled", "false"), ("HorzFormatting", "CentreAligned")])]
    for row, (name, label) in enumerate(ENTRIES):
        rows.append(window("Button", name, [("Area", area(0.0, (1 + min(row, ROWS - 2)) / ROWS, 1.0, 1.0 / ROWS)),
                                            ("Text", label)]))
    return window("SoftDialBox", "RightClickLayout",
                  [("Area", area(0.0, 0.0, 0.15, 0.3)), ("Visible", "false"), ("AlwaysOnTop", "true")], rows)


FILES = {os.path.join("Layouts", "MainMenu", "RightClickLayout.layout"): menu}


def files():
    return {name: GuiXml.layout(make()) for name, make in FILES.items()}
