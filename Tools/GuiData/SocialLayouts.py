"""The start menus' social screens: "friends" (the friends and ignored users
in two lists under one header of four sortable columns, the add box, speak
and the count line) and "search" (users or heroes by name, two filters, the
result list) and "FileBrowser" (the guild logo's pick), "mail" (the sample mails, their
message area and the four mail buttons), "WriteMail" (its pop-up) and the
guild screens "createguild", "myguilde" and "PopupChangeguild". Written by MakeGuiData.py through files(); the rows are made by
the screens at run time, placed by the hidden template rows' cells."""
import os

import GuiXml

from OptionLayouts import area, plain, text

window = GuiXml.window

# Beside the side panels, as every screen of the menus: right of the left
# column, under the top menu, above the chat's row.
SCREEN_AREA = (0.21, 0.1, 0.78, 0.67)


def button(name, where, caption=""):
    return window("Button", name, [("Area", where), ("Text", caption)])


def title_band(caption):
    title = text("Titre", area(0.0, 0.0, 1.0, 1.0), caption, [("Font", "Qlassik_TB-10")])
    title.extend([button("Quick", area(0.0, 0.1, 0.1, 0.8)), button("GoButton", area(0.9, 0.1, 0.1, 0.8))])
    return plain("Bando", [("Area", area(0.05, 0.02, 0.9, 0.1))], [title])


# The friends rows' columns: template cell, header caption window, caption, x, width.
# The status column holds the longest status ("Looking for a game") whole.
FRIEND_COLUMNS = [("UserName", "Name", "USERNAME", 0.02, 0.26), ("Perso", "Hero", "CHARAC", 0.30, 0.22),
                  ("Guild", "Guild", "CHARCLASS", 0.53, 0.17), ("Status", "Status", "STATUS", 0.71, 0.18),
                  ("Cross", "Supp", "DELETE", 0.90, 0.08)]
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
    frame = window("SoftDialBox", "Window", [("Area", area(*SCREEN_AREA))], [title_band("FRIEND")] + tabs + [
        plain("header", [("Area", area(0.04, 0.21, 0.92, 0.05))], header_children),
        lists,
        text("Count", area(0.04, 0.89, 0.62, 0.06), "", [("HorzFormatting", "LeftAligned")]),
        # A list longer than a page (the screen's to show): back, "page / pages", on.
        window("Button", "PageBack", [("Area", area(0.68, 0.895, 0.05, 0.05)), ("Text", "<"), ("Visible", "false")]),
        text("Page", area(0.74, 0.89, 0.14, 0.06), "", [("HorzFormatting", "CentreAligned"), ("Visible", "false")]),
        window("Button", "PageOn", [("Area", area(0.89, 0.895, 0.05, 0.05)), ("Text", ">"), ("Visible", "false")]),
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
    frame = window("SoftDialBox", "Window", [("Area", area(*SCREEN_AREA))], [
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


# The mail rows' template cells: name, x, width.
MAIL_CELLS = [("Subject", 0.02, 0.44), ("Sender", 0.48, 0.26), ("Date", 0.76, 0.16), ("Cross", 0.93, 0.05)]


def mail():
    template = plain("Item", [("Area", area(0.0, 0.0, 1.0, 0.05)), ("Visible", "false")],
                     [plain(cell, [("Area", area(x, 0.0, w, 1.0))]) for cell, x, w in MAIL_CELLS])
    heads = plain("recpTitle", [("Area", area(0.04, 0.14, 0.92, 0.05))], [
        text(name, area(x, 0.0, w, 1.0), caption, [("HorzFormatting", "LeftAligned")])
        for name, caption, x, w in (("Subject", "SUBJECT", 0.02, 0.44), ("exped", "SENDER", 0.48, 0.26),
                                    ("date", "DATE", 0.76, 0.16), ("Supp", "DELETE", 0.92, 0.08))])
    message_head = plain("titlemessagebox", [("Area", area(0.04, 0.48, 0.92, 0.05))], [
        text("exped", area(0.0, 0.0, 0.7, 1.0), "SENDER", [("HorzFormatting", "LeftAligned")]),
        text("date", area(0.72, 0.0, 0.28, 1.0), "DATE", [("HorzFormatting", "RightAligned")]),
    ])
    buttons = [plain(name, [("Area", area(x, 0.89, 0.2, 0.07))], [button("button", area(0, 0, 1, 1), caption)])
               for name, caption, x in (("NewMail", "WRITEMAIL", 0.04), ("BackMail", "REPLYMAIL", 0.28),
                                        ("RepMails", "REPLAYTOALL", 0.52), ("TransMail", "TRANSFERTMAIL", 0.76))]
    frame = window("SoftDialBox", "fond", [("Area", area(*SCREEN_AREA))], [
        title_band("MAIL"),
        heads,
        window("Static", "BGListMail", [("Area", area(0.04, 0.2, 0.92, 0.26))], [
            window("ItemListbox", "ListMail", [("Area", area(0.01, 0.02, 0.98, 0.96))], [template]),
        ]),
        message_head,
        window("Static", "MailBG", [("Area", area(0.04, 0.54, 0.92, 0.33))], [
            text("MailContent", area(0.02, 0.02, 0.96, 0.96), "", [("HorzFormatting", "WordWrapLeftAligned"),
                                                                  ("VertFormatting", "TopAligned")]),
        ]),
    ] + buttons)
    return plain("mail", [("Area", area(0, 0, 1, 1))], [frame])


def write_mail():
    def field(name, caption, y, height, box):
        children = [window(box, "text", [("Area", area(0.02, 0.1, 0.96, 0.8))] +
                           ([("MaxTextLength", "1024")] if box == "Editbox" else []))]
        if caption:
            children = [text("Title", area(0.0, 0.0, 0.18, 1.0), caption, [("HorzFormatting", "LeftAligned")]),
                        window(box, "text", [("Area", area(0.2, 0.1, 0.78, 0.8)), ("MaxTextLength", "256")])]
        return window("Static", name, [("Area", area(0.04, y, 0.92, height)), ("Alpha", "0.5")], children)
    back = window("SoftDialBox", "back", [("Area", area(0.0, 0.0, 1.0, 1.0))], [
        plain("Bando", [("Area", area(0.05, 0.02, 0.9, 0.1))], [
            text("Title", area(0.0, 0.0, 0.9, 1.0), "WRITENEWMAIL", [("Font", "Qlassik_TB-10")]),
            button("Close", area(0.92, 0.1, 0.08, 0.8), "x"),
        ]),
        field("DecoTo", "TO", 0.14, 0.08, "Editbox"),
        field("DecoSubject", "SUBJECT", 0.24, 0.08, "Editbox"),
        field("DecoMessage", "", 0.34, 0.5, "MultiLineEditbox"),
        button("Send", area(0.35, 0.87, 0.3, 0.08), "SEND"),
    ])
    return plain("WriteMail", [("Area", area(0.25, 0.15, 0.5, 0.6)), ("AlwaysOnTop", "true")], [back])


def left_text(name, where, caption=""):
    return text(name, where, caption, [("HorzFormatting", "LeftAligned")])


def swatch(name, where):
    return window("StaticImage", name, [("Area", where), ("Image", "ThalkLook/White"), ("FrameEnabled", "false")])


def create_guild():
    fond = window("SoftDialBox", "decofond", [("Area", area(*SCREEN_AREA))], [
        plain("decortitre", [("Area", area(0.05, 0.02, 0.9, 0.1))], [
            text("Title", area(0.0, 0.0, 1.0, 1.0), "GUILDHEADER", [("Font", "Qlassik_TB-10")])]),
        left_text("nametitle", area(0.04, 0.14, 0.3, 0.05), "GUILDNAME"),
        window("Editbox", "name", [("Area", area(0.36, 0.14, 0.6, 0.05)), ("MaxTextLength", "32")]),
        left_text("PresentTitle", area(0.04, 0.22, 0.3, 0.05), "GUILDPRESENT"),
        window("MultiLineEditbox", "present", [("Area", area(0.36, 0.22, 0.6, 0.16)), ("MaxTextLength", "1024")]),
        left_text("messagetitle", area(0.04, 0.41, 0.3, 0.05), "MESSAGEOFDAY"),
        window("MultiLineEditbox", "message", [("Area", area(0.36, 0.41, 0.6, 0.16)), ("MaxTextLength", "1024")]),
        left_text("logoTitle", area(0.04, 0.6, 0.3, 0.05), "GUILDLOGO"),
        window("StaticImage", "logo", [("Area", area(0.36, 0.6, 0.16, 0.2))], [
            window("StaticImage", "Logo", [("Area", area(0.05, 0.05, 0.9, 0.9)), ("FrameEnabled", "false")])]),
        button("loadLogo", area(0.55, 0.62, 0.18, 0.06), "UPLOAD"),
        button("ChangeLogo", area(0.55, 0.71, 0.18, 0.06), "CHANGELOGO"),
        left_text("colortitle", area(0.04, 0.84, 0.3, 0.05), "GUILDCOLOR"),
        swatch("Color1", area(0.36, 0.84, 0.05, 0.06)),
        swatch("Color2", area(0.42, 0.84, 0.05, 0.06)),
        swatch("Color3", area(0.48, 0.84, 0.05, 0.06)),
        button("editcolor", area(0.55, 0.84, 0.18, 0.06), "EDITCOLOR"),
    ])
    return plain("createguild", [("Area", area(0, 0, 1, 1))], [fond])


# The my-guild member list's column heads: name, caption, x, width.
GUILD_HEADS = [("Name", "NAME", 0.01, 0.19), ("grade", "RANK", 0.2, 0.3), ("Perso", "CHAR", 0.5, 0.268),
               ("Status", "STATUS", 0.768, 0.23)]


def my_guild():
    swatches = []
    for i in range(1, 4):
        swatches.append(swatch("topcolor%d" % i, area(0.04 + 0.05 * (i - 1), 0.13, 0.04, 0.03)))
        swatches.append(swatch("bottomcolor%d" % i, area(0.04 + 0.05 * (i - 1), 0.17, 0.04, 0.03)))
    back = window("SoftDialBox", "back", [("Area", area(*SCREEN_AREA))], [
        plain("decorTitre", [("Area", area(0.05, 0.02, 0.9, 0.1))], [
            text("Title", area(0.0, 0.0, 1.0, 1.0), "MYGUILDHEADER", [("Font", "Qlassik_TB-10")])]),
    ] + swatches + [
        window("Static", "decorpresent", [("Area", area(0.22, 0.12, 0.36, 0.2))], [
            left_text("titlepresent", area(0.03, 0.02, 0.94, 0.25), "GUILDPRESENT"),
            text("present", area(0.03, 0.3, 0.94, 0.66), "", [("HorzFormatting", "WordWrapLeftAligned")]),
        ]),
        window("Static", "decormessage", [("Area", area(0.6, 0.12, 0.36, 0.2))], [
            left_text("MessageTitle", area(0.03, 0.02, 0.94, 0.25), "MESSAGEOFDAY"),
            text("Message", area(0.03, 0.3, 0.94, 0.66), "", [("HorzFormatting", "WordWrapLeftAligned")]),
        ]),
        plain("MemberListTitle", [("Area", area(0.04, 0.34, 0.92, 0.05))],
              [plain("deco", [("Area", area(0, 0, 1, 1))])] +
              [left_text(name, area(x, 0.0, w, 1.0), caption) for name, caption, x, w in GUILD_HEADS]),
        window("Static", "backGuildList", [("Area", area(0.04, 0.4, 0.92, 0.46))], [
            window("ItemListbox", "List", [("Area", area(0.01, 0.02, 0.98, 0.96))]),
        ]),
    ] + [button(name, area(0.04 + 0.19 * i, 0.89, 0.17, 0.07), caption)
         for i, (name, caption) in enumerate((("guildquit", "QUITGUILD"), ("speak", "SPEAK"), ("Retro", "RETRO"),
                                              ("Prom", "PROMO"), ("reglages", "ADJUST")))])
    return plain("myguilde", [("Area", area(0, 0, 1, 1))], [back])


def change_guild():
    frame = window("SoftDialBox", "Window", [("Area", area(0.0, 0.0, 1.0, 1.0))], [
        plain("Bando", [("Area", area(0.05, 0.02, 0.9, 0.1))], [
            text("Titre", area(0.0, 0.0, 1.0, 1.0), "MODIF_GUIL", [("Font", "Qlassik_TB-10")])]),
        left_text("LogoTitre", area(0.05, 0.14, 0.4, 0.06), "GUILDLOGO"),
        button("Changer", area(0.5, 0.14, 0.2, 0.06), "CHANGELOGO"),
        button("Upload", area(0.74, 0.14, 0.2, 0.06), "UPLOAD"),
        left_text("Couleurs", area(0.05, 0.23, 0.4, 0.06), "GUILDCOLOR"),
        button("Editer", area(0.5, 0.23, 0.2, 0.06), "EDITCOLOR"),
        left_text("PresentationTitre", area(0.05, 0.32, 0.9, 0.06), "CHANGE_PRESENT"),
        window("MultiLineEditbox", "Presentation", [("Area", area(0.05, 0.39, 0.9, 0.18)), ("MaxTextLength", "1024")]),
        left_text("MessageTitre", area(0.05, 0.59, 0.9, 0.06), "CHANGE_MESS"),
        window("MultiLineEditbox", "Message", [("Area", area(0.05, 0.66, 0.9, 0.18)), ("MaxTextLength", "1024")]),
        button("Valider", area(0.15, 0.88, 0.3, 0.08), "VALIDE"),
        button("Annuler", area(0.55, 0.88, 0.3, 0.08), "CANCEL"),
    ])
    return plain("PopupChangeguild", [("Area", area(0.25, 0.1, 0.5, 0.7))], [frame])


FILES = {
    os.path.join("Layouts", "MainMenu", "createguild.layout"): create_guild,
    os.path.join("Layouts", "MainMenu", "myguilde.layout"): my_guild,
    os.path.join("Layouts", "MainMenu", "PopupChangeguild.layout"): change_guild,
    os.path.join("Layouts", "MainMenu", "FileBrowser.layout"): file_browser,
    os.path.join("Layouts", "MainMenu", "mail.layout"): mail,
    os.path.join("Layouts", "MainMenu", "WriteMail.layout"): write_mail,
    os.path.join("Layouts", "MainMenu", "friends.layout"): friends,
    os.path.join("Layouts", "MainMenu", "search.layout"): search,
}


def files():
    return {name: GuiXml.layout(make()) for name, make in FILES.items()}
