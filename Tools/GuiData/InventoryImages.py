"""The home inventory's pictures: the empty rack slot ("TEXTURE_GUI"
HSlotIcon), the colour pick marker ("Boutons" ColorPick), and the item image
sets the rack, mission and custo slots name ("Consommables", "Grigris",
"Weapon", "Custo", "CustoSpe", "Hero"), one picture for each item the
scripted game center serves (Tests/Support/GameCenter/ScriptedInventory.cpp,
and the costumes, special pieces and weapons of its hero screens) and for
the elixirs and charms of the match's inventory, the costumes drawn by
CostumeImages.py, the weapons and pieces by EquipmentImages.py; the
palette's colour buttons' mapping. Written by MakeGuiData.py through
files()."""
import os

import CostumeImages
import EquipmentImages
import GuiXml
import Pictograms as P
from StartMenuLayouts import gui_atlas, imageset

ICON = 32
# Image set -> [(image, colour)]: images are the item names lower-cased, as
# the inventory answers build them.
def hue(index, count, light=0):
    """Colours round the wheel, one per picture of a set."""
    sector = index * 6.0 / max(1, count)
    step, rest = int(sector) % 6, sector - int(sector)
    r, g, b = [(1, rest, 0), (1 - rest, 1, 0), (0, 1, rest), (0, 1 - rest, 1), (rest, 0, 1), (1, 0, 1 - rest)][step]
    return (int(50 + light + 170 * r), int(50 + light + 170 * g), int(50 + light + 170 * b), 255)


# Blue, magenta, cyan and orange: none of them a class's or the texts' colour.
COSTUMES = [(90, 90, 200, 255), (200, 90, 200, 255), (90, 200, 200, 255), (200, 130, 60, 255)]


# The guards and grips of the blades, the bands of the heavy weapons.
WEAPON_COLOURS = [(200, 60, 60, 255), (210, 170, 60, 255), (160, 70, 200, 255), (60, 170, 200, 255)]


def numbered(stem, count):
    return [("%s_wizard_%02d" % (stem, n), hue(n, count)) for n in range(1, count + 1)]


ITEMS = {
    "Consommables": [("potionvie", (200, 40, 40, 255)), ("potionmana", (40, 80, 210, 255)),
                     ("elixirvie", (230, 120, 130, 255)), ("piegedegats", (175, 170, 160, 255)),
                     # The elixirs a hero takes into the match, lighter than the potions.
                     ("elixirmana", (120, 150, 240, 255)), ("elixirdegats", (235, 160, 60, 255))],
    "Grigris": [("grigris_wizard_charm%d" % n, (90 + 40 * n, 200 - 30 * n, 60, 255)) for n in range(4)] +
               # The luck charm each class's hero carries into a directly launched match: a sea green.
               [("grigris_%s_luck" % hero, (60, 190, 150, 255)) for hero in ("wizard", "thief", "executioner")],
    # The Wizard's numbered staffs ("01" to "03" those of the hero screens'
    # catalogue), every class's weapon of the game's own catalogue (the staff,
    # the dagger, the axe) and the other classes' weapons "01" to "03".
    "Weapon": numbered("weapon", 20) + [("weapon_wizard_staff", P.WOOD)] +
              [("weapon_%s_%s" % (hero, number), colour) for hero, own in (("thief", "dagger"), ("executioner", "axe"))
               for number, colour in zip([own, "01", "02", "03"], WEAPON_COLOURS)],
    # The hero-screens mode's costumes "0" to "3" of each class, one colour a costume.
    "Custo": numbered("body", 24) + [("body_%s_%d" % (hero, n), colour) for hero in ("wizard", "thief", "executioner")
                                     for n, colour in enumerate(COSTUMES)] +
             # The other classes' second costume of their own customisation data, the Wizard's
             # being his first numbered one.
             [("body_thief_01", (70, 60, 150, 255)), ("body_executioner_01", (150, 165, 195, 255))],
    # The hero screens' special pieces "0" (no ornament) and "1" of each class.
    "CustoSpe": numbered("custospe", 7) + [("custospe_%s_%d" % (hero, n), colour)
                                           for hero, colour in (("wizard", (90, 90, 200, 255)),
                                                                ("thief", (80, 70, 130, 255)),
                                                                ("executioner", (160, 100, 55, 255)))
                                           for n in (0, 1)],
    "Hero": [("hero_wizard_merlin", (200, 180, 90, 255))],
}
# Shared with other modules' pictures: stacked into their atlases.
SHARED = {
    "TEXTURE_GUI": [("HSlotIcon", (0, 0, 0, 0))],
    "Boutons": [("ColorPick", (255, 255, 255, 255)), ("Color", (255, 255, 255, 255))],
}
EDGE = (110, 80, 30, 255)

IMAGESETS = list(ITEMS) + list(SHARED)

# The palette's colour slots: a button that lights when hovered.
MAPPINGS = [("SlotColorRoxxButton", "CEGUI/PushButton", "Button", "ListButton")]


def icons(entries, framed):
    """A row of square pictures; a framed one has a gold edge round its colour
    (the empty rack slot is only the edge)."""
    images = {}
    for n, (name, colour) in enumerate(entries):
        x = n * ICON
        if framed:
            images[name + "#edge"] = (x, 0, ICON, ICON, EDGE)
            images[name] = (x + 3, 3, ICON - 6, ICON - 6, colour)
        else:
            images[name] = (x, 0, ICON, ICON, colour)
    px = gui_atlas({k: v for k, v in images.items() if v[4][3] != 0 or k.endswith("#edge")},
                   (ICON * len(entries), ICON))
    return px, [(name, (n * ICON, 0, ICON, ICON)) for n, (name, _) in enumerate(entries)]


def flask(u, v):
    """A round potion bottle with its neck."""
    return P.disc(0.5, 0.62, 0.3)(u, v) or (abs(u - 0.5) < 0.1 and 0.14 < v < 0.4)


def vial(u, v):
    """A tall elixir vial with its neck."""
    return P.ellipse(0.5, 0.6, 0.2, 0.32)(u, v) or (abs(u - 0.5) < 0.08 and 0.1 < v < 0.35)


def jaws(u, v):
    """A trap's open jaws: two rows of teeth round a plate."""
    teeth = any(P.polygon([(cx - 0.08, row), (cx + 0.08, row), (cx, row + tip)])(u, v)
                for row, tip, columns in ((0.62, -0.17, (0.22, 0.5, 0.78)), (0.38, 0.17, (0.36, 0.64)))
                for cx in columns)
    return teeth or (0.62 <= v < 0.74 and 0.12 < u < 0.88) or (0.26 < v <= 0.38 and 0.12 < u < 0.88)


CORK = (150, 105, 60, 255)
# The potions are round bottles, the elixirs tall vials with a spark of what
# they raise, the trap its jaws, each in its colour over a dark ground.
CONSUMABLES = {
    "potionvie": [(flask, None), (P.segment(0.5, 0.1, 0.5, 0.18, 0.12), CORK), (P.plus(0.5, 0.64, 0.14, 0.07), P.PARCHMENT)],
    "potionmana": [(flask, None), (P.segment(0.5, 0.1, 0.5, 0.18, 0.12), CORK), (P.drop(0.5, 0.64, 0.13), P.PARCHMENT)],
    "elixirvie": [(vial, None), (P.segment(0.5, 0.06, 0.5, 0.13, 0.1), CORK), (P.heart(0.5, 0.62, 0.13), P.PARCHMENT)],
    "elixirmana": [(vial, None), (P.segment(0.5, 0.06, 0.5, 0.13, 0.1), CORK), (P.star(0.5, 0.62, 0.15), P.PARCHMENT)],
    "elixirdegats": [(vial, None), (P.segment(0.5, 0.06, 0.5, 0.13, 0.1), CORK),
                     *P.sword(0.38, 0.8, 0.62, 0.4, 0.5)],
    "piegedegats": [(jaws, None)],
}


def consumables(px, entries):
    for n, (name, colour) in enumerate(entries):
        layers = [(shape, colour if ink is None else ink) for shape, ink in CONSUMABLES[name]]
        P.paint(px, (n * ICON + 3, 3, ICON - 6, ICON - 6), [(lambda u, v: True, P.DARK)] + layers)


def any_of(*shapes):
    return lambda u, v: any(shape(u, v) for shape in shapes)


# Each charm's sign, drawn in thin dark lines over its colour, which stays
# the most of the picture: a four-leaf clover, a horseshoe, a star and a
# crescent for the wizard's charms; for each class's luck charm the sign of
# its hero, a rune, a coin and a key.
CHARMS = {
    "grigris_wizard_charm0": any_of(*[P.ring(0.5 + dx, 0.42 + dy, 0.1, 0.06) for dx, dy in
                                      ((-0.11, 0), (0.11, 0), (0, -0.11), (0, 0.11))],
                                    P.segment(0.5, 0.55, 0.6, 0.82, 0.06)),
    "grigris_wizard_charm1": P.minus(P.ring(0.5, 0.5, 0.24, 0.09), lambda u, v: v < 0.42 and abs(u - 0.5) < 0.12),
    "grigris_wizard_charm2": P.minus(P.star(0.5, 0.52, 0.3), P.star(0.5, 0.52, 0.2)),
    "grigris_wizard_charm3": P.minus(P.disc(0.5, 0.5, 0.26), P.disc(0.6, 0.42, 0.24)),
    "grigris_wizard_luck": any_of(P.segment(0.5, 0.2, 0.5, 0.8, 0.07), P.segment(0.5, 0.45, 0.28, 0.24, 0.07),
                                  P.segment(0.5, 0.45, 0.72, 0.24, 0.07)),
    "grigris_thief_luck": any_of(P.ring(0.5, 0.5, 0.25, 0.07), P.segment(0.5, 0.33, 0.5, 0.67, 0.07)),
    "grigris_executioner_luck": any_of(P.ring(0.5, 0.3, 0.12, 0.07), P.segment(0.5, 0.42, 0.5, 0.82, 0.07),
                                       P.segment(0.5, 0.7, 0.64, 0.7, 0.07), P.segment(0.5, 0.8, 0.6, 0.8, 0.07)),
}


def charms(px, entries):
    for n, (name, _colour) in enumerate(entries):
        P.paint(px, (n * ICON + 3, 3, ICON - 6, ICON - 6), [(CHARMS[name], P.DARK)])


def files():
    out = {}
    for name, entries in list(ITEMS.items()) + list(SHARED.items()):
        px, regions = icons(entries, name != "Boutons")
        if name == "Consommables":
            consumables(px, entries)
        elif name == "Grigris":
            charms(px, entries)
        elif name == "Custo":
            CostumeImages.paint(px, entries, ICON)
        elif name in ("Weapon", "CustoSpe"):
            EquipmentImages.paint(px, entries, ICON)
        out[os.path.join("Imagesets", name + ".tga")] = GuiXml.tga_bytes(px)
        out[os.path.join("Imagesets", name + ".imageset")] = imageset(name, regions)
    return out
