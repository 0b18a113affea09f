#!/usr/bin/env python3
"""Writes the game's GUI data kit: the image atlas, its imageset, the looks,
the scheme and the font definitions.  Run by hand from the project folder:

    python3 Tools/GuiData/MakeGuiData.py Data/Gui
"""
import os
import struct
import sys

import ConsoleLayout

SET = "Skarvel"
ATLAS = 128

# Atlas regions: name -> (x, y, width, height).
IMAGES = {
    # Inside a larger white block, so that filtering never reaches its edges.
    "White": (2, 2, 4, 4),
    "MouseArrow": (16, 0, 16, 24),
    "Clock": (64, 0, 64, 64),
    "Quadrants": (0, 64, 64, 64),
}


def atlas_pixels():
    """RGBA rows from the top."""
    px = [[(0, 0, 0, 0)] * ATLAS for _ in range(ATLAS)]
    for y in range(0, 8):
        for x in range(0, 8):
            px[y][x] = (255, 255, 255, 255)
    # The arrow: a right triangle with a dark rim, its tip at the top left.
    x0, y0, w, h = IMAGES["MouseArrow"]
    for y in range(h):
        for x in range(w):
            inside = x <= y * w // h and y < h - 4
            rim = inside and (x == 0 or x == y * w // h or y == h - 5)
            if inside:
                px[y0 + y][x0 + x] = (20, 20, 20, 255) if rim else (255, 255, 255, 255)
    # The clock face of the cooldown overlays: a white disc.
    x0, y0, w, h = IMAGES["Clock"]
    r = w / 2.0
    for y in range(h):
        for x in range(w):
            dx, dy = x + 0.5 - r, y + 0.5 - r
            if dx * dx + dy * dy <= r * r:
                px[y0 + y][x0 + x] = (255, 255, 255, 255)
    # Four quadrants of four colours, to see a turn.
    x0, y0, w, h = IMAGES["Quadrants"]
    colours = [[(255, 0, 0, 255), (0, 255, 0, 255)], [(0, 0, 255, 255), (255, 255, 0, 255)]]
    for y in range(h):
        for x in range(w):
            px[y0 + y][x0 + x] = colours[y * 2 // h][x * 2 // w]
    return px


def write_tga(path, px):
    height, width = len(px), len(px[0])
    # Rows from the bottom, the format's own order, which every reader takes.
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x08)
    with open(path, "wb") as out:
        out.write(header)
        for row in reversed(px):
            for r, g, b, a in row:
                out.write(bytes((b, g, r, a)))


def imageset():
    lines = ['<?xml version="1.0" ?>',
             '<Imageset version="2" name="%s" imagefile="Imagesets/%s.tga" nativeHorzRes="1024" '
             'nativeVertRes="768" autoScaled="false">' % (SET, SET)]
    for name, (x, y, w, h) in IMAGES.items():
        lines.append('    <Image name="%s" xPos="%d" yPos="%d" width="%d" height="%d" />' % (name, x, y, w, h))
    lines.append('</Imageset>')
    return "\n".join(lines) + "\n"


# ---- Looks ----

def dim(kind, scale, offset=0.0, ref=None):
    ref = ref or ("Width" if kind in ("LeftEdge", "RightEdge", "Width", "XPosition") else "Height")
    return '<Dim type="%s"><UnifiedDim scale="%g" offset="%g" type="%s" /></Dim>' % (kind, scale, offset, ref)


def area(left=(0, 0), top=(0, 0), right=(1, 0), bottom=(1, 0)):
    """Edges as (scale, offset) of the parent's width or height."""
    return ("<Area>" + dim("LeftEdge", *left, ref="Width") + dim("TopEdge", *top, ref="Height") +
            dim("RightEdge", *right, ref="Width") + dim("BottomEdge", *bottom, ref="Height") + "</Area>")


FULL = area()


def colours(argb):
    return '<Colours topLeft="%s" topRight="%s" bottomLeft="%s" bottomRight="%s" />' % ((argb,) * 4)


def fill(argb, where=FULL):
    return ('<ImageryComponent>%s<Image name="%s/White" />%s<VertFormat type="Stretched" />'
            '<HorzFormat type="Stretched" /></ImageryComponent>' % (where, SET, colours(argb)))


def fill_property(name, where=FULL):
    """A fill whose colour is a window property (screens set it at run time)."""
    return ('<ImageryComponent>%s<Image name="%s/White" /><ColourProperty name="%s" /><VertFormat type="Stretched" />'
            '<HorzFormat type="Stretched" /></ImageryComponent>' % (where, SET, name))


def frame(argb, width=1):
    """Four edges of a rectangle."""
    return "".join([
        fill(argb, area(right=(0, width))),
        fill(argb, area(left=(1, -width))),
        fill(argb, area(bottom=(0, width))),
        fill(argb, area(top=(1, -width))),
    ])


def text(argb, where=FULL, horz="CentreAligned"):
    return ('<TextComponent>%s%s<VertFormat type="CentreAligned" /><HorzFormat type="%s" /></TextComponent>'
            % (where, colours(argb), horz))


def image_property(where=FULL):
    return ('<ImageryComponent>%s<ImageProperty name="Image" /><VertFormat type="Stretched" />'
            '<HorzFormat type="Stretched" /></ImageryComponent>' % where)


def section(name, *components):
    return '<ImagerySection name="%s">%s</ImagerySection>' % (name, "".join(components))


def state(name, *sections):
    if not sections:
        return '<StateImagery name="%s" />' % name
    return '<StateImagery name="%s"><Layer>%s</Layer></StateImagery>' % (
        name, "".join('<Section section="%s" />' % s for s in sections))


def named(name, where=FULL):
    return '<NamedArea name="%s">%s</NamedArea>' % (name, where)


def child(window_type, suffix, where, *properties):
    # Parts of a widget lie on its whole area, not inside its client area.
    props = '<Property name="NonClient" value="true" />'
    props += "".join('<Property name="%s" value="%s" />' % p for p in properties)
    return '<Child type="%s/%s" nameSuffix="%s">%s%s</Child>' % (SET, window_type, suffix, where, props)


def prop(name, value):
    return '<Property name="%s" value="%s" />' % (name, value)


def propdef(name, kind, value):
    return '<PropertyDefinition name="%s" type="%s" initialValue="%s" redrawOnWrite="true" />' % (name, kind, value)


# The sounds a widget plays are properties of its look, named by the screens'
# layouts (empty: silent).
POINTER_SOUNDS = ("RollOverSound", "ClickSound")
SOUNDS = {
    "Button": POINTER_SOUNDS,
    "SystemButton": POINTER_SOUNDS,
    "TabButton": POINTER_SOUNDS,
    "MenuItem": POINTER_SOUNDS,
    "Checkbox": POINTER_SOUNDS + ("CheckedSound",),
    "RadioButton": POINTER_SOUNDS + ("RadioStateChangedSound",),
    "Combobox": POINTER_SOUNDS + ("ListSelAcceptedSound", "ListDisplayedSound", "ListRemovedSound"),
}


def look(name, *parts):
    sounds = "".join(propdef(sound, "String", "") for sound in SOUNDS.get(name, ()))
    return '<WidgetLook name="%s/%s">%s%s</WidgetLook>' % (SET, name, sounds, "".join(parts))


TEXT = "FFF0F0F0"
DIM_TEXT = "FF808080"
FACE = "FF3A4660"
FACE_HOVER = "FF4E5E80"
FACE_PUSHED = "FF28324A"
EDGE = "FFA0B0D0"
PANEL = "E0182030"
FIELD = "FF101820"
SELECT = "FF3060C0"

INSET = area(left=(0, 4), top=(0, 2), right=(1, -4), bottom=(1, -2))
SCROLL_V = area(left=(1, -12))
SCROLL_H = area(top=(1, -12))


def button_look(name):
    return look(
        name,
        section("normal", fill(FACE), frame(EDGE), text(TEXT)),
        section("hover", fill(FACE_HOVER), frame(EDGE), text(TEXT)),
        section("pushed", fill(FACE_PUSHED), frame(EDGE), text(TEXT)),
        section("disabled", fill(FACE_PUSHED), frame(DIM_TEXT), text(DIM_TEXT)),
        state("Normal", "normal"), state("Hover", "hover"), state("Pushed", "pushed"),
        state("PushedOff", "normal"), state("Disabled", "disabled"))


def toggle_look(name):
    box = area(right=(0, 16), top=(0.5, -8), bottom=(0.5, 8))
    label = area(left=(0, 20))
    return look(
        name,
        section("off", fill(FIELD, box), frame(EDGE), text(TEXT, label, "LeftAligned")),
        section("on", fill(FIELD, box), fill(SELECT, area(left=(0, 3), right=(0, 13), top=(0.5, -5), bottom=(0.5, 5))),
                text(TEXT, label, "LeftAligned")),
        state("Normal", "off"), state("Hover", "off"), state("Pushed", "off"), state("Disabled", "off"),
        state("SelectedNormal", "on"), state("SelectedHover", "on"), state("SelectedPushed", "on"),
        state("SelectedDisabled", "on"))


def static_states():
    return "".join([
        section("frame", frame(EDGE)), section("background", fill(PANEL)),
        state("Enabled"), state("Disabled"), state("EnabledFrame", "frame"), state("DisabledFrame", "frame"),
        state("WithFrameEnabledBackground", "background"), state("WithFrameDisabledBackground", "background"),
        state("NoFrameEnabledBackground", "background"), state("NoFrameDisabledBackground", "background"),
    ])


def scrollbar_look(name, vertical):
    if vertical:
        dec, inc = area(bottom=(0, 12)), area(top=(1, -12))
        track = area(top=(0, 12), bottom=(1, -12))
        thumb = area(bottom=(0, 20))
    else:
        dec, inc = area(right=(0, 12)), area(left=(1, -12))
        track = area(left=(0, 12), right=(1, -12))
        thumb = area(right=(0, 20))
    return look(
        name,
        prop("VerticalScrollbar", "true" if vertical else "false"),
        section("track", fill(FIELD)),
        state("Enabled", "track"), state("Disabled", "track"),
        named("ThumbTrackArea", track),
        child("ScrollbarThumb", "__auto_thumb__", thumb),
        child("Button", "__auto_incbtn__", inc),
        child("Button", "__auto_decbtn__", dec))


def list_areas(prefix):
    return "".join([
        named(prefix, INSET),
        named(prefix + "HScroll", area(left=(0, 4), top=(0, 2), right=(1, -4), bottom=(1, -14))),
        named(prefix + "VScroll", area(left=(0, 4), top=(0, 2), right=(1, -14), bottom=(1, -2))),
        named(prefix + "HVScroll", area(left=(0, 4), top=(0, 2), right=(1, -14), bottom=(1, -14))),
    ])


def scrollbars():
    return (child("VerticalScrollbar", "__auto_vscrollbar__", SCROLL_V) +
            child("HorizontalScrollbar", "__auto_hscrollbar__", SCROLL_H))


def frame_window_look():
    parts = [section("panel", fill(PANEL), frame(EDGE))]
    client_title = area(left=(0, 2), top=(0, 24), right=(1, -2), bottom=(1, -2))
    for activity in ("Active", "Inactive", "Disabled"):
        for title in ("WithTitle", "NoTitle"):
            for edge in ("WithFrame", "NoFrame"):
                parts.append(state(activity + title + edge, "panel"))
    parts += [
        named("ClientWithTitleWithFrame", client_title), named("ClientWithTitleNoFrame", client_title),
        named("ClientNoTitleWithFrame", area(left=(0, 2), top=(0, 2), right=(1, -2), bottom=(1, -2))),
        named("ClientNoTitleNoFrame"),
        child("Titlebar", "__auto_titlebar__", area(bottom=(0, 22))),
        child("SystemButton", "__auto_closebutton__", area(left=(1, -20), top=(0, 3), right=(1, -4), bottom=(0, 19))),
    ]
    return look("FrameWindow", *parts)


def looks():
    text_area = named("TextArea", INSET)
    out = [
        look("Panel", section("panel", fill(PANEL)), state("Enabled", "panel"), state("Disabled", "panel")),
        button_look("Button"),
        button_look("SystemButton"),
        button_look("ScrollbarThumb"),
        button_look("SliderThumb"),
        toggle_look("Checkbox"),
        toggle_look("RadioButton"),
        look("Static", static_states()),
        look("StaticText", static_states(), prop("TextColours", "tl:%s tr:%s bl:%s br:%s" % ((TEXT,) * 4)),
             list_areas("WithFrameTextRenderArea"), list_areas("NoFrameTextRenderArea"), scrollbars()),
        look("StaticImage", static_states(), section("image", image_property(INSET)),
             state("WithFrameImage", "image"), state("NoFrameImage", "image")),
        look("Editbox", section("field", fill(FIELD), frame(EDGE)), section("selection", fill(SELECT)),
             section("Caret", fill(TEXT, area(right=(0, 1)))),
             state("Enabled", "field"), state("ReadOnly", "field"), state("Disabled", "field"),
             state("ActiveSelection", "selection"), state("InactiveSelection", "selection"), text_area),
        look("MultiLineEditbox", section("field", fill(FIELD), frame(EDGE)), section("selection", fill(SELECT)),
             section("Caret", fill(TEXT, area(right=(0, 1)))),
             state("Enabled", "field"), state("ReadOnly", "field"), state("Disabled", "field"),
             state("ActiveSelection", "selection"), state("InactiveSelection", "selection"),
             list_areas("TextArea"), scrollbars()),
        look("Titlebar", section("bar", fill(FACE), text(TEXT, INSET, "LeftAligned")),
             state("Active", "bar"), state("Inactive", "bar"), state("Disabled", "bar")),
        frame_window_look(),
        scrollbar_look("VerticalScrollbar", True),
        scrollbar_look("HorizontalScrollbar", False),
        look("Listbox", section("field", fill(FIELD), frame(EDGE)), state("Enabled", "field"),
             state("Disabled", "field"), list_areas("ItemRenderingArea"), scrollbars()),
        look("ComboDropList", section("field", fill(FIELD), frame(EDGE)), state("Enabled", "field"),
             state("Disabled", "field"), list_areas("ItemRenderingArea"), scrollbars()),
        look("Combobox", state("Enabled"), state("Disabled"),
             child("Editbox", "__auto_editbox__", area(right=(1, -20))),
             child("ComboDropList", "__auto_droplist__", area(top=(1, 0), bottom=(1, 120))),
             child("Button", "__auto_button__", area(left=(1, -20)))),
        look("ListHeaderSegment",
             section("segment", fill(FACE), frame(EDGE), text(TEXT, INSET, "LeftAligned")),
             state("Normal", "segment"), state("Hover", "segment"), state("SplitterHover", "segment"),
             state("DragGhost", "segment"), state("AscendingSortIcon"), state("DescendingSortIcon"),
             state("GhostAscendingSortIcon"), state("GhostDescendingSortIcon")),
        look("ListHeader", prop("SegmentWidgetType", SET + "/ListHeaderSegment"), section("bar", fill(FACE)),
             state("Enabled", "bar"), state("Disabled", "bar")),
        look("MultiColumnList", section("field", fill(FIELD), frame(EDGE)), state("Enabled", "field"),
             state("Disabled", "field"),
             named("ItemRenderingArea", area(left=(0, 4), top=(0, 22), right=(1, -4), bottom=(1, -2))),
             named("ItemRenderingAreaHScroll", area(left=(0, 4), top=(0, 22), right=(1, -4), bottom=(1, -14))),
             named("ItemRenderingAreaVScroll", area(left=(0, 4), top=(0, 22), right=(1, -14), bottom=(1, -2))),
             named("ItemRenderingAreaHVScroll", area(left=(0, 4), top=(0, 22), right=(1, -14), bottom=(1, -14))),
             child("ListHeader", "__auto_listheader__", area(left=(0, 2), top=(0, 2), right=(1, -2), bottom=(0, 20))),
             scrollbars()),
        # Life bars colour their progress through "FriendlyColor".
        look("ProgressBar", propdef("FriendlyColor", "Colour", SELECT),
             section("bar", fill(FIELD), frame(EDGE)), section("progress", fill_property("FriendlyColor")),
             state("Enabled", "bar"), state("Disabled", "bar"), state("EnabledProgress", "progress"),
             state("DisabledProgress", "progress"), named("ProgressArea", INSET)),
        look("TabButton", section("tab", fill(FACE), frame(EDGE), text(TEXT)),
             section("selected", fill(FACE_HOVER), frame(EDGE), text(TEXT)),
             state("Normal", "tab"), state("Hover", "tab"), state("Selected", "selected"), state("Disabled", "tab")),
        look("TabContentPane", section("pane", fill(PANEL), frame(EDGE)), state("Enabled", "pane"),
             state("Disabled", "pane")),
        look("TabButtonPane", state("Enabled"), state("Disabled")),
        look("TabControl", prop("TabButtonType", SET + "/TabButton"), state("Enabled"), state("Disabled"),
             child("TabContentPane", "__auto_TabPane__", area(top=(0, 24))),
             child("TabButtonPane", "__auto_TabPane__Buttons", area(bottom=(0, 24)))),
        look("Tooltip", section("tip", fill(PANEL), frame(EDGE), text(TEXT, INSET)), state("Enabled", "tip"),
             state("Disabled", "tip"), named("TextArea", INSET)),
        look("Slider", section("track", fill(FIELD, area(top=(0.5, -2), bottom=(0.5, 2)))),
             state("Enabled", "track"), state("Disabled", "track"), named("ThumbTrackArea"),
             child("SliderThumb", "__auto_thumb__", area(right=(0, 10)))),
        look("ScrollablePane", state("Enabled"), state("Disabled"), named("ViewableArea"),
             named("ViewableAreaHScroll", area(bottom=(1, -12))), named("ViewableAreaVScroll", area(right=(1, -12))),
             named("ViewableAreaHVScroll", area(right=(1, -12), bottom=(1, -12))), scrollbars()),
        look("Menubar", section("bar", fill(FACE)), state("Enabled", "bar"), state("Disabled", "bar"),
             named("ItemRenderArea", INSET)),
        look("PopupMenu", section("menu", fill(PANEL), frame(EDGE)), state("Enabled", "menu"),
             state("Disabled", "menu"), named("ItemRenderArea", INSET)),
        look("MenuItem", section("label", text(TEXT, INSET, "LeftAligned")),
             section("hover", fill(SELECT), text(TEXT, INSET, "LeftAligned")),
             state("EnabledNormal", "label"), state("EnabledHover", "hover"), state("EnabledPushed", "hover"),
             state("EnabledPopupOpen", "hover"), state("DisabledNormal", "label"), state("DisabledHover", "label"),
             state("DisabledPushed", "label"), state("DisabledPopupOpen", "label"), state("PopupClosedIcon"),
             state("PopupOpenIcon"), named("ContentSize", INSET), named("HasPopupContentSize", INSET)),
        look("ItemListbox", section("field", fill(FIELD), frame(EDGE)), state("Enabled", "field"),
             state("Disabled", "field"), list_areas("ItemRenderArea"), scrollbars()),
        look("ListboxItem", section("label", text(TEXT, INSET, "LeftAligned")),
             section("selected", fill(SELECT), text(TEXT, INSET, "LeftAligned")),
             state("Enabled", "label"), state("Disabled", "label"), state("SelectedEnabled", "selected"),
             state("SelectedDisabled", "selected"), named("ContentSize", area(right=(0, 100), bottom=(0, 18)))),
    ]
    return '<?xml version="1.0" ?>\n<Falagard version="7">\n' + "\n".join(out) + "\n</Falagard>\n"


# Window type -> (CEGUI type, or the kit's where it mends one, renderer, look).
MAPPINGS = [
    ("Panel", "DefaultWindow", "Default", "Panel"),
    ("Button", "CEGUI/PushButton", "Button", "Button"),
    ("SystemButton", "CEGUI/PushButton", "SystemButton", "SystemButton"),
    ("ScrollbarThumb", "CEGUI/Thumb", "Button", "ScrollbarThumb"),
    ("SliderThumb", "CEGUI/Thumb", "Button", "SliderThumb"),
    ("Checkbox", "CEGUI/ToggleButton", "ToggleButton", "Checkbox"),
    ("RadioButton", "CEGUI/RadioButton", "ToggleButton", "RadioButton"),
    ("Static", "DefaultWindow", "Static", "Static"),
    ("StaticText", "DefaultWindow", "StaticText", "StaticText"),
    ("StaticImage", "DefaultWindow", "StaticImage", "StaticImage"),
    ("Editbox", "CEGUI/Editbox", "Editbox", "Editbox"),
    ("MultiLineEditbox", "CEGUI/MultiLineEditbox", "MultiLineEditbox", "MultiLineEditbox"),
    ("Titlebar", "CEGUI/Titlebar", "Titlebar", "Titlebar"),
    ("FrameWindow", "CEGUI/FrameWindow", "FrameWindow", "FrameWindow"),
    ("VerticalScrollbar", "CEGUI/Scrollbar", "Scrollbar", "VerticalScrollbar"),
    ("HorizontalScrollbar", "CEGUI/Scrollbar", "Scrollbar", "HorizontalScrollbar"),
    ("Listbox", "CEGUI/Listbox", "Listbox", "Listbox"),
    ("ComboDropList", "CEGUI/ComboDropList", "Listbox", "ComboDropList"),
    ("Combobox", "CEGUI/Combobox", "Default", "Combobox"),
    ("ListHeaderSegment", "CEGUI/ListHeaderSegment", "ListHeaderSegment", "ListHeaderSegment"),
    ("ListHeader", "CEGUI/ListHeader", "ListHeader", "ListHeader"),
    ("MultiColumnList", "CEGUI/MultiColumnList", "MultiColumnList", "MultiColumnList"),
    ("ProgressBar", "CEGUI/ProgressBar", "ProgressBar", "ProgressBar"),
    ("TabButton", "CEGUI/TabButton", "TabButton", "TabButton"),
    ("TabContentPane", "DefaultWindow", "Default", "TabContentPane"),
    ("TabButtonPane", "DefaultWindow", "Default", "TabButtonPane"),
    ("TabControl", "CEGUI/TabControl", "TabControl", "TabControl"),
    ("Tooltip", "CEGUI/Tooltip", "Tooltip", "Tooltip"),
    ("Slider", "CEGUI/Slider", "Slider", "Slider"),
    ("ScrollablePane", "CEGUI/ScrollablePane", "ScrollablePane", "ScrollablePane"),
    ("Menubar", "CEGUI/Menubar", "Menubar", "Menubar"),
    ("PopupMenu", "CEGUI/PopupMenu", "PopupMenu", "PopupMenu"),
    ("MenuItem", "CEGUI/MenuItem", "MenuItem", "MenuItem"),
    ("ItemListbox", "Sdk/ItemListbox", "ItemListbox", "ItemListbox"),
    ("ListboxItem", "CEGUI/ItemEntry", "ItemEntry", "ListboxItem"),
]


def scheme():
    lines = ['<?xml version="1.0" ?>', '<GUIScheme version="5" name="%s">' % SET,
             '    <Imageset filename="Imagesets/%s.imageset" />' % SET,
             '    <LookNFeel filename="Looknfeel/%s.looknfeel" />' % SET]
    for window, target, renderer, look_name in MAPPINGS:
        lines.append('    <FalagardMapping windowType="%s/%s" targetType="%s" renderer="Thalk/%s" lookNFeel="%s/%s" />'
                     % (SET, window, target, renderer, SET, look_name))
    lines.append('</GUIScheme>')
    return "\n".join(lines) + "\n"


def font(name, size):
    return ('<?xml version="1.0" ?>\n<Font version="3" name="%s-%d" filename="%s.ttf" type="FreeType" size="%d" '
            'nativeHorzRes="1024" nativeVertRes="768" autoScaled="disabled" antiAlias="true" />\n'
            % (name, size, name, size))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "Data/Gui"
    for sub in ("Imagesets", "Looknfeel", "Schemes", "Fonts", "Layouts"):
        os.makedirs(os.path.join(root, sub), exist_ok=True)
    write_tga(os.path.join(root, "Imagesets", SET + ".tga"), atlas_pixels())
    files = {
        os.path.join("Imagesets", SET + ".imageset"): imageset(),
        os.path.join("Looknfeel", SET + ".looknfeel"): looks(),
        os.path.join("Schemes", SET + ".scheme"): scheme(),
        os.path.join("Fonts", "DejaVuSans-10.font"): font("DejaVuSans", 10),
        os.path.join("Fonts", "DejaVuSans-Bold-12.font"): font("DejaVuSans-Bold", 12),
    }
    for name, content in files.items():
        with open(os.path.join(root, name), "w", encoding="utf-8") as out:
            out.write(content)
    ConsoleLayout.write_layouts(root)


if __name__ == "__main__":
    main()
