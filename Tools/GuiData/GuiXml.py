"""What every module of the GUI data generator shares: the look's name, the
one-element-per-line XML writer and CEGUI 0.8 layouts (format 4)."""
from GeneratedFiles import tga_bytes  # noqa: F401 (the GUI data's images)
import xml.etree.ElementTree as ElementTree

# The scheme, looks and imageset of the whole game: window types are
# SET + "/" + widget ("ThalkLook/Button"), images SET + "/" + image.
SET = "ThalkLook"


def pretty(text):
    """The XML document one element per line, each child indented by four
    spaces under its parent, attributes in the order written."""
    return pretty_element(ElementTree.fromstring(text))


def pretty_element(root):
    ElementTree.indent(root, space="    ")
    return '<?xml version="1.0" ?>\n' + ElementTree.tostring(root, encoding="unicode") + "\n"


def window(widget, name, properties=(), children=()):
    """A layout window of the look's widget (or of a CEGUI type with a '/'),
    its properties as (name, value) pairs in order, then its children."""
    element = ElementTree.Element("Window", type=widget if "/" in widget else SET + "/" + widget, name=name)
    for key, value in properties:
        ElementTree.SubElement(element, "Property", name=key, value=value)
    element.extend(children)
    return element


def layout(root):
    """The text of a layout file holding the root window."""
    document = ElementTree.Element("GUILayout", version="4")
    document.append(root)
    return pretty_element(document)


