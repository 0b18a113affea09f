#!/usr/bin/env python3
"""Writes the game's GUI data kit: the image atlas, its imageset, the looks,
the scheme and the font definitions, every XML file one element per line.
From the project folder:
    Tools/GuiData/MakeGuiData.py Data/Gui           writes them
    Tools/GuiData/MakeGuiData.py --check Data/Gui   fails when a file differs"""
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import GeneratedFiles  # noqa: E402
import GuiXml  # noqa: E402
import ConsoleLayout  # noqa: E402
import DialogLayouts  # noqa: E402
import Fonts  # noqa: E402
import Transitions  # noqa: E402
import PopUpLayouts  # noqa: E402
import ChatLayouts  # noqa: E402
import CardImages  # noqa: E402
import MatchLayouts  # noqa: E402
import RightClickLayout  # noqa: E402
import StartMenuLayouts  # noqa: E402
import OptionLayouts  # noqa: E402
import EndStatsLayouts  # noqa: E402
import PlayersGroupLayouts  # noqa: E402
import RoomLayouts  # noqa: E402
import SocialLayouts  # noqa: E402
import HomeLayouts  # noqa: E402
import JoinLayouts  # noqa: E402
import HeroLayouts  # noqa: E402
import EventAlertImages  # noqa: E402
import MiniMapLayouts  # noqa: E402
import InventoryImages  # noqa: E402
import CompetenceImages  # noqa: E402
import Pictograms  # noqa: E402

SET = GuiXml.SET
pretty = GuiXml.pretty

# The modules that write the screens' and boxes' own files: each one's
# files() gives {path under the GUI folder: text}.
MODULES = [ConsoleLayout, DialogLayouts, Fonts, Transitions, PopUpLayouts, ChatLayouts, CardImages, MatchLayouts, RightClickLayout, StartMenuLayouts, OptionLayouts, EndStatsLayouts,
           PlayersGroupLayouts]
MODULES.append(RoomLayouts)
MODULES.append(SocialLayouts)
MODULES.append(HomeLayouts)
MODULES.append(JoinLayouts)
MODULES.append(HeroLayouts)
MODULES.append(EventAlertImages)
MODULES.append(MiniMapLayouts)
MODULES.append(InventoryImages)
MODULES.append(CompetenceImages)


ATLAS = 256

# The palette of the one look (Data/Gui): dark warm stone and wood, thin gold
# borders, parchment text, an amber accent; blue and red are for teams only.
GOLD = (200, 160, 80, 255)
GOLD_LIGHT = (240, 210, 140, 255)
GOLD_DARK = (110, 80, 30, 255)
STONE = (38, 32, 28, 255)

# The dial boxes' frame: a nine-slice image whose corners are CORNER pixels.
DIAL = 48
CORNER = 16
SHADOW = 6

# Atlas regions: name -> (x, y, width, height).
IMAGES = {
    # Inside a larger white block, so that filtering never reaches its edges.
    "White": (2, 2, 4, 4),
    "GenericBrush": (2, 10, 4, 4),
    "MouseArrow": (16, 0, 16, 24),
    "Clock": (64, 0, 64, 64),
    "Quadrants": (0, 64, 64, 64),
    # The iris of the screen transitions.
    "Cercle": (128, 0, 128, 128),
    "SoftDialBox": (0, 128, DIAL, DIAL),
}
# The nine parts of the dial boxes' frame, inside "SoftDialBox".
NINE = [("TopLeft", 0, 0), ("Top", 1, 0), ("TopRight", 2, 0), ("Left", 0, 1), ("Centre", 1, 1),
        ("Right", 2, 1), ("BottomLeft", 0, 2), ("Bottom", 1, 2), ("BottomRight", 2, 2)]
for _part, _column, _row in NINE:
    _x0, _y0 = IMAGES["SoftDialBox"][:2]
    _sizes = [CORNER, DIAL - 2 * CORNER, CORNER]
    IMAGES["SoftDialBox" + _part] = (_x0 + sum(_sizes[:_column]), _y0 + sum(_sizes[:_row]), _sizes[_column],
                                     _sizes[_row])
# The HUD's spell slots: a free slot open to a purchase, one closed, and the
# marks of an ultimate and of an entry that cannot be bought.
SPELL_SLOT_IMAGES = ["Sort_Open", "Sort_Close", "ultime", "unvailable"]
for _index, _name in enumerate(SPELL_SLOT_IMAGES):
    IMAGES[_name] = (32 * _index, 176, 32, 32)
# A three-frame sequence of the window animator: a coin turning.
ANIME_FRAMES = 3
for _frame in range(ANIME_FRAMES):
    IMAGES["Anime_objets%d" % (_frame + 1)] = (64 + 32 * _frame, 128, 32, 32)


def disc(px, region, colour, width_ratio=1.0):
    """An anti-aliased ellipse filling the region's height and a share of its width."""
    x0, y0, w, h = region
    rx, ry = w * width_ratio / 2.0, h / 2.0
    for y in range(h):
        for x in range(w):
            dx, dy = (x + 0.5 - w / 2.0) / rx, (y + 0.5 - h / 2.0) / ry
            # Coverage from the distance to the rim, one pixel wide.
            coverage = max(0.0, min(1.0, (1.0 - (dx * dx + dy * dy) ** 0.5) * min(rx, ry) + 0.5))
            if coverage > 0.0:
                r, g, b, a = colour
                px[y0 + y][x0 + x] = (r, g, b, int(a * coverage + 0.5))


def dial_box(px):
    """A dark panel with a bevelled gold border and a soft shadow around it."""
    x0, y0, w, h = IMAGES["SoftDialBox"]
    for y in range(h):
        for x in range(w):
            edge = min(x, y, w - 1 - x, h - 1 - y)
            if edge < SHADOW:
                # The shadow fades out towards the image's edge.
                px[y0 + y][x0 + x] = (0, 0, 0, 40 * (edge + 1))
            elif edge < SHADOW + 2:
                px[y0 + y][x0 + x] = GOLD
            elif edge == SHADOW + 2:
                # Light falls from the top left.
                px[y0 + y][x0 + x] = GOLD_LIGHT if x + y < w else GOLD_DARK
            else:
                px[y0 + y][x0 + x] = STONE


def atlas_pixels():
    """RGBA rows from the top."""
    px = [[(0, 0, 0, 0)] * ATLAS for _ in range(ATLAS)]
    for y in range(0, 16):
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
    disc(px, IMAGES["Cercle"], (255, 255, 255, 255))
    dial_box(px)
    for frame in range(ANIME_FRAMES):
        disc(px, IMAGES["Anime_objets%d" % (frame + 1)], GOLD, 1.0 - 0.4 * frame)
    spell_slots(px)
    return px


def spell_slots(px):
    """Open: a gold ring round a dark well; closed: a plain dark disc; the
    ultimate's mark: a small gold medal in the top right, a star on its disc
    hung from a red ribbon; unavailable: a red cross."""
    x0, y0, w, h = IMAGES["Sort_Open"]
    disc(px, (x0, y0, w, h), GOLD)
    disc(px, (x0 + 4, y0 + 4, w - 8, h - 8), STONE)
    disc(px, IMAGES["Sort_Close"], STONE)
    x0, y0, w, h = IMAGES["ultime"]
    ribbon = (190, 40, 40, 255)
    Pictograms.paint(px, (x0 + w // 2, y0, w // 2, h // 2),
                     [(Pictograms.polygon([(0.2, 0.0), (0.42, 0.0), (0.58, 0.45), (0.36, 0.45)]), ribbon),
                      (Pictograms.polygon([(0.58, 0.0), (0.8, 0.0), (0.64, 0.45), (0.42, 0.45)]), ribbon),
                      (Pictograms.disc(0.5, 0.64, 0.34), GOLD_DARK), (Pictograms.disc(0.5, 0.64, 0.27), GOLD_LIGHT),
                      (Pictograms.star(0.5, 0.66, 0.2), GOLD_DARK)])
    x0, y0, w, h = IMAGES["unvailable"]
    for i in range(w):
        for t in range(-1, 2):
            for x, y in ((i, i + t), (w - 1 - i, i + t)):
                if 0 <= y < h:
                    px[y0 + y][x0 + x] = (220, 30, 30, 255)


tga_bytes = GuiXml.tga_bytes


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


def image_property(where=FULL, colours_property=None):
    tinted = '<ColourRectProperty name="%s" />' % colours_property if colours_property else ""
    return ('<ImageryComponent>%s<ImageProperty name="Image" />%s<VertFormat type="Stretched" />'
            '<HorzFormat type="Stretched" /></ImageryComponent>' % (where, tinted))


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


# The sounds a widget plays are properties of its look, each naming a sound
# group of the game's sound settings (Data/Config.xml, files in Data/Sounds);
# a layout may name another; empty: silent.
CLICK = "ButtonClick"
POINTER_SOUNDS = (("RollOverSound", ""), ("ClickSound", CLICK))
SOUNDS = {
    "Button": POINTER_SOUNDS,
    "SystemButton": POINTER_SOUNDS,
    "TabButton": POINTER_SOUNDS,
    "MenuItem": POINTER_SOUNDS,
    "Checkbox": POINTER_SOUNDS + (("CheckedSound", CLICK),),
    "RadioButton": POINTER_SOUNDS + (("RadioStateChangedSound", CLICK),),
    "PopUpTab": POINTER_SOUNDS + (("RadioStateChangedSound", CLICK),),
    "Combobox": POINTER_SOUNDS + (("ListSelAcceptedSound", CLICK), ("ListDisplayedSound", ""),
                                  ("ListRemovedSound", "")),
    "MarrakCheckbox": POINTER_SOUNDS + (("CheckedSound", CLICK),),
    "ListButton": POINTER_SOUNDS,
    "OpenCloseFilter": POINTER_SOUNDS,
}


def look(name, *parts):
    sounds = "".join(propdef(sound, "String", value) for sound, value in SOUNDS.get(name, ()))
    return '<WidgetLook name="%s/%s">%s%s</WidgetLook>' % (SET, name, sounds, "".join(parts))


TEXT = "FFE8D8B0"
DIM_TEXT = "FF7A7064"
FACE = "FF5A3E28"
FACE_HOVER = "FF7A5634"
FACE_PUSHED = "FF3E2A1A"
EDGE = "FFC8A050"
PANEL = "E0262220"
FIELD = "FF17120F"
SELECT = "FFD08A30"

INSET = area(left=(0, 4), top=(0, 2), right=(1, -4), bottom=(1, -2))
SCROLL_V = area(left=(1, -12))
SCROLL_H = area(top=(1, -12))
# A reward entry's name ends at this share of its width, its state (obtained
# or the progress text) at the next; its progress bar takes the rest.
REWARD_NAME_END = 0.55
REWARD_STATE_END = 0.72


BEVEL_LIGHT = "FF9A7850"
BEVEL_DARK = "FF24180E"


def bevel(light, dark):
    """A raised face's lit top and left edges and its shaded bottom and right
    ones, just inside its one-pixel frame."""
    return "".join([
        fill(light, area(left=(0, 1), top=(0, 1), right=(1, -1), bottom=(0, 2))),
        fill(light, area(left=(0, 1), top=(0, 1), right=(0, 2), bottom=(1, -1))),
        fill(dark, area(left=(0, 1), top=(1, -2), right=(1, -1), bottom=(1, -1))),
        fill(dark, area(left=(1, -2), top=(0, 1), right=(1, -1), bottom=(1, -1))),
    ])


def button_look(name):
    # A caption longer than its button goes on to a second line rather than
    # being cut at the button's edges (the French captions are the longer).
    def caption(argb):
        return text(argb, FULL, "WordWrapCentreAligned")
    return look(
        name,
        section("normal", fill(FACE), bevel(BEVEL_LIGHT, BEVEL_DARK), frame(EDGE), caption(TEXT)),
        section("hover", fill(FACE_HOVER), bevel(BEVEL_LIGHT, BEVEL_DARK), frame(EDGE), caption(TEXT)),
        # Pressed in: the light falls on the other edges.
        section("pushed", fill(FACE_PUSHED), bevel(BEVEL_DARK, BEVEL_LIGHT), frame(EDGE), caption(TEXT)),
        section("disabled", fill(FACE_PUSHED), frame(DIM_TEXT), caption(DIM_TEXT)),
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
        # The thumb follows a drag only along the bar.
        child("ScrollbarThumb", "__auto_thumb__", thumb, ("VertFree", "true") if vertical else ("HorzFree", "true")),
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


def nine_slice(prefix, where=FULL):
    """A frame of nine images: corners at their size, edges and centre stretched."""
    components = [("TopLeftCorner", "TopLeft"), ("TopRightCorner", "TopRight"), ("BottomLeftCorner", "BottomLeft"),
                  ("BottomRightCorner", "BottomRight"), ("LeftEdge", "Left"), ("RightEdge", "Right"),
                  ("TopEdge", "Top"), ("BottomEdge", "Bottom"), ("Background", "Centre")]
    return "<FrameComponent>%s%s</FrameComponent>" % (where, "".join(
        '<Image component="%s" name="%s/%s%s" />' % (component, SET, prefix, part) for component, part in components))


# Inside the dial-box frame: past its shadow, its gold border and its bevel.
FRAME_INSET = SHADOW + 3


def edit_text_colours():
    """The edit boxes' text colours: CEGUI draws their text in the colours of
    these properties, and transparent without them."""
    return "".join(propdef(name, "ColourRect", "tl:%s tr:%s bl:%s br:%s" % ((colour,) * 4)) for name, colour in (
        ("NormalTextColour", TEXT), ("SelectedTextColour", FIELD), ("ActiveSelectionColour", SELECT),
        ("InactiveSelectionColour", DIM_TEXT)))


def frame_window_look():
    parts = [section("panel", nine_slice("SoftDialBox"))]
    i = FRAME_INSET
    client_title = area(left=(0, i), top=(0, i + 24), right=(1, -i), bottom=(1, -i))
    for activity in ("Active", "Inactive", "Disabled"):
        for title in ("WithTitle", "NoTitle"):
            for edge in ("WithFrame", "NoFrame"):
                parts.append(state(activity + title + edge, "panel"))
    parts += [
        named("ClientWithTitleWithFrame", client_title), named("ClientWithTitleNoFrame", client_title),
        named("ClientNoTitleWithFrame", area(left=(0, i), top=(0, i), right=(1, -i), bottom=(1, -i))),
        named("ClientNoTitleNoFrame"),
        child("Titlebar", "__auto_titlebar__", area(left=(0, i), top=(0, i), right=(1, -i), bottom=(0, i + 22))),
        child("SystemButton", "__auto_closebutton__",
              area(left=(1, -i - 20), top=(0, i + 3), right=(1, -i - 4), bottom=(0, i + 19))),
    ]
    return look("FrameWindow", *parts)


TAB_CAPTION = area(left=(0, 6), right=(1, -20))


def progress_look(name, colour):
    """A thin bar on a dark track whose fill colour is "FriendlyColor"."""
    return look(name, propdef("FriendlyColor", "Colour", colour), section("bar", fill("C0100C0A"), frame("FF000000")),
                section("progress", fill_property("FriendlyColor", area(left=(0, 1), top=(0, 1), right=(1, -1),
                                                                          bottom=(1, -1)))),
                state("Enabled", "bar"), state("Disabled", "bar"), state("EnabledProgress", "progress"),
                state("DisabledProgress", "progress"), named("ProgressArea"))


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
        # The pop-ups' tabs: radio buttons drawn as tabs, the selected one lit,
        # the caption from its start (a long name is cut at its end) clear of
        # the close cross.
        look("PopUpTab", section("tab", fill(FACE), frame(EDGE), text(TEXT, TAB_CAPTION, "LeftAligned")),
             section("lit", fill(FACE_HOVER), frame(EDGE), text(TEXT, TAB_CAPTION, "LeftAligned")),
             state("Normal", "tab"), state("Hover", "lit"), state("Pushed", "lit"), state("Disabled", "tab"),
             state("SelectedNormal", "lit"), state("SelectedHover", "lit"), state("SelectedPushed", "lit"),
             state("SelectedDisabled", "lit")),
        look("Static", static_states()),
        # The boxes' frame: the nine-slice "SoftDialBox" over the whole window.
        look("SoftDialBox", section("frame", nine_slice("SoftDialBox")), state("Enabled", "frame"),
             state("Disabled", "frame")),
        look("StaticText", static_states(), prop("TextColours", "tl:%s tr:%s bl:%s br:%s" % ((TEXT,) * 4)),
             list_areas("WithFrameTextRenderArea"), list_areas("NoFrameTextRenderArea"), scrollbars()),
        # A reward entry, one line of the whole entry's height: its name,
        # then "obtained" or the progress text, then the progress bar.
        look("RecompenseItem", section("item", fill(FACE), frame(EDGE)), state("Enabled", "item"),
             state("Disabled", "item"),
             child("StaticText", "__auto_RecName__", area(left=(0, 4), right=(REWARD_NAME_END, -2)),
                   ("FrameEnabled", "false"), ("BackgroundEnabled", "false"), ("HorzFormatting", "LeftAligned")),
             child("StaticText", "__auto_RecFull__", area(left=(REWARD_NAME_END, 2), right=(REWARD_STATE_END, -2)),
                   ("FrameEnabled", "false"), ("BackgroundEnabled", "false"), ("HorzFormatting", "CentreAligned")),
             child("RecompenseProgress", "__auto_RecProgress__", area(left=(REWARD_STATE_END, 2), top=(0, 3),
                                                                        right=(1, -4), bottom=(1, -3)))),
        # A reward of the hero pop-up's grid, a cell high enough for two
        # lines: its name over "obtained" or its progress.
        look("RecompenseCell", section("item", fill(FACE), frame(EDGE)), state("Enabled", "item"),
             state("Disabled", "item"),
             child("StaticText", "__auto_RecName__", area(left=(0, 4), right=(1, -4), bottom=(0.5, 0)),
                   ("FrameEnabled", "false"), ("BackgroundEnabled", "false"), ("HorzFormatting", "CentreAligned")),
             child("StaticText", "__auto_RecFull__", area(left=(0, 4), right=(1, -4), top=(0.5, 0)),
                   ("FrameEnabled", "false"), ("BackgroundEnabled", "false"), ("HorzFormatting", "CentreAligned")),
             child("RecompenseProgress", "__auto_RecProgress__", area(left=(0, 6), right=(1, -6), top=(0.6, 0),
                                                                        bottom=(0.9, 0)))),
        # A count in a small white disc (the inventory tool tip's slots).
        # A cell of a long list: its centred text without the scroll bars of a StaticText.
        look("ListCell", section("text", text(TEXT)), state("Enabled", "text"), state("Disabled", "text")),
        # A cell of a relationship row, of which a list holds a thousand: its
        # left-aligned text in the colours of its "TextColours", without the
        # scroll bars of a StaticText (32 windows of the row's 40).
        look("RowText", propdef("TextColours", "ColourRect", "tl:%s tr:%s bl:%s br:%s" % ((TEXT,) * 4)),
             section("text", '<TextComponent>%s<ColourRectProperty name="TextColours" />'
                             '<VertFormat type="CentreAligned" /><HorzFormat type="LeftAligned" /></TextComponent>' % FULL),
             state("Enabled", "text"), state("Disabled", "text")),
        look("WhiteCircle", section("disc", '<ImageryComponent>%s<Image name="%s/Clock" /><VertFormat type="Stretched" />'
                                            '<HorzFormat type="Stretched" /></ImageryComponent>' % (FULL, SET),
                                    text("FF101010")),
             state("Enabled", "disc"), state("Disabled", "disc")),
        # The item card's background: a plain dark panel with a gold edge.
        look("DynamiqList", section("panel", fill(PANEL), frame(EDGE)), state("Enabled", "panel"),
             state("Disabled", "panel")),
        # Without its frame an image fills the window: small pictograms keep their size.
        # "ImageColours" tints the picture (the HUD greys its buttons with it).
        look("StaticImage", propdef("ImageColours", "ColourRect", "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF"),
             static_states(),
             section("image", image_property(INSET, "ImageColours")),
             section("bare", image_property(FULL, "ImageColours")), state("WithFrameImage", "image"), state("NoFrameImage", "bare")),
        look("Editbox", edit_text_colours(), section("field", fill(FIELD), frame(EDGE)),
             section("selection", fill(SELECT)),
             section("Caret", fill(TEXT, area(right=(0, 1)))),
             state("Enabled", "field"), state("ReadOnly", "field"), state("Disabled", "field"),
             state("ActiveSelection", "selection"), state("InactiveSelection", "selection"), text_area),
        look("MultiLineEditbox", edit_text_colours(), section("field", fill(FIELD), frame(EDGE)),
             section("selection", fill(SELECT)),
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
        # The HUD's bars: life bars over the characters, the spell-casting bars.
        progress_look("BarLife", "FF579700"),
        progress_look("IncantationProgress", "FFE0B040"),
        progress_look("ConcentrationProgress", "FF60A0E0"),
        # A reward's progress: the thin bar keeps its fill visible in a small entry.
        progress_look("RecompenseProgress", SELECT),
        look("TabButton", section("tab", fill(FACE), frame(EDGE), text(TEXT)),
             section("selected", fill(FACE_HOVER), frame(EDGE), text(TEXT)),
             state("Normal", "tab"), state("Hover", "tab"), state("Selected", "selected"), state("Disabled", "tab"),
             # CEGUI draws a selected tab button by these; without them, as a normal one.
             state("TopSelected", "selected"), state("BottomSelected", "selected")),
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
        # The pop-up list's drop-down: a dark field in the gold edge.
        look("FilterListBox", section("field", fill(FIELD), frame(EDGE)), state("Enabled", "field"),
             state("Disabled", "field")),
    ] + option_looks()
    # Looks of the modules' own widgets, written with these helpers.
    out += [part for module in MODULES for part in getattr(module, "looks", lambda g: [])(sys.modules[__name__])]
    return '<?xml version="1.0" ?>\n<Falagard version="7">\n' + "\n".join(out) + "\n</Falagard>\n"


ROW_TINT = "30C04020"
FILTER_BOX = "C0080605"


def option_looks():
    """The options screen's rows and controls. A row's content is as wide as
    its "ContentWidth" (the screen sets the list's width) and as high as the
    row itself."""
    row_size = ('<NamedArea name="ContentSize"><Area>%s%s<Dim type="Width"><PropertyDim name="ContentWidth" '
                'type="Width" /></Dim>%s</Area></NamedArea>'
                % (dim("LeftEdge", 0), dim("TopEdge", 0), dim("Height", 1, ref="Height")))

    def row(name, tinted):
        sections = [section("tint", fill(ROW_TINT))] if tinted else []
        states = [state(s, "tint") if tinted else state(s)
                  for s in ("Enabled", "Disabled", "SelectedEnabled", "SelectedDisabled")]
        return look(name, propdef("ContentWidth", "float", "100"), *sections, *states, row_size)

    return [
        row("SmallListboxItem", False),
        row("SmallListboxItemRed10", True),
        # A box as large as the window, filled when ticked.
        look("MarrakCheckbox", section("off", fill(FIELD), frame(EDGE)),
             section("on", fill(FIELD), frame(EDGE), fill(SELECT, area(left=(0, 2), top=(0, 2), right=(1, -2),
                                                                        bottom=(1, -2)))),
             *[state(name, "off") for name in ("Normal", "Hover", "Pushed", "Disabled")],
             *[state(name, "on") for name in ("SelectedNormal", "SelectedHover", "SelectedPushed",
                                              "SelectedDisabled")]),
        scrollbar_look("MarrakHorizontalScrollbar", False),
        look("BlackFilterBox", section("box", fill(FILTER_BOX), frame(EDGE)), state("Enabled", "box"),
             state("Disabled", "box")),
        look("OpenCloseFilter", section("arrow", fill(GOLD_TEXT, area(left=(0.3, 0), right=(0.7, 0), top=(0.4, 0),
                                                                      bottom=(0.6, 0)))),
             state("Normal", "arrow"), state("Hover", "arrow"), state("Pushed", "arrow"),
             state("PushedOff", "arrow"), state("Disabled", "arrow")),
        # A row's button: nothing until hovered, then a light band.
        look("ListButton", section("hover", fill("40F0D28C")), state("Normal"), state("Hover", "hover"),
             state("Pushed", "hover"), state("PushedOff"), state("Disabled")),
        # The players group's icons: a red square that expels or declines, a green one that accepts.
        *[look(name, section("face", fill(colour, area(left=(0.15, 0), right=(0.85, 0), top=(0.15, 0),
                                                            bottom=(0.85, 0)))),
               section("hover", fill("FFFFFFFF", area(left=(0.1, 0), right=(0.9, 0), top=(0.1, 0), bottom=(0.9, 0))),
                       fill(colour, area(left=(0.2, 0), right=(0.8, 0), top=(0.2, 0), bottom=(0.8, 0)))),
               state("Normal", "face"), state("Hover", "hover"), state("Pushed", "hover"), state("PushedOff", "face"),
               state("Disabled"))
          for name, colour in (("CrossDeleteButton", "FFD23C32"), ("OpenSlot", "FF46B43C"))],
    ]


GOLD_TEXT = EDGE


# Window type -> (CEGUI type, or the kit's where it mends one, renderer, look).
MAPPINGS = [
    ("Panel", "DefaultWindow", "Default", "Panel"),
    ("Button", "CEGUI/PushButton", "Button", "Button"),
    ("SystemButton", "CEGUI/PushButton", "SystemButton", "SystemButton"),
    ("ScrollbarThumb", "CEGUI/Thumb", "Button", "ScrollbarThumb"),
    ("SliderThumb", "CEGUI/Thumb", "Button", "SliderThumb"),
    ("Checkbox", "CEGUI/ToggleButton", "ToggleButton", "Checkbox"),
    ("RadioButton", "CEGUI/RadioButton", "ToggleButton", "RadioButton"),
    ("PopUpTab", "CEGUI/RadioButton", "ToggleButton", "PopUpTab"),
    ("Static", "DefaultWindow", "Static", "Static"),
    ("SoftDialBox", "DefaultWindow", "Default", "SoftDialBox"),
    ("StaticText", "DefaultWindow", "StaticText", "StaticText"),
    ("StaticImage", "DefaultWindow", "StaticImage", "StaticImage"),
    ("RecompenseItem", "DefaultWindow", "Default", "RecompenseItem"),
    ("RecompenseCell", "DefaultWindow", "Default", "RecompenseCell"),
    ("WhiteCircle", "DefaultWindow", "Default", "WhiteCircle"),
    ("ListCell", "DefaultWindow", "Default", "ListCell"),
    ("RowText", "DefaultWindow", "Default", "RowText"),
    ("DynamiqList", "DefaultWindow", "Default", "DynamiqList"),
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
    ("BarLife", "CEGUI/ProgressBar", "ProgressBar", "BarLife"),
    ("IncantationProgress", "CEGUI/ProgressBar", "ProgressBar", "IncantationProgress"),
    ("ConcentrationProgress", "CEGUI/ProgressBar", "ProgressBar", "ConcentrationProgress"),
    ("RecompenseProgress", "CEGUI/ProgressBar", "ProgressBar", "RecompenseProgress"),
    ("FilterListBox", "DefaultWindow", "Default", "FilterListBox"),
    ("SmallListboxItem", "CEGUI/ItemEntry", "ItemEntry", "SmallListboxItem"),
    ("SmallListboxItemRed10", "CEGUI/ItemEntry", "ItemEntry", "SmallListboxItemRed10"),
    ("MarrakCheckbox", "CEGUI/ToggleButton", "ToggleButton", "MarrakCheckbox"),
    ("MarrakHorizontalScrollbar", "CEGUI/Scrollbar", "Scrollbar", "MarrakHorizontalScrollbar"),
    ("BlackFilterBox", "DefaultWindow", "Default", "BlackFilterBox"),
    ("OpenCloseFilter", "CEGUI/PushButton", "Button", "OpenCloseFilter"),
    ("ListButton", "CEGUI/PushButton", "Button", "ListButton"),
    ("CrossDeleteButton", "CEGUI/PushButton", "Button", "CrossDeleteButton"),
    ("OpenSlot", "CEGUI/PushButton", "Button", "OpenSlot"),
    # The manual's lists, rows, bands and text boxes, in the options' looks.
    ("ManuelItemListbox", "Sdk/ItemListbox", "ItemListbox", "ItemListbox"),
    ("LearnToPlayListboxItem", "CEGUI/ItemEntry", "ItemEntry", "SmallListboxItem"),
    ("LearnToPlayChapterListboxItem", "CEGUI/ItemEntry", "ItemEntry", "SmallListboxItem"),
    ("SmallBlueBando", "DefaultWindow", "Default", "BlackFilterBox"),
    ("MultiLineFuckingbox", "DefaultWindow", "StaticText", "StaticText"),
    # The news list's body texts and picture frames.
    ("MarrakMultiLineEditbox", "CEGUI/MultiLineEditbox", "MultiLineEditbox", "MultiLineEditbox"),
    ("BlackBoxImage", "DefaultWindow", "Default", "BlackFilterBox"),
]


def scheme():
    lines = ['<?xml version="1.0" ?>', '<GUIScheme version="5" name="%s">' % SET,
             '    <Imageset filename="Imagesets/%s.imageset" />' % SET,
             '    <LookNFeel filename="Looknfeel/%s.looknfeel" />' % SET]
    # Each image set once, whichever modules paint into it.
    listed = []
    for module in MODULES:
        for name in getattr(module, "IMAGESETS", ()):
            if name not in listed:
                listed.append(name)
    lines[3:3] = ['    <Imageset filename="Imagesets/%s.imageset" />' % name for name in listed]
    for window, target, renderer, look_name in MAPPINGS + [row for m in MODULES for row in getattr(m, "MAPPINGS", [])]:
        lines.append('    <FalagardMapping windowType="%s/%s" targetType="%s" renderer="Thalk/%s" lookNFeel="%s/%s" />'
                     % (SET, window, target, renderer, SET, look_name))
    lines.append('</GUIScheme>')
    return "\n".join(lines) + "\n"


def font(name, size):
    return ('<?xml version="1.0" ?>\n<Font version="3" name="%s-%d" filename="%s.ttf" type="FreeType" size="%d" '
            'nativeHorzRes="1024" nativeVertRes="768" autoScaled="disabled" antiAlias="true" />\n'
            % (name, size, name, size))


def files():
    """Every file, by its path under the GUI folder: text, or bytes."""
    out = {
        os.path.join("Imagesets", SET + ".tga"): tga_bytes(atlas_pixels()),
        os.path.join("Imagesets", SET + ".imageset"): pretty(imageset()),
        os.path.join("Looknfeel", SET + ".looknfeel"): pretty(looks()),
        os.path.join("Schemes", SET + ".scheme"): pretty(scheme()),
        os.path.join("Fonts", "DejaVuSans-10.font"): pretty(font("DejaVuSans", 10)),
        os.path.join("Fonts", "DejaVuSans-Bold-12.font"): pretty(font("DejaVuSans-Bold", 12)),
    }
    for module in MODULES:
        files = module.files()
        for stem in [p[:-len(".imageset")] for p in files if p.endswith(".imageset")]:
            if stem + ".imageset" in out and stem + ".tga" in out and stem + ".tga" in files:
                stack_image_set(out, stem, files.pop(stem + ".imageset"), files.pop(stem + ".tga"))
        out.update(files)
    return out


IMAGE_LINE = re.compile(r'(<Image name="[^"]*" xPos="\d+" yPos=")(\d+)(")')


def tga_pixels(data):
    """The rows of (r, g, b, a) pixels, top row first, of a TGA that tga_bytes wrote."""
    width, height = struct.unpack_from("<HH", data, 12)
    rows = []
    for y in range(height):
        base = 18 + y * width * 4
        rows.append([(data[base + 4 * x + 2], data[base + 4 * x + 1], data[base + 4 * x], data[base + 4 * x + 3])
                     for x in range(width)])
    return rows[::-1]


def stack_image_set(out, stem, imageset, picture):
    """An image set that several modules paint (the HUD's and the cards' "Marrak"): the later module's
    picture goes below the earlier one's in one atlas, and its images move down with it."""
    upper = tga_pixels(out[stem + ".tga"])
    lower = tga_pixels(picture)
    width = max(len(upper[0]), len(lower[0]))
    rows = [row + [(0, 0, 0, 0)] * (width - len(row)) for row in upper + lower]
    out[stem + ".tga"] = tga_bytes(rows)
    shift = len(upper)
    moved = [IMAGE_LINE.sub(lambda m: m.group(1) + str(int(m.group(2)) + shift) + m.group(3), line)
             for line in imageset.splitlines() if "<Image " in line]
    head, _, tail = out[stem + ".imageset"].rpartition("</Imageset>")
    out[stem + ".imageset"] = head + "\n".join(moved) + "\n</Imageset>" + tail


def main(argv):
    return GeneratedFiles.run(argv, __doc__, "Tools/GuiData", files)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
