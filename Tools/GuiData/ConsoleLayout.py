"""The debug console's layout: a frame window "Console" with the output
window "History", the line being typed "Editbox" and its "Submit" button."""
import os

import GuiXml

SET = GuiXml.SET


def _area(left, top, right, bottom):
    return "{{%g,0},{%g,0},{%g,0},{%g,0}}" % (left, top, right, bottom)


def _window(depth, window_type, name, properties, children=()):
    pad = "    " * depth
    lines = ['%s<Window type="%s/%s" name="%s">' % (pad, SET, window_type, name)]
    for key, value in properties:
        lines.append('%s    <Property name="%s" value="%s" />' % (pad, key, value))
    for sub in children:
        lines.extend(sub)
    lines.append("%s</Window>" % pad)
    return lines


def console_layout():
    history = _window(2, "MultiLineEditbox", "History",
                      [("Area", _area(0.02, 0.1, 0.98, 0.8)), ("ReadOnly", "true"), ("WordWrap", "true")])
    editbox = _window(2, "Editbox", "Editbox", [("Area", _area(0.02, 0.83, 0.8, 0.96)), ("MaxTextLength", "1024")])
    submit = _window(2, "Button", "Submit", [("Area", _area(0.82, 0.83, 0.98, 0.96)), ("Text", "Submit")])
    console = _window(1, "FrameWindow", "Console",
                      [("Area", _area(0.05, 0.02, 0.95, 0.5)), ("Text", "Console"), ("Visible", "false"),
                       ("SizingEnabled", "true")],
                      (history, editbox, submit))
    lines = ['<?xml version="1.0" ?>', '<GUILayout version="4">'] + console + ["</GUILayout>"]
    return "\n".join(lines) + "\n"


def files():
    return {os.path.join("Layouts", "Console.layout"): console_layout()}
