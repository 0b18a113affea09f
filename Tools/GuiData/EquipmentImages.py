"""The weapons' pictures of the "Weapon" set and the special pieces' of
"CustoSpe", each drawn as what it is over a dark ground, its colour on the
part that sets it apart: the Wizard's staffs by their heads (the oak staff's
knot, the crystal staff's crystal, an orb, a crescent...) and shafts, the
Thief's blades (the short dagger, the twin blades crossed) and stars, the
Executioner's axe, cleaver, mace and hammer; the Wizard's
hats, amulets and scarves, the Thief's shadow cloak, the Executioner's
leather apron, and for "No ornament" a ring in dashes round nothing. Painted
by InventoryImages.py."""

import math

import Pictograms as P

LEATHER = (92, 62, 38, 255)
# Each class's own colour, on its pieces of no colour of their own.
CLASS_COLOURS = {"wizard": (90, 120, 230, 255), "thief": (70, 180, 90, 255), "executioner": (210, 70, 60, 255)}


def any_of(*shapes):
    return lambda u, v: any(shape(u, v) for shape in shapes)


def box(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


# ---- The Wizard's staffs: a head and a shaft of each kind ----

def crystal(cx, cy):
    return P.polygon([(cx, cy - 0.24), (cx + 0.12, cy - 0.05), (cx + 0.06, cy + 0.14), (cx - 0.06, cy + 0.14),
                      (cx - 0.12, cy - 0.05)])


HEADS = [
    lambda cx, cy: crystal(cx, cy),
    lambda cx, cy: P.disc(cx, cy, 0.15),
    lambda cx, cy: P.minus(P.disc(cx, cy, 0.17), P.disc(cx + 0.08, cy - 0.07, 0.14)),
    lambda cx, cy: P.star(cx, cy, 0.19),
    lambda cx, cy: P.ring(cx, cy, 0.13, 0.07),
    lambda cx, cy: any_of(P.segment(cx - 0.14, cy - 0.14, cx, cy + 0.07, 0.06), P.segment(cx, cy - 0.19, cx, cy + 0.07, 0.06),
                          P.segment(cx + 0.14, cy - 0.14, cx, cy + 0.07, 0.06)),
    lambda cx, cy: P.drop(cx, cy + 0.05, 0.12),
]
SHAFTS = ["plain", "bound", "forked"]


def staff(index, colour):
    """The index-th staff: each head with each shaft once before one comes back."""
    head, shaft = HEADS[index % len(HEADS)], SHAFTS[index // len(HEADS) % len(SHAFTS)]
    hx, hy = 0.68, 0.26
    layers = [(P.segment(0.22, 0.9, hx - 0.04, hy + 0.1, 0.07), P.WOOD)]
    if shaft == "bound":
        layers += [(P.segment(0.22 + t * 0.42, 0.9 - t * 0.54, 0.25 + t * 0.42, 0.86 - t * 0.54, 0.1), colour)
                   for t in (0.3, 0.5, 0.7)]
    if shaft == "forked":
        layers += [(P.segment(hx - 0.04, hy + 0.1, hx - 0.22, hy - 0.02, 0.06), colour),
                   (P.segment(hx - 0.04, hy + 0.1, hx + 0.12, hy + 0.24, 0.06), colour)]
    return P.outlined(layers + [(head(hx, hy), colour)], 0.04)


# ---- The Thief's blades and the Executioner's heavy weapons ----

def dagger(ax, ay, bx, by, colour, scale=0.8):
    """A blade from its pommel to its point, its guard and grip in the colour."""
    layers = P.sword(ax, ay, bx, by, scale)
    return [layers[0], (layers[1][0], colour), (layers[2][0], P.WOOD), (layers[3][0], colour)]


def oak_staff():
    """The Wizard's own staff, "staff": all oak, its head a knot of roots."""
    knot = any_of(P.disc(0.66, 0.26, 0.1), P.disc(0.76, 0.18, 0.06), P.disc(0.56, 0.16, 0.06))
    return P.outlined([(P.segment(0.22, 0.9, 0.64, 0.34, 0.08), P.WOOD), (knot, P.WOOD)], 0.04) + [
        (P.ring(0.66, 0.26, 0.05, 0.03), P.DARK)]


def thief_weapon(number, colour):
    if number == "dagger":
        # The short dagger, point up.
        return P.outlined(dagger(0.3, 0.8, 0.66, 0.3, colour, 0.9), 0.04)
    if number == "01":
        # The twin blades, crossed.
        return P.outlined(dagger(0.2, 0.85, 0.8, 0.18, colour) + dagger(0.8, 0.85, 0.2, 0.18, colour), 0.04)
    if number == "02":
        # A curved blade.
        blade = lambda u, v: v < 0.72 and abs(math.hypot(u - 0.8, v - 0.72) - 0.5) < 0.06 and u < 0.8
        return P.outlined([(blade, P.STEEL), (P.segment(0.3, 0.7, 0.3, 0.92, 0.08), colour),
                           (P.segment(0.2, 0.72, 0.42, 0.72, 0.06), colour)], 0.04)
    # Throwing stars.
    return P.outlined([(P.star(0.38, 0.4, 0.24, 4, 0.35), P.STEEL), (P.star(0.68, 0.7, 0.18, 4, 0.35), P.STEEL),
                       (P.disc(0.38, 0.4, 0.05), colour), (P.disc(0.68, 0.7, 0.04), colour)], 0.04)


def executioner_weapon(number, colour):
    haft = (P.segment(0.3, 0.92, 0.62, 0.12, 0.07), P.WOOD)
    if number == "axe":
        # The broad axe: a half moon of steel on a long haft.
        blade = P.minus(P.disc(0.62, 0.3, 0.26), lambda u, v: u < 0.6)
        return P.outlined([haft, (blade, P.STEEL), (P.segment(0.52, 0.36, 0.66, 0.22, 0.1), colour)], 0.04)
    if number == "01":
        # The great cleaver: a broad square blade on a short haft.
        blade = P.polygon([(0.3, 0.12), (0.82, 0.12), (0.82, 0.56), (0.36, 0.56)])
        return P.outlined([(P.segment(0.2, 0.92, 0.34, 0.5, 0.08), P.WOOD), (blade, P.STEEL),
                           (box(0.3, 0.12, 0.82, 0.18), colour), (P.disc(0.72, 0.24, 0.04), P.DARK)], 0.04)
    if number == "02":
        # A spiked mace.
        spikes = any_of(*[P.segment(0.62, 0.3, 0.62 + 0.22 * math.cos(k * math.pi / 4),
                                    0.3 + 0.22 * math.sin(k * math.pi / 4), 0.05) for k in range(8)])
        return P.outlined([haft, (spikes, P.STEEL), (P.disc(0.62, 0.3, 0.15), colour)], 0.04)
    # A war hammer: a block of iron across the haft.
    head = P.polygon([(0.4, 0.14), (0.56, 0.04), (0.86, 0.36), (0.7, 0.46)])
    return P.outlined([haft, (head, P.STEEL), (P.segment(0.5, 0.2, 0.74, 0.4, 0.06), colour)], 0.04)


# ---- The special pieces ----

def no_ornament(colour):
    dashes = lambda u, v: int((math.atan2(v - 0.5, u - 0.5) + math.pi) / (math.pi / 6)) % 2 == 0
    return [(lambda u, v: P.ring(0.5, 0.5, 0.3, 0.06)(u, v) and dashes(u, v), colour)]


def scarf(colour, starred):
    """A scarf round the neck, its two ends hanging."""
    loop = lambda u, v: abs(math.hypot((u - 0.5) / 0.28, (v - 0.3) / 0.12) - 1) < 0.35
    ends = any_of(P.segment(0.58, 0.4, 0.68, 0.86, 0.12), P.segment(0.5, 0.42, 0.44, 0.78, 0.12))
    layers = P.outlined([(any_of(loop, ends), colour)], 0.04)
    if starred:
        layers += [(P.star(0.64, 0.66, 0.06), P.GOLD), (P.star(0.47, 0.6, 0.06), P.GOLD), (P.star(0.28, 0.3, 0.06), P.GOLD)]
    return layers


PIECES = [
    # A pointed hat with its brim.
    lambda c: P.outlined([(P.polygon([(0.5, 0.1), (0.68, 0.7), (0.32, 0.7)]), c), (P.ellipse(0.5, 0.72, 0.34, 0.08), c)], 0.04),
    # An amulet on its chain.
    lambda c: P.outlined([(P.ring(0.5, 0.36, 0.24, 0.04), P.GOLD), (P.disc(0.5, 0.66, 0.14), c)], 0.04),
    lambda c: scarf(c, False),
    # A belt with its buckle.
    lambda c: P.outlined([(box(0.1, 0.42, 0.9, 0.58), c), (box(0.4, 0.36, 0.6, 0.64), P.GOLD), (box(0.45, 0.42, 0.55, 0.58), P.DARK)], 0.04),
    # A pair of bracers.
    lambda c: P.outlined([(P.polygon([(0.16, 0.3), (0.4, 0.3), (0.44, 0.72), (0.2, 0.72)]), c),
                          (P.polygon([(0.6, 0.3), (0.84, 0.3), (0.8, 0.72), (0.56, 0.72)]), c)], 0.04),
    # A mantle's clasp: two discs and their chain.
    lambda c: P.outlined([(P.disc(0.28, 0.5, 0.14), c), (P.disc(0.72, 0.5, 0.14), c), (P.segment(0.28, 0.5, 0.72, 0.5, 0.04), P.GOLD)], 0.04),
    # A pair of boots.
    lambda c: P.outlined([(any_of(box(0.2, 0.2, 0.38, 0.72), P.ellipse(0.36, 0.76, 0.16, 0.08)), c),
                          (any_of(box(0.56, 0.2, 0.74, 0.72), P.ellipse(0.72, 0.76, 0.16, 0.08)), c)], 0.04),
]


def special_piece(hero_class, number, colour):
    """The hero screens' pieces: "0" no ornament, "1" the class's own."""
    if number == 0:
        return no_ornament(CLASS_COLOURS[hero_class])
    if hero_class == "wizard":
        return scarf(colour, True)
    if hero_class == "thief":
        # The shadow cloak, hooded.
        cloak = P.polygon([(0.5, 0.12), (0.66, 0.3), (0.86, 0.9), (0.14, 0.9), (0.34, 0.3)])
        return P.outlined([(cloak, colour)], 0.04) + [(P.ellipse(0.5, 0.3, 0.08, 0.1), P.DARK)]
    # The leather apron on its straps.
    apron = P.polygon([(0.32, 0.34), (0.68, 0.34), (0.76, 0.9), (0.24, 0.9)])
    return P.outlined([(apron, colour), (P.ring(0.5, 0.3, 0.18, 0.04), LEATHER)], 0.04) + [
        (box(0.24, 0.5, 0.76, 0.54), LEATHER)]


def layers(name, colour, index):
    """The layers of "weapon_<class>_<nn>" or "custospe_<class>_<n>"; the
    Wizard's numbered ones ("weapon_wizard_07") by their place among them."""
    kind, hero_class, number = name.split("_")
    if kind == "weapon":
        if hero_class == "wizard":
            return oak_staff() if number == "staff" else staff(index, colour)
        return (thief_weapon if hero_class == "thief" else executioner_weapon)(number, colour)
    if hero_class == "wizard" and len(number) == 2:
        return PIECES[index % len(PIECES)](colour)
    return special_piece(hero_class, int(number), colour)


def paint(px, entries, icon):
    """Paints each item of entries [(name, colour)] over the inside of its
    framed icon, the n-th at n * icon across."""
    for n, (name, colour) in enumerate(entries):
        P.paint(px, (n * icon + 3, 3, icon - 6, icon - 6), [(lambda u, v: True, P.DARK)] + layers(name, colour, n))
