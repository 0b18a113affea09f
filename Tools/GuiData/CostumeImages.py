"""The costumes' pictures of the "Custo" set: each costume drawn as the
garment it is, in its colour over a dark ground, so that a player tells a
class's costume from another class's by its cut and one costume of a class
from the next by its collar, its sleeves, its hem and its trim. The Wizard
wears long robes (the novice's plain one, the starry one...), the Thief
short tunics over breeches (the leather outfit, the hooded night outfit...),
the Executioner mail, plates and iron on bare arms (the chain mail, the
plate armour...). Painted by InventoryImages.py."""

import math

import Pictograms as P

TRIM = P.GOLD
LEATHER = (92, 62, 38, 255)
IRON = (150, 156, 166, 255)


def shade(colour, factor):
    return tuple(min(255, int(c * factor)) for c in colour[:3]) + (255,)


def any_of(*shapes):
    return lambda u, v: any(shape(u, v) for shape in shapes)


def box(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


# ---- The Wizard's robes: a collar, sleeves and a hem of each kind, and a trim ----

def robe_body(hem):
    """The robe from its shoulders to its hem, flared: straight, cut in
    points, or falling in a curve lower in the middle."""
    if hem == "points":
        bottom = [(0.8, 0.84), (0.7, 0.94), (0.6, 0.84), (0.5, 0.94), (0.4, 0.84), (0.3, 0.94), (0.2, 0.84)]
    elif hem == "curved":
        bottom = [(0.5 + 0.32 * math.cos(k * math.pi / 8), 0.8 + 0.14 * math.sin(k * math.pi / 8)) for k in range(9)]
    else:
        bottom = [(0.82, 0.93), (0.18, 0.93)]
    return P.polygon([(0.33, 0.3), (0.67, 0.3)] + bottom)


def robe_sleeves(kind):
    if kind == "bell":
        return any_of(P.polygon([(0.34, 0.3), (0.4, 0.42), (0.2, 0.66), (0.06, 0.6)]),
                      P.polygon([(0.66, 0.3), (0.6, 0.42), (0.8, 0.66), (0.94, 0.6)]))
    if kind == "narrow":
        return any_of(P.segment(0.34, 0.34, 0.2, 0.64, 0.1), P.segment(0.66, 0.34, 0.8, 0.64, 0.1))
    # A mantle over the shoulders to the elbows, no sleeve showing.
    return P.polygon([(0.3, 0.28), (0.7, 0.28), (0.86, 0.52), (0.14, 0.52)])


def robe_collar(kind, colour):
    """[(shape, colour)] drawn over the body: a pointed hood behind the head,
    a standing collar, a V or a round neck cut into the robe."""
    dark = shade(colour, 0.35)
    if kind == "hood":
        return [(P.polygon([(0.34, 0.32), (0.5, 0.04), (0.66, 0.32)]), colour),
                (P.ellipse(0.5, 0.26, 0.07, 0.08), dark)]
    if kind == "standing":
        return [(P.polygon([(0.32, 0.32), (0.26, 0.12), (0.42, 0.28)]), colour),
                (P.polygon([(0.68, 0.32), (0.74, 0.12), (0.58, 0.28)]), colour),
                (box(0.42, 0.26, 0.58, 0.32), dark)]
    if kind == "v":
        return [(P.polygon([(0.4, 0.29), (0.6, 0.29), (0.5, 0.5)]), dark)]
    return [(P.ellipse(0.5, 0.3, 0.11, 0.07), dark)]


def robe_trim(kind):
    if kind == "belt":
        return [(box(0.27, 0.55, 0.73, 0.6), TRIM), (box(0.47, 0.54, 0.53, 0.61), P.PARCHMENT)]
    if kind == "buttons":
        return [(P.disc(0.5, v, 0.03), TRIM) for v in (0.42, 0.54, 0.66, 0.78)]
    if kind == "stars":
        return [(P.star(0.38, 0.7, 0.09), TRIM), (P.star(0.62, 0.56, 0.08), TRIM), (P.star(0.56, 0.82, 0.07), TRIM)]
    # A band along the hem.
    return [(lambda u, v: 0.82 <= v <= 0.88 and abs(u - 0.5) <= 0.17 + (v - 0.3) * 0.52, TRIM)]


COLLARS = ["hood", "standing", "v", "round"]
SLEEVES = ["bell", "narrow", "mantle"]
HEMS = ["straight", "points"]
# The first numbered robe ("01") is the starry robe.
TRIMS = ["stars", "belt", "buttons", "band"]


def robe(collar, sleeves, hem, trim, colour):
    garment = [(robe_sleeves(sleeves), shade(colour, 0.8)), (robe_body(hem), colour)]
    return P.outlined(garment, 0.04) + robe_collar(collar, colour) + robe_trim(trim)


def numbered_robe(index, colour):
    """The index-th of the Wizard's numbered robes: every collar and sleeve
    together once with a straight hem, then with a pointed one, each with a
    trim."""
    trim = TRIMS[(index + index // 4) % 4]
    hem = HEMS[index // 12 % 2]
    return robe(COLLARS[index % 4], SLEEVES[index % 3], hem, "belt" if hem != "straight" and trim == "band" else trim,
                colour)


# The robes "0" to "3", their hems curved: the novice's plain robe first.
NAMED_ROBES = [("round", "narrow", "belt"), ("hood", "mantle", "belt"), ("standing", "bell", "buttons"),
               ("v", "narrow", "belt")]


# ---- The Thief's tunics: short, over breeches and boots ----

def legs():
    return [(any_of(box(0.34, 0.6, 0.47, 0.84), box(0.53, 0.6, 0.66, 0.84)), LEATHER),
            (any_of(box(0.32, 0.84, 0.48, 0.94), box(0.52, 0.84, 0.68, 0.94)), shade(LEATHER, 0.6))]


def tunic(hips=0.68):
    return P.polygon([(0.32, 0.3), (0.68, 0.3), (0.75, hips), (0.25, hips)])


def thief_costume(number, colour):
    """The Thief's costume "0", "01" or "1" to "3"."""
    dark = shade(colour, 0.4)
    arms = any_of(P.segment(0.35, 0.34, 0.22, 0.6, 0.1), P.segment(0.65, 0.34, 0.78, 0.6, 0.1))
    if number == "0":
        # The leather outfit: the hood down round the neck, a belt with its pouch.
        layers = [(arms, shade(colour, 0.8)), (tunic(), colour), (P.ellipse(0.5, 0.3, 0.16, 0.07), shade(colour, 0.7))]
        return legs() + P.outlined(layers, 0.04) + [(box(0.25, 0.56, 0.75, 0.61), LEATHER),
                                                    (box(0.6, 0.58, 0.7, 0.68), LEATHER),
                                                    (P.disc(0.5, 0.585, 0.03), TRIM)]
    if number == "01":
        # The night outfit: the hood up and a short cape to the waist.
        layers = [(P.polygon([(0.3, 0.3), (0.7, 0.3), (0.84, 0.56), (0.16, 0.56)]), shade(colour, 0.7)),
                  (tunic(), colour), (P.disc(0.5, 0.22, 0.13), colour)]
        return legs() + P.outlined(layers, 0.04) + [(P.ellipse(0.5, 0.24, 0.07, 0.07), dark)]
    if number == "1":
        # A sleeveless jerkin to the thighs, laced up the front.
        layers = [(tunic(0.76), colour)]
        laces = [(P.segment(0.46, v, 0.54, v + 0.07, 0.035), LEATHER) for v in (0.34, 0.48, 0.62)] + \
                [(P.segment(0.54, v, 0.46, v + 0.07, 0.035), LEATHER) for v in (0.34, 0.48, 0.62)]
        return legs() + P.outlined(layers, 0.04) + laces
    if number == "2":
        # A long coat split to the knees, the face masked by a scarf.
        coat = P.minus(P.polygon([(0.34, 0.3), (0.66, 0.3), (0.76, 0.84), (0.24, 0.84)]),
                       P.polygon([(0.5, 0.56), (0.58, 0.86), (0.42, 0.86)]))
        layers = [(arms, shade(colour, 0.8)), (coat, colour), (box(0.4, 0.16, 0.6, 0.3), shade(colour, 0.6))]
        return legs() + P.outlined(layers, 0.04) + [(box(0.42, 0.2, 0.58, 0.23), P.PARCHMENT)]
    # A jerkin with a standing collar, studs on its shoulders and a sash.
    layers = [(arms, shade(colour, 0.8)), (tunic(), colour), (box(0.38, 0.2, 0.62, 0.31), shade(colour, 0.7))]
    studs = [(P.disc(x, 0.36, 0.03), P.STEEL) for x in (0.36, 0.42, 0.58, 0.64)]
    return legs() + P.outlined(layers, 0.04) + studs + [(P.segment(0.3, 0.38, 0.7, 0.66, 0.06), LEATHER)]


# ---- The Executioner's harnesses: broad shoulders, bare arms, iron ----

def executioner_costume(number, colour):
    """The Executioner's costume "0", "01" or "1" to "3"."""
    dark = shade(colour, 0.4)
    torso = P.polygon([(0.26, 0.28), (0.74, 0.28), (0.7, 0.7), (0.3, 0.7)])
    arms = any_of(P.segment(0.24, 0.34, 0.14, 0.66, 0.13), P.segment(0.76, 0.34, 0.86, 0.66, 0.13))
    skin = (196, 150, 120, 255)
    if number == "0":
        # Chain mail to the thighs with short sleeves, its rings in rows.
        mail = P.polygon([(0.26, 0.28), (0.74, 0.28), (0.76, 0.8), (0.24, 0.8)])
        sleeves = any_of(P.segment(0.26, 0.32, 0.19, 0.48, 0.16), P.segment(0.74, 0.32, 0.81, 0.48, 0.16))
        rings = lambda u, v: mail(u, v) and math.hypot((u * 10 + (int(v * 10) % 2) * 0.5) % 1 - 0.5,
                                                       (v * 10) % 1 - 0.5) < 0.22
        layers = [(arms, skin), (sleeves, colour), (mail, colour)]
        return P.outlined(layers, 0.04) + [(rings, dark)] + legs_short(LEATHER)
    if number == "01":
        # Plate armour in bands from the neck to the thighs, iron on the arms.
        plate = P.polygon([(0.26, 0.28), (0.74, 0.28), (0.72, 0.82), (0.28, 0.82)])
        bands = [(box(0.27, v, 0.73, v + 0.03), shade(colour, 0.45)) for v in (0.4, 0.52, 0.64)]
        layers = [(arms, IRON), (P.ellipse(0.24, 0.32, 0.12, 0.08), IRON), (P.ellipse(0.76, 0.32, 0.12, 0.08), IRON),
                  (plate, colour)]
        return P.outlined(layers, 0.04) + bands + legs_short(IRON)
    if number == "1":
        # Spiked iron pauldrons and a chain round the waist.
        spikes = any_of(*[P.polygon([(cx - 0.05, 0.26), (cx + 0.05, 0.26), (cx + dx, 0.08)])
                          for cx, dx in ((0.2, -0.06), (0.3, 0.0), (0.7, 0.0), (0.8, 0.06))])
        layers = [(arms, skin), (torso, colour), (spikes, IRON),
                  (P.ellipse(0.24, 0.32, 0.14, 0.09), IRON), (P.ellipse(0.76, 0.32, 0.14, 0.09), IRON)]
        chain = [(P.ring(0.3 + 0.08 * k, 0.66, 0.035, 0.025), IRON) for k in range(6)]
        return P.outlined(layers, 0.04) + chain + legs_short(dark)
    if number == "3":
        # A leather harness crossed over the bare chest, breeches of the colour.
        harness = any_of(P.segment(0.3, 0.3, 0.68, 0.68, 0.07), P.segment(0.7, 0.3, 0.32, 0.68, 0.07))
        layers = [(arms, skin), (torso, skin), (any_of(box(0.3, 0.66, 0.7, 0.76), box(0.32, 0.7, 0.47, 0.92),
                                                       box(0.53, 0.7, 0.68, 0.92)), colour)]
        return P.outlined(layers, 0.04) + [(harness, colour), (P.disc(0.5, 0.49, 0.05), P.STEEL)]
    # The hood with its eye holes and a cape behind the shoulders.
    cape = P.polygon([(0.24, 0.28), (0.76, 0.28), (0.9, 0.9), (0.1, 0.9)])
    hood = P.polygon([(0.38, 0.32), (0.5, 0.04), (0.62, 0.32)])
    layers = [(cape, shade(colour, 0.6)), (arms, skin), (torso, colour), (hood, colour)]
    return P.outlined(layers, 0.04) + [(P.disc(0.45, 0.24, 0.025), P.PARCHMENT), (P.disc(0.55, 0.24, 0.025), P.PARCHMENT),
                                       (box(0.3, 0.58, 0.7, 0.63), LEATHER)] + legs_short(dark)


def legs_short(colour):
    return [(any_of(box(0.33, 0.71, 0.46, 0.92), box(0.54, 0.71, 0.67, 0.92)), colour)]


def layers(name, colour, index):
    """The layers of the costume image "body_<class>_<number>": the
    Wizard's numbered robes ("body_wizard_07") by their place among them."""
    _, hero_class, number = name.split("_")
    if hero_class == "wizard":
        if len(number) == 1:
            collar, sleeves, trim = NAMED_ROBES[int(number)]
            return robe(collar, sleeves, "curved", trim, colour)
        return numbered_robe(index, colour)
    if hero_class == "thief":
        return thief_costume(number, colour)
    return executioner_costume(number, colour)


def paint(px, entries, icon):
    """Paints each costume of entries [(name, colour)] over the inside of its
    framed icon, the n-th at n * icon across."""
    for n, (name, colour) in enumerate(entries):
        drawing = layers(name, colour, n)
        P.paint(px, (n * icon + 3, 3, icon - 6, icon - 6), [(lambda u, v: True, P.DARK)] + drawing)
