#!/usr/bin/env python3
"""Writes the game manual of the learn-to-play screen: "PageList.xml" (pages,
chapters, sub-chapters and paragraphs, all texts localisation keys) and its
two pictures, under Data/Manuel:
    Tools/ManualData/MakeManual.py Data/Manuel           writes them
    Tools/ManualData/MakeManual.py --check Data/Manuel   fails when they differ"""
import os
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import GeneratedFiles  # noqa: E402

# (name, file, width, height, colour): a framed gold-on-stone picture each.
PICTURES = [("MapPicture", "Map.tga", 96, 64, (70, 110, 60, 255)),
            ("HeroPicture", "Hero.tga", 64, 64, (120, 70, 50, 255))]


def picture(width, height, colour):
    edge = (200, 160, 80, 255)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            border = x < 2 or y < 2 or x >= width - 2 or y >= height - 2
            diagonal = abs(x * height - y * width) < width * 2
            row.append(edge if border or diagonal else colour)
        rows.append(row)
    return GeneratedFiles.tga_bytes(rows)


def node(parent, name, text=None):
    element = ElementTree.SubElement(parent, name)
    if text is not None:
        element.text = text
    return element


def image(parent, name, align=None):
    for picture_name, file_name, width, height, _colour in PICTURES:
        if picture_name == name:
            img = node(parent, "Img")
            node(img, "Name", name)
            node(img, "Path", "Manuel/" + file_name)
            size = node(img, "Size")
            node(size, "Width", str(width))
            node(size, "Height", str(height))
            if align:
                node(img, "Align", align)
            return img
    raise KeyError(name)


def page_list():
    root = ElementTree.Element("PageList")
    # Page 0: one chapter with a text and a centred picture, a sub-chapter
    # with a text; a second chapter with a right picture and a sub-chapter.
    page = node(root, "Page")
    node(page, "PageTitle", "MANUAL_PAGE_BASICS")
    chapters = node(page, "ChapterList")
    chapter = node(chapters, "Chapter")
    node(chapter, "ChapterTitle", "MANUAL_CHAPTER_MOVING")
    node(node(chapter, "Parag"), "Text", "MANUAL_TEXT_MOVING")
    image(node(chapter, "Parag"), "MapPicture", "Center")
    sub = node(chapter, "SubChapter")
    node(sub, "SubChapterTitle", "MANUAL_SUB_KEYS")
    node(node(sub, "Parag"), "Text", "MANUAL_TEXT_KEYS")
    chapter = node(chapters, "Chapter")
    node(chapter, "ChapterTitle", "MANUAL_CHAPTER_HEROES")
    node(node(chapter, "Parag"), "Text", "MANUAL_TEXT_HEROES")
    image(node(chapter, "Parag"), "HeroPicture", "Right")
    sub = node(chapter, "SubChapter")
    node(sub, "SubChapterTitle", "MANUAL_SUB_CLASSES")
    node(node(sub, "Parag"), "Text", "MANUAL_TEXT_CLASSES")
    # Page 1: one chapter of text.
    page = node(root, "Page")
    node(page, "PageTitle", "MANUAL_PAGE_TREASURE")
    chapter = node(node(page, "ChapterList"), "Chapter")
    node(chapter, "ChapterTitle", "MANUAL_CHAPTER_CHEST")
    node(node(chapter, "Parag"), "Text", "MANUAL_TEXT_CHEST")
    return pretty(root)


def pretty(root):
    ElementTree.indent(root, space="    ")
    return '<?xml version="1.0" ?>\n' + ElementTree.tostring(root, encoding="unicode") + "\n"


def files():
    out = {"PageList.xml": page_list()}
    for _name, file_name, width, height, colour in PICTURES:
        out[file_name] = picture(width, height, colour)
    return out


def main(argv):
    return GeneratedFiles.run(argv, __doc__, "Tools/ManualData", files)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
