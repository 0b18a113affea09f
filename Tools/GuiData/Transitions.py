"""The circle transition of the start menus: its layout, and the images and
look its windows draw with (a black ring whose inside is clear, and black).
Called by MakeGuiData.py."""

import os

import GuiXml

NAME = "Transition"
SIZE = 128
# Inside the black corner of the ring image, away from its edges.
BLACK = (2, 2, 4, 4)


def ring_pixels():
    """RGBA rows from the top: black outside the inscribed disc, clear inside,
    with a one-pixel soft edge."""
    r = SIZE / 2.0
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = x + 0.5 - r, y + 0.5 - r
            outside = min(max((dx * dx + dy * dy) ** 0.5 - (r - 1.0), 0.0), 1.0)
            row.append((0, 0, 0, int(round(outside * 255))))
        rows.append(row)
    return rows


def imageset():
    x, y, w, h = BLACK
    return "\n".join([
        '<?xml version="1.0" ?>',
        '<Imageset version="2" name="%s" imagefile="Imagesets/%s.tga" nativeHorzRes="1024" nativeVertRes="768"'
        ' autoScaled="false">' % (NAME, NAME),
        '    <Image name="Ring" xPos="0" yPos="0" width="%d" height="%d" />' % (SIZE, SIZE),
        '    <Image name="Black" xPos="%d" yPos="%d" width="%d" height="%d" />' % (x, y, w, h),
        '</Imageset>',
    ]) + "\n"


def looknfeel():
    dims = [("LeftEdge", "Width", 0), ("TopEdge", "Height", 0), ("Width", "Width", 1), ("Height", "Height", 1)]
    area = ['                <Area>']
    for kind, ref, scale in dims:
        area.append('                    <Dim type="%s"><UnifiedDim scale="%d" type="%s" /></Dim>' % (kind, scale, ref))
    area.append('                </Area>')
    return "\n".join([
        '<?xml version="1.0" ?>',
        '<Falagard version="7">',
        '    <!-- An image over the whole window, with no frame or inset. -->',
        '    <WidgetLook name="%s/Image">' % NAME,
        '        <PropertyDefinition name="Image" type="Image" initialValue="" redrawOnWrite="true" />',
        '        <ImagerySection name="image">',
        '            <ImageryComponent>',
    ] + area + [
        '                <ImageProperty name="Image" />',
        '                <VertFormat type="Stretched" />',
        '                <HorzFormat type="Stretched" />',
        '            </ImageryComponent>',
        '        </ImagerySection>',
        '        <StateImagery name="Enabled">',
        '            <Layer>',
        '                <Section section="image" />',
        '            </Layer>',
        '        </StateImagery>',
        '        <StateImagery name="Disabled">',
        '            <Layer>',
        '                <Section section="image" />',
        '            </Layer>',
        '        </StateImagery>',
        '    </WidgetLook>',
        '</Falagard>',
    ]) + "\n"


def scheme():
    return "\n".join([
        '<?xml version="1.0" ?>',
        '<GUIScheme version="5" name="%s">' % NAME,
        '    <Imageset filename="Imagesets/%s.imageset" />' % NAME,
        '    <LookNFeel filename="Looknfeel/%s.looknfeel" />' % NAME,
        '    <FalagardMapping windowType="%s/Image" targetType="DefaultWindow" renderer="Thalk/Default"'
        ' lookNFeel="%s/Image" />' % (NAME, NAME),
        '</GUIScheme>',
    ]) + "\n"


def window(indent, kind, name, properties, children=()):
    pad = "    " * indent
    lines = ['%s<Window type="%s" name="%s">' % (pad, kind, name)]
    lines += ['%s    <Property name="%s" value="%s" />' % (pad, key, value) for key, value in properties]
    for c in children:
        lines += c
    lines.append('%s</Window>' % pad)
    return lines


def layout():
    # The transition lays the windows out when it starts; these are where they stand before.
    def image(name, area, picture):
        return window(2, NAME + "/Image", name, [("Area", area), ("Image", "%s/%s" % (NAME, picture)),
                                                 ("MousePassThroughEnabled", "true")])
    borders = [
        image("border_left", "{{0,0},{0,0},{0,0},{1,0}}", "Black"),
        image("border_top", "{{0,0},{0,0},{1,0},{0,0}}", "Black"),
        image("border_right", "{{1,0},{0,0},{1,0},{1,0}}", "Black"),
        # The name is spelled so where the game looks it up.
        image("border_bootom", "{{0,0},{1,0},{1,0},{1,0}}", "Black"),
    ]
    root = window(1, "DefaultWindow", "Transition",
                  [("Area", "{{0,0},{0,0},{1,0},{1,0}}"), ("Visible", "false"), ("MousePassThroughEnabled", "true")],
                  [image("Cercle", "{{0,0},{0,0},{1,0},{1,0}}", "Ring")] + borders)
    return "\n".join(['<?xml version="1.0" encoding="UTF-8"?>', '<GUILayout version="4">'] + root +
                     ['</GUILayout>']) + "\n"


def files():
    return {
        os.path.join("Imagesets", NAME + ".tga"): GuiXml.tga_bytes(ring_pixels()),
        os.path.join("Imagesets", NAME + ".imageset"): imageset(),
        os.path.join("Looknfeel", NAME + ".looknfeel"): looknfeel(),
        os.path.join("Schemes", NAME + ".scheme"): scheme(),
        os.path.join("Layouts", "MainMenu", "Transition_pregame.layout"): layout(),
    }
