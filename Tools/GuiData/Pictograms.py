"""Pictograms drawn from simple shapes in unit coordinates (0 to 1 across
the picture, y downwards), anti-aliased by 4 x 4 samples a pixel: the match
HUD's action buttons and the twelve statistic pictograms of the cards, the
home screen and the HUD's stat panel.  Used by MatchLayouts.py and
CardImages.py."""

import math

SAMPLES = 4

PARCHMENT = (240, 226, 190, 255)
GOLD = (214, 172, 80, 255)
STEEL = (200, 206, 214, 255)
WOOD = (130, 84, 44, 255)
MANA = (70, 150, 255, 255)
LIFE = (220, 50, 50, 255)
VIOLET = (170, 110, 240, 255)
DARK = (20, 16, 14, 255)


# ---- Shapes: each a test of a point (u, v) ----

def segment(ax, ay, bx, by, width):
    def inside(u, v):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(u - ax - t * dx, v - ay - t * dy) <= width / 2.0
    return inside


def disc(cx, cy, r):
    return lambda u, v: math.hypot(u - cx, v - cy) <= r


def ellipse(cx, cy, rx, ry):
    return lambda u, v: ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1.0


def ring(cx, cy, r, width):
    return lambda u, v: abs(math.hypot(u - cx, v - cy) - r) <= width / 2.0


def polygon(points):
    def inside(u, v):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > v) != (yj > v) and u < (xj - xi) * (v - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def star(cx, cy, r, points=5, inner=0.42):
    corners = []
    for k in range(points * 2):
        angle = -math.pi / 2 + k * math.pi / points
        radius = r if k % 2 == 0 else r * inner
        corners.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return polygon(corners)


def minus(shape, hole):
    return lambda u, v: shape(u, v) and not hole(u, v)


def shield(cx, cy, w, h):
    """A heater shield: straight top, sides curving to a point."""
    def inside(u, v):
        x, y = (u - cx) / (w / 2.0), (v - (cy - h / 2.0)) / h
        if y < 0.0 or y > 1.0:
            return False
        return abs(x) <= (1.0 if y < 0.45 else math.cos((y - 0.45) / 0.55 * math.pi / 2.0))
    return inside


def drop(cx, cy, r):
    """A drop: a disc with a point above it."""
    return lambda u, v: disc(cx, cy, r)(u, v) or polygon(
        [(cx, cy - 2.2 * r), (cx + r * 0.92, cy - r * 0.4), (cx - r * 0.92, cy - r * 0.4)])(u, v)


def heart(cx, cy, r):
    def inside(u, v):
        x, y = (u - cx) / r, -(v - cy) / r
        return (x * x + y * y - 1) ** 3 - x * x * y ** 3 <= 0
    return inside


def plus(cx, cy, r, width):
    return lambda u, v: segment(cx - r, cy, cx + r, cy, width)(u, v) or segment(cx, cy - r, cx, cy + r, width)(u, v)


def sword(ax, ay, bx, by, scale=1.0):
    """A sword from its pommel (a) to its point (b): blade, guard, grip."""
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    gx, gy = ax + ux * length * 0.28, ay + uy * length * 0.28
    return [(segment(gx, gy, bx, by, 0.11 * scale), STEEL),
            (segment(gx - uy * 0.17 * scale, gy + ux * 0.17 * scale, gx + uy * 0.17 * scale, gy - ux * 0.17 * scale,
                     0.08 * scale), GOLD),
            (segment(ax, ay, gx, gy, 0.08 * scale), WOOD),
            (disc(ax, ay, 0.06 * scale), GOLD)]


# ---- Painting ----

def paint(px, region, layers, background=None):
    """Paints the layers [(shape, colour)], later over earlier, into the
    region (x, y, w, h) of the pixel rows, over the background's colour at
    (u, v) or, without one, over what the rows hold there."""
    x0, y0, w, h = region
    for y in range(h):
        for x in range(w):
            counts = [0] * len(layers)
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    u, v = (x + (sx + 0.5) / SAMPLES) / w, (y + (sy + 0.5) / SAMPLES) / h
                    for index in range(len(layers) - 1, -1, -1):
                        if layers[index][0](u, v):
                            counts[index] += 1
                            break
            colour = background(x / w, y / h) if background else px[y0 + y][x0 + x]
            for index, count in enumerate(counts):
                if count:
                    colour = blend(colour, layers[index][1], count / float(SAMPLES * SAMPLES))
            px[y0 + y][x0 + x] = colour


def blend(under, over, share):
    r, g, b, a = over
    share *= a / 255.0
    ua = under[3] / 255.0
    alpha = share + ua * (1.0 - share)
    if alpha <= 0.0:
        return (0, 0, 0, 0)
    mixed = [int((c * share + uc * ua * (1.0 - share)) / alpha + 0.5) for c, uc in zip((r, g, b), under[:3])]
    return tuple(mixed) + (int(alpha * 255 + 0.5),)


def outlined(layers, width=0.05):
    """Each shape drawn first a little larger in the dark: legible on any ground."""
    out = []
    for shape, _colour in layers:
        out.append((grown(shape, width), DARK))
    return out + layers


def grown(shape, width):
    offsets = [(width * math.cos(k * math.pi / 4), width * math.sin(k * math.pi / 4)) for k in range(8)]
    return lambda u, v: shape(u, v) or any(shape(u + du, v + dv) for du, dv in offsets)


# ---- The match HUD's action buttons ----

def action_layers(name):
    if name == "Attack":
        return sword(0.2, 0.8, 0.82, 0.18)
    if name == "Move":
        # Two footprints, each its sole and its heel.
        return [(ellipse(0.36, 0.55, 0.09, 0.13), PARCHMENT), (ellipse(0.36, 0.77, 0.07, 0.07), PARCHMENT),
                (ellipse(0.64, 0.27, 0.09, 0.13), PARCHMENT), (ellipse(0.64, 0.49, 0.07, 0.07), PARCHMENT)]
    if name == "Stop":
        octagon = [(0.5 + 0.38 * math.cos(math.pi / 8 + k * math.pi / 4), 0.5 + 0.38 * math.sin(math.pi / 8 + k * math.pi / 4))
                   for k in range(8)]
        return [(polygon(octagon), (205, 140, 50, 255)), (segment(0.3, 0.5, 0.7, 0.5, 0.12), PARCHMENT)]
    if name == "Manipulate":
        return [(segment(0.5, 0.75, 0.72, 0.28, 0.09), STEEL), (disc(0.72, 0.26, 0.09), GOLD),
                (polygon([(0.25, 0.86), (0.75, 0.86), (0.68, 0.72), (0.32, 0.72)]), WOOD)]
    if name == "Rest":
        return [(minus(disc(0.45, 0.52, 0.28), disc(0.58, 0.42, 0.24)), (200, 214, 255, 255)),
                (segment(0.62, 0.2, 0.8, 0.2, 0.05), PARCHMENT), (segment(0.8, 0.2, 0.62, 0.36, 0.05), PARCHMENT),
                (segment(0.62, 0.36, 0.8, 0.36, 0.05), PARCHMENT)]
    if name == "Teleport":
        return [(ring(0.5, 0.5, 0.34, 0.07), VIOLET), (ring(0.5, 0.5, 0.22, 0.07), (130, 200, 255, 255)),
                (disc(0.5, 0.5, 0.08), PARCHMENT)]
    raise KeyError(name)


def button_ground(u, v):
    """A dark stone face with a gold rim and a lit top."""
    edge = min(u, v, 1.0 - u, 1.0 - v)
    if edge < 0.05:
        return GOLD
    light = 1.0 + 0.5 * (0.5 - v)
    return (int(46 * light), int(38 * light), int(32 * light), 255)


def action_button(px, region, name):
    paint(px, region, outlined(action_layers(name)), button_ground)


# ---- The statistics: Stat1 to Stat12 ----

def stat_layers(number):
    if number == 1:  # mana regeneration
        return [(drop(0.42, 0.6, 0.24), MANA), (plus(0.78, 0.26, 0.16, 0.1), PARCHMENT)]
    if number == 2:  # life regeneration
        return [(heart(0.42, 0.55, 0.3), LIFE), (plus(0.78, 0.26, 0.16, 0.1), PARCHMENT)]
    if number == 3:  # damage
        return sword(0.16, 0.84, 0.86, 0.14, 1.3)
    if number == 4:  # moving speed: a running arrow
        return [(polygon([(0.1, 0.35), (0.55, 0.35), (0.55, 0.15), (0.92, 0.5), (0.55, 0.85), (0.55, 0.65),
                          (0.1, 0.65)]), PARCHMENT)]
    if number == 5:  # attack speed: a sword with speed lines
        return sword(0.3, 0.8, 0.9, 0.2, 1.2) + [(segment(0.05, 0.35, 0.35, 0.35, 0.09), GOLD),
                                                 (segment(0.05, 0.55, 0.25, 0.55, 0.09), GOLD)]
    if number == 6:  # resistance: a shield with a star
        return [(shield(0.5, 0.52, 0.8, 0.84), VIOLET), (star(0.5, 0.45, 0.25), PARCHMENT)]
    if number == 7:  # range: a target
        return [(ring(0.5, 0.5, 0.38, 0.12), PARCHMENT), (ring(0.5, 0.5, 0.18, 0.12), LIFE),
                (disc(0.5, 0.5, 0.07), PARCHMENT)]
    if number == 8:  # mana: a drop
        return [(drop(0.5, 0.62, 0.28), MANA)]
    if number == 9:  # life: a heart
        return [(heart(0.5, 0.52, 0.38), LIFE)]
    if number == 10:  # armour: a steel shield with its boss
        return [(shield(0.5, 0.52, 0.8, 0.84), STEEL), (disc(0.5, 0.42, 0.12), GOLD)]
    if number == 11:  # fumble: a broken sword
        return [(segment(0.15, 0.85, 0.45, 0.55, 0.13), STEEL), (segment(0.58, 0.42, 0.88, 0.12, 0.13), STEEL),
                (segment(0.3, 0.4, 0.6, 0.7, 0.09), LIFE)]
    if number == 12:  # critical: a burst
        return [(star(0.5, 0.5, 0.48, 8, 0.45), GOLD), (disc(0.5, 0.5, 0.14), PARCHMENT)]
    raise KeyError(number)


def stat(px, region, number):
    paint(px, region, outlined(stat_layers(number), 0.06))


# ---- The start menus' shop strip ----

SHOP_RED = (150, 32, 30, 255)


def shop_strip(px, region):
    """The left menu's scrolling shop strip: a red band between gold rims,
    with a row of gold coins, so that it reads as the shop's and not as a
    bare bar."""
    _x0, _y0, w, h = region
    aspect = h / float(w)
    layers = [(lambda u, v: True, SHOP_RED),
              (lambda u, v: v < 0.14 or v > 0.86, GOLD)]
    for k in range(5):
        cx = 0.1 + 0.2 * k
        layers.append((ellipse(cx, 0.5, 0.26 * aspect, 0.26), DARK))
        layers.append((ellipse(cx, 0.5, 0.22 * aspect, 0.22), GOLD))
        layers.append((lambda u, v, cx=cx: abs(u - cx) <= 0.03 * aspect and abs(v - 0.5) <= 0.12, WOOD))
    paint(px, region, layers)
