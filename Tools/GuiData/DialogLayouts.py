"""The layouts of the shared boxes: the dialog-box manager's information, OK
and yes/no boxes, and the error output's yes/no message box.  Written by
MakeGuiData.py through files()."""
import os

import GuiXml
from xml.sax.saxutils import quoteattr

# The window types of the game's look; one place, so a renamed look is one change.
LOOK = GuiXml.SET
PANEL = LOOK + "/Static"
FRAMED = LOOK + "/SoftDialBox"
LABEL = LOOK + "/StaticText"
BODY = LOOK + "/MultiLineEditbox"
BUTTON = LOOK + "/Button"
PLAIN = "DefaultWindow"

# The dialog boxes share one design, read from "DialBox" by the manager:
# (x, y, width, height) as scales of the screen.
FRAME = (0.30, 0.36, 0.40, 0.28)
BAND = (0.32, 0.38, 0.36, 0.05)
TEXT = (0.32, 0.44, 0.36, 0.12)
CHOICE = (0.32, 0.57, 0.36, 0.05)
# The fonts are the manager's to set: a layout naming a font not loaded would
# not load.
# Buttons inside the button area, as scales of it.
ONE_BUTTON = {"Ok": (0.35, 0.0, 0.30, 1.0)}
TWO_BUTTONS = {"Yes": (0.08, 0.0, 0.34, 1.0), "No": (0.58, 0.0, 0.34, 1.0)}


def area(x, y, w, h):
    return "{{%g,0},{%g,0},{%g,0},{%g,0}}" % (x, y, x + w, y + h)


class Window:
    def __init__(self, kind, name, *props, children=()):
        self.kind, self.name, self.props, self.children = kind, name, props, list(children)

    def lines(self, depth):
        pad = "  " * depth
        out = ['%s<Window type=%s name=%s>' % (pad, quoteattr(self.kind), quoteattr(self.name))]
        for key, value in self.props:
            out.append('%s  <Property name=%s value=%s />' % (pad, quoteattr(key), quoteattr(value)))
        for child in self.children:
            out.extend(child.lines(depth + 1))
        out.append('%s</Window>' % pad)
        return out


def layout(root, comment):
    return "\n".join(['<?xml version="1.0" ?>', '<!-- %s -->' % comment, '<GUILayout version="4">']
                     + root.lines(1) + ['</GUILayout>']) + "\n"


def dialog_box(name, buttons):
    """R, R/Window, R/Bando, R/Bando/Titre, R/Text, R/Choix and its buttons."""
    choice = [Window(BUTTON, key, ("Area", area(*where)), ("Text", key.upper()))
              for key, where in buttons.items()]
    # In front of the HUD and its plates, whatever comes to the front after it.
    return Window(PLAIN, name, ("Area", area(0, 0, 1, 1)), ("Visible", "false"),
                  ("MousePassThroughEnabled", "true"), ("AlwaysOnTop", "true"), children=[
        Window(FRAMED, "Window", ("Area", area(*FRAME)), ("MousePassThroughEnabled", "true")),
        Window(PANEL, "Bando", ("Area", area(*BAND)), ("FrameEnabled", "false"),
               ("MousePassThroughEnabled", "true"), children=[
            Window(LABEL, "Titre", ("Area", area(0, 0, 1, 1)), ("FrameEnabled", "false"),
                   ("BackgroundEnabled", "false"), ("HorzFormatting", "CentreAligned"),
                   ("MousePassThroughEnabled", "true")),
        ]),
        Window(BODY, "Text", ("Area", area(*TEXT)), ("ReadOnly", "true"),
               ("WordWrap", "true"), ("MousePassThroughEnabled", "true")),
        Window(PLAIN, "Choix", ("Area", area(*CHOICE)), children=choice),
    ])


def message_box():
    """The error output's box: MsgBoxYesNo/Msg with its text and two buttons."""
    return Window(PLAIN, "MsgBoxYesNo", ("Area", area(0, 0, 1, 1)), ("Visible", "false"),
                  ("MousePassThroughEnabled", "true"), children=[
        Window(FRAMED, "Msg", ("Area", area(0.25, 0.35, 0.5, 0.3)), children=[
            Window(LABEL, "Text", ("Area", area(0.05, 0.08, 0.9, 0.55)), ("FrameEnabled", "false"),
                   ("BackgroundEnabled", "false"), ("HorzFormatting", "WordWrapCentreAligned"),
                   ("MousePassThroughEnabled", "true")),
            Window(BUTTON, "YesButton", ("Area", area(0.1, 0.7, 0.3, 0.2)), ("Text", "Yes")),
            Window(BUTTON, "NoButton", ("Area", area(0.6, 0.7, 0.3, 0.2)), ("Text", "No")),
        ]),
    ])


FILES = {
    os.path.join("Layouts", "MainMenu", "DialBox.layout"):
        lambda: layout(dialog_box("DialBox", {}), "The information box: a title and a text, no button."),
    os.path.join("Layouts", "MainMenu", "OkDialBox.layout"):
        lambda: layout(dialog_box("OkDialBox", ONE_BUTTON), "The OK box."),
    os.path.join("Layouts", "MainMenu", "YesNoDialBox.layout"):
        lambda: layout(dialog_box("YesNoDialBox", TWO_BUTTONS), "The yes/no box."),
    os.path.join("Layouts", "MsgBox", "MsgBoxYesNo.layout"):
        lambda: layout(message_box(), "The error box: a text, Yes and No."),
}


def files():
    return {name: make() for name, make in FILES.items()}
