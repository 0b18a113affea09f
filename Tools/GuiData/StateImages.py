"""The state effects' icons of the "Etats" set, "State_<logo>", as the hero
panel shows them in its row of effect slots: a square of the effect's
family's colour (good ones green and blue, bad ones red and purple) in a
light frame, with a sign of what the state does, light on a dark border: an
hourglass slows, chevrons hasten, a skull curses, a crossed-out speaker
deafens, drops bleed. Used by MiniMapLayouts.py."""

import math

import Pictograms as P

SIZE = 24
FRAME = (240, 210, 140, 255)
FAMILY_COLOURS = {"Augmentation": (60, 170, 255, 255), "Benediction": (70, 200, 90, 255),
                  "Reduction": (230, 140, 40, 255), "Malediction": (170, 50, 190, 255),
                  "Alteration": (230, 40, 40, 255), "Divers": (200, 200, 200, 255)}
INK = P.PARCHMENT
GREEN = (120, 230, 90, 255)
BLOOD = (200, 20, 30, 255)
SUN = (255, 214, 60, 255)
# What is left to see of an invisible figure.
FAINT = INK[:3] + (110,)


def any_of(*shapes):
    return lambda u, v: any(shape(u, v) for shape in shapes)


def arc(cx, cy, r, width, start, end):
    """The ring's part from the angle start to end (radians, y downwards)."""
    def inside(u, v):
        angle = math.atan2(v - cy, u - cx) % (2 * math.pi)
        a0, a1 = start % (2 * math.pi), end % (2 * math.pi)
        within = a0 <= angle <= a1 if a0 <= a1 else angle >= a0 or angle <= a1
        return within and P.ring(cx, cy, r, width)(u, v)
    return inside


def arrow_head(tip_x, tip_y, dx, dy, size):
    """A triangle pointing along (dx, dy) with its tip at the given point."""
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    bx, by = tip_x - ux * size, tip_y - uy * size
    return P.polygon([(tip_x, tip_y), (bx - uy * size * 0.7, by + ux * size * 0.7),
                      (bx + uy * size * 0.7, by - ux * size * 0.7)])


def dashed(shape, cx, cy, dashes):
    """The shape cut into dashes round the point."""
    return lambda u, v: shape(u, v) and int((math.atan2(v - cy, u - cx) + math.pi) / (math.pi / dashes)) % 2 == 0


def drop(cx, cy, r):
    return P.drop(cx, cy + 0.5 * r, r)


# Each state's sign as [(shape, colour)], drawn over a dark outline.
SIGNS = {
    # The hourglass of a slowed pace.
    "Slow": [(any_of(P.polygon([(0.3, 0.22), (0.7, 0.22), (0.5, 0.5)]), P.polygon([(0.5, 0.5), (0.7, 0.78), (0.3, 0.78)]),
                     P.segment(0.24, 0.2, 0.76, 0.2, 0.07), P.segment(0.24, 0.8, 0.76, 0.8, 0.07)), INK)],
    # Two chevrons forward.
    "Haste": [(any_of(*[P.segment(x, 0.25, x + 0.2, 0.5, 0.1) for x in (0.2, 0.48)] +
                      [P.segment(x + 0.2, 0.5, x, 0.75, 0.1) for x in (0.2, 0.48)]), INK)],
    # The healing cross in a turning arrow.
    "Regeneration": [(P.plus(0.5, 0.5, 0.16, 0.12), INK), (arc(0.5, 0.5, 0.32, 0.07, 0.3, 5.4), INK),
                     (arrow_head(0.78, 0.62, -0.1, 0.22, 0.12), INK)],
    # A green drop with its bubbles.
    "Poison": [(drop(0.44, 0.5, 0.2), GREEN), (P.disc(0.72, 0.3, 0.07), GREEN), (P.disc(0.76, 0.6, 0.05), GREEN)],
    # Stars turning round over a head.
    "Stun": [(P.disc(0.5, 0.66, 0.17), INK), (lambda u, v: abs(math.hypot((u - 0.5) / 0.3, (v - 0.32) / 0.1) - 1) < 0.16, INK),
             (P.star(0.24, 0.34, 0.1, 4, 0.4), SUN), (P.star(0.76, 0.3, 0.1, 4, 0.4), SUN), (P.star(0.5, 0.22, 0.1, 4, 0.4), SUN)],
    # The lips, crossed out.
    "Silence": [(P.ellipse(0.5, 0.52, 0.3, 0.15), P.LIFE), (P.segment(0.24, 0.52, 0.76, 0.52, 0.04), P.DARK),
                (P.segment(0.22, 0.8, 0.78, 0.22, 0.08), INK)],
    # A figure faded to a ghost of itself.
    "Invisibility": [(P.disc(0.5, 0.3, 0.13), FAINT),
                     (lambda u, v: v < 0.86 and math.hypot((u - 0.5) / 0.28, (v - 0.86) / 0.36) < 1, FAINT)],
    # A skull.
    "Curse": [(any_of(P.disc(0.5, 0.44, 0.25), P.polygon([(0.36, 0.58), (0.64, 0.58), (0.6, 0.8), (0.4, 0.8)])), INK),
              (P.disc(0.4, 0.44, 0.07), P.DARK), (P.disc(0.6, 0.44, 0.07), P.DARK),
              (P.polygon([(0.5, 0.54), (0.46, 0.62), (0.54, 0.62)]), P.DARK),
              (P.segment(0.46, 0.7, 0.46, 0.8, 0.03), P.DARK), (P.segment(0.54, 0.7, 0.54, 0.8, 0.03), P.DARK)],
    # A face in fright: wide eyes, raised brows, the mouth open.
    "Terror": [(P.disc(0.5, 0.52, 0.3), INK), (P.ring(0.4, 0.44, 0.06, 0.04), P.DARK), (P.ring(0.6, 0.44, 0.06, 0.04), P.DARK),
               (P.segment(0.32, 0.3, 0.44, 0.34, 0.04), P.DARK), (P.segment(0.68, 0.3, 0.56, 0.34, 0.04), P.DARK),
               (P.ellipse(0.5, 0.67, 0.07, 0.1), P.DARK)],
    # A shield with a star: no curse holds.
    "ImmuneToMalediction": [(P.shield(0.5, 0.52, 0.6, 0.66), INK), (P.star(0.5, 0.46, 0.16), P.GOLD)],
    # A heart with an arrow up: more life.
    "Fortitude": [(P.heart(0.42, 0.58, 0.26), P.LIFE), (P.segment(0.78, 0.78, 0.78, 0.3, 0.08), INK),
                  (arrow_head(0.78, 0.16, 0, -1, 0.14), INK)],
    # An eye crossed out: the hidden trap is not seen.
    "Invisible": [(lambda u, v: P.disc(0.5, 0.76, 0.42)(u, v) and P.disc(0.5, 0.24, 0.42)(u, v), INK),
                  (P.disc(0.5, 0.5, 0.13), P.DARK), (P.segment(0.2, 0.8, 0.8, 0.2, 0.06), P.LIFE)],
    # A speaker, its sound crossed out.
    "Deaf": [(P.polygon([(0.2, 0.42), (0.32, 0.42), (0.48, 0.26), (0.48, 0.74), (0.32, 0.58), (0.2, 0.58)]), INK),
             (arc(0.48, 0.5, 0.16, 0.06, -0.8, 0.8), INK), (arc(0.48, 0.5, 0.3, 0.06, -0.8, 0.8), INK),
             (P.segment(0.18, 0.18, 0.82, 0.82, 0.08), P.LIFE)],
    # The sun of the red-light game: whoever moves is seen.
    "123Soleil": [(P.disc(0.5, 0.5, 0.16), SUN)] +
                 [(P.segment(0.5 + 0.22 * math.cos(k * math.pi / 4), 0.5 + 0.22 * math.sin(k * math.pi / 4),
                             0.5 + 0.31 * math.cos(k * math.pi / 4), 0.5 + 0.31 * math.sin(k * math.pi / 4), 0.07), SUN)
                  for k in range(8)],
    # A dagger down into the back of one who looks away.
    "Backstab": [(P.disc(0.28, 0.32, 0.11), INK),
                 (lambda u, v: v < 0.86 and math.hypot((u - 0.34) / 0.2, (v - 0.86) / 0.4) < 1, INK)] +
                P.sword(0.8, 0.2, 0.5, 0.58, 0.75),
    # The crosshair of a sure blow.
    "Precision": [(P.ring(0.5, 0.5, 0.24, 0.07), INK), (P.segment(0.5, 0.19, 0.5, 0.36, 0.07), INK),
                  (P.segment(0.5, 0.64, 0.5, 0.81, 0.07), INK), (P.segment(0.19, 0.5, 0.36, 0.5, 0.07), INK),
                  (P.segment(0.64, 0.5, 0.81, 0.5, 0.07), INK), (P.disc(0.5, 0.5, 0.05), P.LIFE)],
    # A blow that swerves round its mark.
    "Evasion": [(P.disc(0.62, 0.5, 0.09), P.LIFE), (arc(0.62, 0.5, 0.26, 0.08, math.pi * 0.55, math.pi * 1.55), INK),
                (P.segment(0.14, 0.76, 0.56, 0.76, 0.08), INK), (arrow_head(0.84, 0.24, 1, 0, 0.14), INK),
                (P.segment(0.56, 0.24, 0.72, 0.24, 0.08), INK)],
    # Drops of blood.
    "Bleeding": [(drop(0.34, 0.34, 0.13), BLOOD), (drop(0.64, 0.42, 0.13), BLOOD), (drop(0.44, 0.7, 0.12), BLOOD)],
}

# Signs of what cannot be seen, drawn with no border.
FADED = {"Invisibility"}


def ground(colour):
    """The family's colour, darker towards the bottom right, in its frame."""
    def at(u, v):
        if min(u, v, 1 - u, 1 - v) < 2.0 / SIZE:
            return FRAME
        light = 0.55 + 0.35 * (1 - (u + v) / 2)
        return tuple(int(c * light) for c in colour[:3]) + (255,)
    return at


def icon(px, x0, y0, name, family):
    """Paints the state's icon with its top left at x0, y0."""
    sign = SIGNS[name] if name in FADED else P.outlined(SIGNS[name], 0.06)
    P.paint(px, (x0, y0, SIZE, SIZE), sign,
            ground(FAMILY_COLOURS.get(family, FAMILY_COLOURS["Divers"])))
