"""The competences' pictures: "Competence_01" holds one per competence by its
name (the hero screens' school slots) and the active and inactive marks of a
spell that stays on, and one picture per spell category (the team boxes show
a mate's spells by their category: a disc of the category's colour with its
sign); the spell shop and the spell buttons name a picture by
the FX's "Competence" and "Logo" ("set:Wizard image:Fireball"), so each of
those sets holds the same pictures under the logos. A picture is the class's
colour with a frame of its school's colour and a sign of how the spell acts
(bolt, zone, lasting zone, chain, summon, chance, self, passive, strike) in
the colour of its category. "Competence_griser" holds the free spell slot's
pictures while the hero has no spell point to learn one: the open and the
closed slot in grey. Written by MakeGuiData.py through files()."""
import math
import re
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "GameData"))
import fx  # noqa: E402
import fxlooks  # noqa: E402
import heroes  # noqa: E402

import GuiXml
import Pictograms as P
from MatchLayouts import imageset

SIZE = 64
COMPETENCE_SET = "Competence_01"
GREY_SET = "Competence_griser"
COLUMNS = 8

CLASS_COLOURS = {"Wizard": (30, 45, 110), "Thief": (25, 80, 40), "Executioner": (100, 25, 20)}
SCHOOL_COLOURS = [(220, 180, 90), (190, 200, 215), (190, 120, 70)]
CATEGORY_COLOURS = {"Degat": (255, 120, 40), "Reduction": (120, 200, 255), "Malediction": (200, 90, 230),
                    "Benediction": (110, 230, 120), "Augmentation": (90, 170, 255), "Soin": (150, 255, 170),
                    "Special": (255, 230, 90), "Alteration": (255, 70, 70), "Invocation": (80, 230, 210),
                    "Dispell": (240, 240, 240)}


def definition(name):
    for fx_name, values in fx.FXS:
        if fx_name == name:
            return values
    raise KeyError(name)


# The kind of each FX model of the model description, by file name.
MODEL_KINDS = {os.path.basename(model): kind for model, kind, _ in fxlooks.models()}


def main_kind(values):
    """The kind of the model of the FX's main piece (a projectile, a beam...)."""
    found = re.search(r"<Name>Main</Name><File>([^<]*)</File>", values["SubFXs"])
    return MODEL_KINDS.get(found.group(1)) if found else None


def sign(values):
    """How the spell acts, read from its definition as the game reads it."""
    kind = main_kind(values)
    if values.get("Category") == "Invocation":
        return "summon"
    if values.get("LaunchType") == "Passive":
        return "passive"
    if "Random" in values:
        return "chance"
    if kind == "beam" or (values.get("DgTimer") and values.get("EffectArea", "Unity") == "Unity"):
        return "chain"
    if values.get("EffectArea", "Unity") != "Unity":
        return "lasting" if values.get("Duration", 0) else "zone"
    if values.get("Target") == "Me":
        return "self"
    if values.get("Speed", 0) or kind == "projectile":
        return "bolt"
    return "strike"


# Spells that act alike by their definition, or whose kind another spell
# of the same set has, are told apart by what they throw or do: a star, an
# orb, a slowing hourglass, a frost flake, a stop sign; a dash, a burst of
# speed, a jump, a blink, a roar's waves; the silenced lips, the falling
# star, the fog, the broken curse; the poisoned dagger, the fading ring, the
# grabbing hook, the knives, the mine, the cloud, the sight; the spin, the
# crack, the hex's spiral, the head's blow, the insult's bubble, the blood
# drop, the rock, the fort, the chain's links and the shield. No two
# competences share a sign.
OWN_SIGNS = {"MagicStar": "star bolt", "ArcaneOrb": "orb", "LimitationDeVitesse": "slowing bolt",
             "FrostBolt": "frost bolt", "Halte": "halt", "Silence": "silence", "ChuteDetoile": "falling star",
             "BrouillardEpais": "fog", "Dispel": "dispel",
             "PoisonBlade": "poison blade", "Vanish": "vanish", "HopCpourmoi": "grab", "Lancer_de_Couteau": "knives",
             "Sprint": "dash", "Mine": "mine", "VosPapiers": "cloud", "PrecisPointuAffute": "sight",
             "JmeDonneLeSpeed": "burst", "Jsuisplusla_Jsuisla": "blink",
             "Roar": "roar", "360DeMammouth": "spin", "Sautdansletas": "leap", "Fissure": "crack", "Hex": "spiral",
             "CoupDeBoule": "headbutt", "TaMereElleadelaBarbe": "insult", "MaledictionduSang": "blood drop",
             "CommeUnRock": "rock", "FortAlamo": "fort", "DefenseurCentral": "links", "Bulwark": "shield"}


def inside_polygon(x, y, points):
    """1 inside the polygon (even-odd rule), else 0."""
    inside = False
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return 1.0 if inside else 0.0


def covers(kind, x, y):
    """How much of the pixel at x, y (centre 0, 0, radius 1) the sign takes, 0 to 1."""
    r = math.hypot(x, y)
    edge = 2.0 / SIZE

    def band(distance, width):
        return max(0.0, min(1.0, (width - abs(distance)) / edge))

    def dot(cx, cy, radius):
        return max(0.0, min(1.0, (radius - math.hypot(x - cx, y - cy)) / edge))

    def line(ax, ay, bx, by, width):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return band(math.hypot(x - ax - t * dx, y - ay - t * dy), width)

    def star(cx, cy, outer, inner, points):
        angle = math.atan2(y - cy, x - cx)
        reach = inner + (outer - inner) * abs(math.cos(points * angle / 2))
        return max(0.0, min(1.0, (reach - math.hypot(x - cx, y - cy)) / edge))

    def chevron(cx, width):
        return max(line(cx - width, -0.45, cx + width, 0, 0.07), line(cx + width, 0, cx - width, 0.45, 0.07))

    if kind == "bolt":
        return max(dot(0.25, -0.25, 0.28), line(-0.6, 0.6, 0.25, -0.25, 0.09))
    if kind == "star bolt":
        return max(star(0.2, -0.2, 0.5, 0.2, 5), line(-0.65, 0.65, -0.05, 0.05, 0.06),
                   line(-0.35, 0.7, 0.05, 0.3, 0.04))
    if kind == "orb":
        return max(band(math.hypot(x - 0.1, y + 0.1) - 0.45, 0.08), dot(0.1, -0.1, 0.2),
                   dot(-0.55, 0.55, 0.09), dot(0.62, 0.5, 0.07))
    if kind == "slowing bolt":
        hourglass = abs(x - 0.2) < abs(y + 0.15) * 0.8 and abs(y + 0.15) < 0.45
        return max(1.0 if hourglass else 0.0, line(-0.25, -0.6, 0.65, -0.6, 0.06), line(-0.25, 0.3, 0.65, 0.3, 0.06),
                   line(-0.7, 0.7, -0.3, 0.3, 0.07))
    if kind == "frost bolt":
        flake = max(line(0.25 - 0.32 * math.cos(a), -0.25 - 0.32 * math.sin(a), 0.25 + 0.32 * math.cos(a),
                         -0.25 + 0.32 * math.sin(a), 0.05) for a in (0.0, math.pi / 3, 2 * math.pi / 3))
        return max(flake, line(-0.65, 0.65, 0.05, -0.05, 0.05), dot(0.25, -0.25, 0.09))
    if kind == "halt":
        octagon = max(abs(x), abs(y), (abs(x) + abs(y)) / math.sqrt(2))
        return max(band(octagon - 0.6, 0.07), line(0, -0.32, 0, 0.08, 0.09), dot(0, 0.28, 0.09))
    if kind == "silence":
        lips = band(math.hypot(x / 0.6, y / 0.28) - 1.0, 0.25) * 0.999
        return max(lips, line(-0.65, 0.6, 0.65, -0.6, 0.06))
    if kind == "falling star":
        return max(star(0, 0.25, 0.38, 0.16, 5), line(-0.2, -0.8, -0.2, -0.15, 0.04),
                   line(0.2, -0.8, 0.2, -0.15, 0.04), line(0, -0.9, 0, -0.2, 0.04))
    if kind == "fog":
        return max(band(y - y0 - 0.09 * math.sin(x * 7 + y0 * 5), 0.06) * (1.0 if abs(x) < 0.7 else 0.0)
                   for y0 in (-0.4, 0.0, 0.4))
    if kind == "dispel":
        broken = 1.0 if abs(math.sin(2 * math.atan2(y, x))) > 0.35 else 0.0
        return max(band(r - 0.6, 0.07) * broken, star(0, 0, 0.35, 0.1, 4))
    if kind == "poison blade":
        drop = max(dot(0.45, 0.5, 0.15), inside_polygon(x, y, [(0.45, 0.12), (0.32, 0.45), (0.58, 0.45)]))
        return max(line(-0.55, 0.55, 0.3, -0.3, 0.1), line(0.3, -0.3, 0.5, -0.5, 0.05),
                   line(-0.5, 0.15, -0.15, 0.5, 0.07), drop)
    if kind == "vanish":
        dashes = 1.0 if int((math.atan2(y, x) + math.pi) / (math.pi / 6)) % 2 else 0.0
        return max(band(r - 0.6, 0.07) * dashes, band(r - 0.3, 0.05) * (1.0 - dashes))
    if kind == "grab":
        hook = band(math.hypot(x, y + 0.05) - 0.5, 0.07) if y < -0.05 else 0.0
        return max(hook, line(-0.5, 0.25, -0.75, -0.05, 0.07), line(-0.5, 0.25, -0.25, -0.05, 0.07),
                   line(0.5, -0.05, 0.5, 0.2, 0.07), dot(0.5, 0.45, 0.17))
    if kind == "knives":
        return max(max(line(-0.45 + d, 0.45 + d, 0.25 + d, -0.25 + d, 0.05), dot(0.25 + d, -0.25 + d, 0.08))
                   for d in (-0.3, 0.0, 0.3))
    if kind == "mine":
        dome = 1.0 if y < 0.3 and math.hypot(x, y - 0.3) < 0.42 else 0.0
        spikes = max(line(0.5 * math.cos(a), 0.3 - 0.5 * math.sin(a), 0.7 * math.cos(a), 0.3 - 0.7 * math.sin(a),
                          0.06) for a in (0.5, math.pi / 2, math.pi - 0.5))
        return max(dome, spikes, line(-0.75, 0.35, 0.75, 0.35, 0.05))
    if kind == "cloud":
        cloud = max(dot(-0.3, 0.0, 0.27), dot(0.05, -0.2, 0.33), dot(0.38, 0.02, 0.25)) if y < 0.2 else 0.0
        return max(cloud, dot(-0.25, 0.5, 0.1), dot(0.15, 0.62, 0.1), dot(0.45, 0.45, 0.08))
    if kind == "sight":
        return max(band(r - 0.5, 0.06), line(0, -0.85, 0, -0.25, 0.06), line(0, 0.25, 0, 0.85, 0.06),
                   line(-0.85, 0, -0.25, 0, 0.06), line(0.25, 0, 0.85, 0, 0.06), dot(0, 0, 0.08))
    if kind == "spin":
        angle = math.atan2(y, x)
        arc = band(r - 0.55, 0.08) if not -1.2 < angle < -0.2 else 0.0
        head = inside_polygon(x, y, [(0.22, -0.72), (0.7, -0.35), (0.32, -0.2)])
        return max(arc, head)
    if kind == "crack":
        points = [(-0.05, -0.85), (0.2, -0.4), (-0.15, -0.05), (0.2, 0.3), (-0.05, 0.85)]
        return max(max(line(ax, ay, bx, by, 0.09) for (ax, ay), (bx, by) in zip(points, points[1:])),
                   line(0.2, -0.4, 0.55, -0.55, 0.05), line(-0.15, -0.05, -0.55, 0.1, 0.05))
    if kind == "spiral":
        angle = math.atan2(y, x) + math.pi
        near = min(abs(r - 0.1 * (angle + 2 * math.pi * k)) for k in range(3))
        return band(near, 0.06) if r < 0.75 else 0.0
    if kind == "headbutt":
        return max(dot(-0.3, 0.05, 0.32), line(0.2, -0.3, 0.55, -0.6, 0.06), line(0.3, 0.05, 0.8, 0.05, 0.06),
                   line(0.2, 0.4, 0.55, 0.7, 0.06))
    if kind == "insult":
        bubble = band((math.hypot(x / 0.72, (y + 0.15) / 0.48) - 1.0) * 0.45, 0.06)
        tail = max(line(-0.3, 0.27, -0.55, 0.75, 0.06), line(-0.55, 0.75, 0.05, 0.32, 0.06))
        angry = max(line(-0.4, -0.1, -0.15, -0.3, 0.06), line(-0.15, -0.3, 0.1, -0.05, 0.06),
                    line(0.1, -0.05, 0.38, -0.28, 0.06))
        return max(bubble, tail, angry)
    if kind == "blood drop":
        return max(dot(0, 0.22, 0.38), inside_polygon(x, y, [(0, -0.7), (-0.33, 0.05), (0.33, 0.05)]))
    if kind == "rock":
        return inside_polygon(x, y, [(-0.65, 0.5), (-0.55, -0.05), (-0.2, -0.5), (0.3, -0.45), (0.65, 0.0),
                                     (0.6, 0.5)])
    if kind == "fort":
        wall = 1.0 if abs(x) < 0.65 and -0.15 < y < 0.6 else 0.0
        merlons = 1.0 if -0.45 < y <= -0.15 and abs(x) < 0.65 and int((x + 0.65) / 0.26) % 2 == 0 else 0.0
        gate = 1.0 if abs(x) < 0.16 and y > 0.2 else 0.0
        return max(wall, merlons) * (1.0 - gate)
    if kind == "links":
        return max(band(math.hypot(x + 0.28, y) - 0.32, 0.07), band(math.hypot(x - 0.28, y) - 0.32, 0.07))
    if kind == "shield":
        outline = [(-0.55, -0.6), (0.55, -0.6), (0.55, 0.05), (0, 0.7), (-0.55, 0.05)]
        inner = [(-0.4, -0.46), (0.4, -0.46), (0.4, 0.0), (0, 0.5), (-0.4, 0.0)]
        return max(inside_polygon(x, y, outline) - inside_polygon(x, y, inner), line(0, -0.46, 0, 0.5, 0.06))
    if kind == "dash":
        return max(chevron(0.3, 0.3), chevron(-0.1, 0.3), line(-0.75, 0, -0.45, 0, 0.05))
    if kind == "burst":
        return star(0, 0, 0.7, 0.25, 8) * (1.0 - dot(0, 0, 0.15))
    if kind == "blink":
        dashes = line(-0.4, 0.4, 0.4, -0.4, 0.05) if int((x - y + 2) * 4) % 2 else 0.0
        return max(band(math.hypot(x + 0.5, y - 0.5) - 0.2, 0.06), dot(0.5, -0.5, 0.22), dashes)
    if kind == "roar":
        return max(dot(-0.55, 0, 0.16), *[band(math.hypot(x + 0.7, y) - radius, 0.06) * (1.0 if abs(y) < (x + 0.7) * 0.9 else 0.0)
                                           for radius in (0.45, 0.8, 1.15)])
    if kind == "leap":
        arc = band(math.hypot(x, (y - 0.3) / 0.9) - 0.6, 0.07) if y < 0.3 else 0.0
        return max(arc, band(math.hypot((x - 0.6) / 1.6, y - 0.45) - 0.18, 0.05), dot(0.6, 0.15, 0.12))
    if kind == "zone":
        return max(band(r - 0.55, 0.1), dot(0, 0, 0.15))
    if kind == "lasting":
        return max(band(r - 0.6, 0.07), band(r - 0.35, 0.07), dot(0, 0, 0.12))
    if kind == "chain":
        return max(dot(-0.5, 0.5, 0.18), dot(0.5, -0.5, 0.18), line(-0.5, 0.5, 0.5, -0.5, 0.06))
    if kind == "summon":
        return max(dot(0, -0.4, 0.2), band(math.hypot(x / 0.45, (y - 0.35) / 0.35) - 1.0, 0.25))
    if kind == "chance":
        square = max(abs(x), abs(y))
        pips = max(dot(-0.3, -0.3, 0.1), dot(0.3, 0.3, 0.1), dot(0, 0, 0.1))
        return max(band(square - 0.55, 0.06), pips)
    if kind == "self":
        return max(line(0, 0.6, 0, -0.5, 0.08), line(-0.35, -0.15, 0, -0.55, 0.08), line(0.35, -0.15, 0, -0.55, 0.08))
    if kind == "passive":
        angle = math.atan2(y, x)
        return max(0.0, min(1.0, (0.3 + 0.25 * math.cos(5 * angle) - r) / edge))
    return max(line(-0.55, -0.55, 0.55, 0.55, 0.09), line(-0.55, 0.55, -0.1, 0.1, 0.07))


def picture(hero_class, school, name, values):
    """SIZE x SIZE pixels, top row first."""
    base = CLASS_COLOURS[hero_class]
    frame = SCHOOL_COLOURS[school]
    ink = CATEGORY_COLOURS.get(values.get("Category", "Degat"), (255, 255, 255))
    kind = OWN_SIGNS.get(name, sign(values))
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            if px < 3 or py < 3 or px >= SIZE - 3 or py >= SIZE - 3:
                row.append(frame + (255,))
                continue
            x, y = (px + 0.5) / SIZE * 2 - 1, (py + 0.5) / SIZE * 2 - 1
            # The class's colour, lighter towards the top left.
            light = 1.0 + 0.5 * (1 - (x + y + 2) / 4)
            back = tuple(min(255, int(c * light)) for c in base)
            amount = covers(kind, x, y)
            row.append(tuple(int(b + (i - b) * amount) for b, i in zip(back, ink)) + (255,))
        rows.append(row)
    return rows


def activable_marks():
    """A ring that the spell buttons turn while the spell is on: lit and grey, and a large grey one."""
    marks = []
    for name, size, colour in (("ActivableOn", 24, (255, 220, 60)), ("ActivableOff", 24, (140, 140, 140)),
                               ("ActivableOffLarge", 32, (140, 140, 140))):
        rows = []
        for py in range(size):
            row = []
            for px in range(size):
                x, y = (px + 0.5) / size * 2 - 1, (py + 0.5) / size * 2 - 1
                r = math.hypot(x, y)
                gap = abs(math.atan2(y, x)) < 0.5
                cover = max(0.0, min(1.0, (0.18 - abs(r - 0.72)) * size / 2))
                row.append(colour + (0 if gap else int(255 * cover),))
            rows.append(row)
        marks.append((name, rows))
    return marks


CATEGORY_SIZE = 24
SIGN = (250, 246, 232, 255)


def category_sign(category):
    """The sign of a spell category, in unit coordinates."""
    def chevron(tip):
        side = 0.62 - tip + 0.38
        return lambda u, v: (P.segment(0.3, side, 0.5, tip, 0.13)(u, v) or P.segment(0.5, tip, 0.7, side, 0.13)(u, v))
    cross = lambda u, v: P.segment(0.32, 0.32, 0.68, 0.68, 0.13)(u, v) or P.segment(0.32, 0.68, 0.68, 0.32, 0.13)(u, v)
    signs = {
        "Degat": P.star(0.5, 0.52, 0.3, 6, 0.45),
        "Reduction": P.segment(0.28, 0.5, 0.72, 0.5, 0.15),
        "Malediction": chevron(0.62),
        "Benediction": chevron(0.38),
        "Augmentation": lambda u, v: P.segment(0.5, 0.3, 0.5, 0.72, 0.13)(u, v) or chevron(0.3)(u, v),
        "Soin": P.plus(0.5, 0.5, 0.26, 0.15),
        "Special": P.star(0.5, 0.52, 0.28),
        "Alteration": cross,
        "Invocation": lambda u, v: P.disc(0.5, 0.36, 0.1)(u, v) or P.ellipse(0.5, 0.66, 0.2, 0.12)(u, v),
        "Dispell": lambda u, v: P.ring(0.5, 0.5, 0.22, 0.1)(u, v) or P.segment(0.35, 0.65, 0.65, 0.35, 0.1)(u, v),
    }
    return signs.get(category, P.disc(0.5, 0.5, 0.1))


def category_pictures():
    """[(category, pixels)] for every category of the competences and "Unknown"."""
    out = []
    for category in list(CATEGORY_COLOURS) + ["Unknown"]:
        colour = CATEGORY_COLOURS.get(category, (150, 150, 150)) + (255,)
        rows = [[(0, 0, 0, 0)] * CATEGORY_SIZE for _ in range(CATEGORY_SIZE)]
        P.paint(rows, (0, 0, CATEGORY_SIZE, CATEGORY_SIZE),
                [(P.disc(0.5, 0.5, 0.48), P.DARK), (P.disc(0.5, 0.5, 0.42), colour),
                 (P.grown(category_sign(category), 0.05), P.DARK), (category_sign(category), SIGN)])
        out.append((category, rows))
    return out


def grey_slots():
    """The free slot without spell points, as ThalkLook's Sort_Open and
    Sort_Close in grey: open, a grey ring round a dark well; closed, a dark
    grey disc in a thin grey rim, so that it does not read as an empty hole."""
    size = 32
    slots = []
    for name, rim, width, well in (("Sort_Open_Gris", (150, 150, 150), 4, (40, 40, 40)),
                                   ("Sort_Close_Gris", (95, 95, 95), 2, (55, 55, 55))):
        rows = []
        for py in range(size):
            row = []
            for px in range(size):
                r = math.hypot(px + 0.5 - size / 2.0, py + 0.5 - size / 2.0)
                cover = max(0.0, min(1.0, size / 2.0 - r + 0.5))
                colour = rim if r > size / 2.0 - width else well
                row.append(colour + (int(255 * cover + 0.5),))
            rows.append(row)
        slots.append((name, rows))
    return slots


def atlas(pictures):
    """The pictures side by side, COLUMNS a row, each at its top left; {name: region}."""
    cell = max(len(rows) for _, rows in pictures)
    lines = (len(pictures) + COLUMNS - 1) // COLUMNS
    px = [[(0, 0, 0, 0)] * (COLUMNS * cell) for _ in range(lines * cell)]
    regions = {}
    for index, (name, rows) in enumerate(pictures):
        x0, y0 = (index % COLUMNS) * cell, (index // COLUMNS) * cell
        for y, row in enumerate(rows):
            px[y0 + y][x0:x0 + len(row)] = row
        regions[name] = (x0, y0, len(rows[0]), len(rows))
    return px, regions


def competence_pictures():
    """[(set, image, pixels)] for every competence of every class."""
    out = []
    for hero_class, schools in heroes.SCHOOLS.items():
        for school, names in enumerate(schools):
            for name in names:
                values = definition(name)
                rows = picture(hero_class, school, name, values)
                out.append((COMPETENCE_SET, name, rows))
                out.append((values["Competence"], values["Logo"], rows))
    return out


def sets():
    grouped = {}
    for set_name, image, rows in competence_pictures():
        grouped.setdefault(set_name, []).append((image, rows))
    grouped[COMPETENCE_SET] += activable_marks() + category_pictures()
    grouped[GREY_SET] = grey_slots()
    return grouped


IMAGESETS = list(sets())


def files():
    out = {}
    for name, pictures in sets().items():
        px, regions = atlas(pictures)
        out[os.path.join("Imagesets", name + ".tga")] = GuiXml.tga_bytes(px)
        out[os.path.join("Imagesets", name + ".imageset")] = imageset(name, regions)
    return out
