"""The textures of the FX and state-FX models: every "fx" line of
Tools/ModelGen/GameModels.txt names its kind and a texture
"<element><kind>.tga", which is painted here, 32 x 32, in the element's
colour with the pattern of the kind, into the "Textures" folder beside the
model (where the renderer looks for a model's textures): a projectile's ball
bright along its middle, a beam bright along its axis and fading to its
edges, a zone faint at its centre and strong at its rim, an aura fading
towards its top, a burst's puff bright at its heart. "Empty" paints nothing
(alpha 0)."""
import math
import os

from GeneratedFiles import tga_bytes

SIZE = 32

# The elements' colours, chosen apart from each other, from the floor and
# wall colours of the levels and from the renderer's missing-texture magenta.
ELEMENTS = {
    "Fire": (255, 110, 20),
    "Frost": (110, 200, 255),
    "Arcane": (170, 90, 255),
    "Shadow": (120, 60, 170),
    "Poison": (110, 220, 40),
    "Holy": (255, 235, 120),
    "Gold": (255, 200, 0),
    "Heal": (90, 255, 150),
    "Mana": (60, 110, 255),
    "Blood": (210, 20, 30),
    "Earth": (230, 170, 70),
    "Steel": (225, 230, 240),
    "Wind": (150, 255, 225),
    "Smoke": (185, 185, 200),
    "Wood": (170, 110, 50),
    "Love": (255, 120, 170),
    "Empty": (0, 0, 0),
}
KINDS = ("projectile", "beam", "zone", "aura", "burst")


def models():
    """(model file under Data, kind, texture) of each "fx" line of the model description."""
    description = os.path.join(os.path.dirname(__file__), "..", "ModelGen", "GameModels.txt")
    out = []
    with open(description) as lines:
        for line in lines:
            words = line.split()
            if len(words) >= 6 and words[0] == "fx":
                out.append((words[1], words[2], words[5]))
    return out


def element_of(texture, kind):
    """The element of a texture "<element><Kind>.tga"; a fault when it is no such name."""
    suffix = kind.capitalize() + ".tga"
    if kind not in KINDS or not texture.endswith(suffix) or texture[: -len(suffix)] not in ELEMENTS:
        raise ValueError(f"the texture {texture} of a {kind} is not <element>{suffix}")
    return texture[: -len(suffix)]


def mix(colour, towards, amount):
    return tuple(round(c + (t - c) * amount) for c, t in zip(colour, towards))


def paint(kind, colour, empty):
    """The rows of the kind's texture: u across, v down (v 0 the top row)."""
    rows = []
    for y in range(SIZE):
        v = (y + 0.5) / SIZE
        row = []
        for x in range(SIZE):
            u = (x + 0.5) / SIZE
            # A light ripple along u, so the surface is seen to turn.
            ripple = 0.5 + 0.5 * math.cos(u * 2 * math.pi * 4)
            if kind == "projectile":
                middle = 1 - abs(2 * v - 1)
                light, alpha = 0.45 * middle + 0.1 * ripple, 0.8 + 0.2 * middle
            elif kind == "beam":
                middle = 1 - abs(2 * v - 1)
                light, alpha = 0.6 * middle ** 2, middle ** 0.5
            elif kind == "zone":
                light, alpha = 0.3 * v ** 4, 0.25 + 0.6 * v ** 2 + 0.1 * ripple
            elif kind == "aura":
                # Strong at the feet and still seen at the top, where the
                # character's head shows through it.
                light, alpha = 0.15 + 0.2 * ripple * (1 - v), 0.3 + 0.6 * (1 - v)
            else:  # burst
                middle = 1 - abs(2 * v - 1)
                light, alpha = 0.5 * middle, 0.6 + 0.4 * middle
            r, g, b = mix(colour, (255, 255, 255), light)
            row.append((r, g, b, 0 if empty else round(255 * min(1.0, alpha))))
        rows.append(row)
    return tga_bytes(rows)


def files():
    out = {}
    for model, kind, texture in models():
        element = element_of(texture, kind)
        path = os.path.dirname(model) + "/Textures/" + texture
        out[path] = paint(kind, ELEMENTS[element], element == "Empty")
    return out
