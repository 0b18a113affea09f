"""The start menus' social screens: "friends" (the friends and ignored users
in two lists under one header of four sortable columns, the add box, speak
and the count line) and "search" (users or heroes by name, two filters, the
result list) and "FileBrowser" (the guild logo's pick). Written by MakeGuiData.py through files(); the rows are made by
the screens at run time, placed by the hidden template rows' cells."""
import os

import GuiXml

from OptionLayouts import area, plain, text

window = GuiXml.window


def button(name, where, caption=""):
    return window("Button", name, [("Area", where), ("Text", caption)])


def title_band(caption):
    title = text("Titre", area(0.0, 0.0, 1.0, 1.0), caption, [("Font", "Qlassik_TB-10")])
    title.extend([button("Quick", area(0.0, 0.1, 0.1, 0.8)), button("GoButton", area(0.9, 0.1, 0.1, 0.8))])
    return plain("Bando", [("Area", area(0.05, 0.02, 0.9, 0.1))], [title])


# The friends rows' columns: template cell, header caption window, caption, x, width.
FRIEND_COLUMNS = [("UserName", "Name", "USERNAME", 0.02, 0.26), ("Perso", "Hero", "CHARAC", 0.30, 0.24),
                  ("Guild", "Guild", "CHARCLASS", 0.56, 0.18), ("Status", "Status", "STATUS", 0.76, 0.14),
                  ("Cross", "Supp", "DELETE", 0.92, 0.06)]
# Each sortable column's two buttons, by the caption window.
SORTS = [("Name", "User"), ("Hero", "Perso"), ("Guild", "Guild"), ("Status", "Status")]


def friends():
    template = plain("Item", [("Area", area(0.0, 0.0, 1.0, 0.05)), ("Visible", "false")],
                     [plain(cell, [("Area", area(x, 0.0, w, 1.0))]) for cell, _, _, x, w in FRIEND_COLUMNS])
    header_children = [text(head, area(x, 0.0, w, 1.0), caption, [("HorzFormatting", "LeftAligned")])
                       for _, head, caption, x, w in FRIEND_COLUMNS]
    for head, prefix in SORTS:
        x = [c[3] + c[4] for c in FRIEND_COLUMNS if c[1] == head][0] - 0.03
        header_children.append(button(prefix + "Down", area(x, 0.05, 0.012, 0.9), "v"))
        header_children.append(button(prefix + "Up", area(x + 0.014, 0.05, 0.012, 0.9), "^"))
    lists = window("Static", "backList", [("Area", area(0.04, 0.27, 0.92, 0.6))], [
        window("ItemListbox", "List", [("Area", area(0.01, 0.01, 0.98, 0.98))], [template]),
        window("ItemListbox", "IgnoredList", [("Area", area(0.01, 0.01, 0.98, 0.98)), ("Visible", "false")]),
    ])
    tabs = [window("Static", name, [("Area", area(x, 0.13, 0.3, 0.06))], [
        window("Button", "Button", [("Area", area(0, 0, 1, 1)), ("Text", caption)]),
    ]) for name, caption, x in (("GoodFriend", "GOODFRIEND", 0.04), ("BadFriend", "BADFRIEND", 0.36))]
    frame = window("SoftDialBox", "Window", [("Area", area(0.1, 0.06, 0.8, 0.74))], [title_band("FRIEND")] + tabs + [
        plain("header", [("Area", area(0.04, 0.21, 0.92, 0.05))], header_children),
        lists,
        text("Count", area(0.04, 0.89, 0.92, 0.06), "", [("HorzFormatting", "LeftAligned")]),
    ])
    # The bottom row stays right of the chat panel, which holds the lower left.
    add_frame = window("Static", "FrameAddUser", [("Area", area(0.46, 0.82, 0.26, 0.06))], [
        window("Editbox", "EditAddUser", [("Area", area(0.02, 0.1, 0.96, 0.8)), ("MaxTextLength", "32")]),
    ])
    return plain("friends", [("Area", area(0, 0, 1, 1))], [
        frame, add_frame,
        button("Add", area(0.73, 0.82, 0.12, 0.06), "FRIEND_ADD"),
        button("Speak", area(0.86, 0.82, 0.12, 0.06), "SPEAK"),
    ])


# The search rows' cells: suffix, x, width.
SEARCH_CELLS = [("Guild", 0.02, 0.22), ("Members", 0.26, 0.22), ("Rang", 0.50, 0.16), ("Creation", 0.68, 0.14),
                ("Game", 0.84, 0.14)]


def pop_up_filter(name, where, entries):
    """A filter: its current choice, the open button and the hidden list of
    entries, each a button whose ID is its number from 1."""
    choices = [window("Button", "Entry%d" % (i + 1), [("Area", area(0.0, i / len(entries), 1.0, 1.0 / len(entries))),
                                                      ("Text", label), ("ID", str(i + 1))])
               for i, label in enumerate(entries)]
    return plain(name, [("Area", where)], [
        window("Static", "CurrentFilter", [("Area", area(0.0, 0.0, 0.84, 1.0))], [
            text("Text", area(0.04, 0.0, 0.92, 1.0), entries[-1], [("HorzFormatting", "LeftAligned")]),
        ]),
        window("OpenCloseFilter", "Open", [("Area", area(0.86, 0.0, 0.14, 1.0))]),
        window("FilterListBox", "List", [("Area", area(0.0, 1.0, 0.84, float(len(entries)))), ("Visible", "false"),
                                         ("AlwaysOnTop", "true")], choices),
    ])


def search():
    template = plain("Item", [("Area", area(0.0, 0.0, 1.0, 0.05)), ("Visible", "false")],
                     [plain(cell, [("Area", area(x, 0.0, w, 1.0))]) for cell, x, w in SEARCH_CELLS])
    heads = plain("searchtitle", [("Area", area(0.04, 0.3, 0.92, 0.05))],
                  [text("head%d" % (i + 1), area(x, 0.0, w, 1.0), "", [("HorzFormatting", "LeftAligned")])
                   for i, (_, x, w) in enumerate(SEARCH_CELLS)])
    frame = window("SoftDialBox", "Window", [("Area", area(0.1, 0.06, 0.8, 0.74))], [
        title_band("SEARCH"),
        text("searchtitle1", area(0.04, 0.14, 0.2, 0.05), "YOULOOKFOR", [("HorzFormatting", "LeftAligned")]),
        pop_up_filter("Filter1", area(0.24, 0.14, 0.16, 0.05), ["PERSO", "USER"]),
        window("Editbox", "searchbox", [("Area", area(0.42, 0.14, 0.3, 0.05)), ("MaxTextLength", "32")]),
        button("GoBut", area(0.74, 0.14, 0.12, 0.05), "SEARCH"),
        window("MarrakCheckbox", "OnlyConnect", [("Area", area(0.04, 0.22, 0.025, 0.04))]),
        text("OnlyConnectedText", area(0.07, 0.21, 0.3, 0.06), "ONLYCONNECTED", [("HorzFormatting", "LeftAligned")]),
        pop_up_filter("Filter2", area(0.42, 0.22, 0.2, 0.05), ["Wizard", "Thief", "Executioner", "NOSEARCHCLASSFILTER"]),
        text("ConnectedCount", area(0.64, 0.21, 0.32, 0.06), "", [("HorzFormatting", "RightAligned")]),
        heads,
        window("Static", "backList", [("Area", area(0.04, 0.36, 0.92, 0.58))], [
            window("ItemListbox", "searchlsit", [("Area", area(0.01, 0.01, 0.98, 0.98))], [template]),
        ]),
    ])
    # Right of the chat panel, which holds the lower left.
    buttons = [button(name, area(x, 0.82, 0.085, 0.06), caption)
               for name, caption, x in (("SpeakPerso", "SPEAK", 0.46), ("InviterPerso", "ADD_FRIEND", 0.55),
                                        ("InviterGroupePerso", "INVITEGROUP", 0.64),
                                        ("SpeakLeadGuild", "SPEAKLEADGUILD", 0.73),
                                        ("InviterPartiePerso", "INVITEPARTY", 0.82),
                                        ("SendLeadGuild", "SENDLEADGUILD", 0.91))]
    return plain("search", [("Area", area(0, 0, 1, 1))], [frame] + buttons)


def file_browser():
    """The guild logo's file browser: the folder shown, its list, OK and Cancel."""
    return window("SoftDialBox", "FileBrowser", [("Area", area(0.3, 0.15, 0.4, 0.7)), ("AlwaysOnTop", "true")], [
        text("Folder", area(0.05, 0.04, 0.9, 0.06), "", [("HorzFormatting", "LeftAligned")]),
        window("ItemListbox", "FileList", [("Area", area(0.05, 0.12, 0.9, 0.72))]),
        button("ok", area(0.1, 0.87, 0.35, 0.08), "OK"),
        button("cancel", area(0.55, 0.87, 0.35, 0.08), "CANCEL"),
    ])


FILES = {
    os.path.join("Layouts", "MainMenu", "FileBrowser.layout"): file_browser,
    os.path.join("Layouts", "MainMenu", "friends.layout"): friends,
    os.path.join("Layouts", "MainMenu", "search.layout"): search,
}


def files():
    return {name: GuiXml.layout(make()) for name, make in FILES.items()}
