"""The heroes' and monsters' body textures: each character's skin, hair,
clothes and face painted in the bands Tools/ModelGen maps its body with
(torso and head v 0-0.5 from the top of the head down to the hips or the
robe's hem, legs 0.5-0.75 from the hips down, arms 0.75-1 from the shoulder
down; u once around each part, a quarter turn the front). The builds are
the ones Tools/ModelGen/GameModels.txt gives: a head's size and a robe's hem
move the torso band's rows."""

from GeneratedFiles import tga_bytes

WIDTH, HEIGHT = 32, 64
SKIN = (225, 180, 145)
PALE = (235, 225, 215)

# The torso takes the colour that tells the character apart on the screen.
# The figure of each character: its robe's hem (0 for none) and head size
# from its build, then its colours and the features of its head ("beard",
# "mask", "hood", "helmet", "bun", "flat" hair, "bald").
FIGURES = {
    "3d/Heroes/Wizard/Wizard.tga": dict(
        robe=0.3, head=1.0, skin=SKIN, hair=(225, 225, 230), torso=(150, 70, 200), trim=(225, 185, 60),
        legs=(70, 40, 100), boots=(80, 55, 35), sleeves=(150, 70, 200), head_look="beard"),
    "3d/Heroes/Thief/Thief.tga": dict(
        robe=0, head=1.05, skin=SKIN, hair=(40, 30, 25), torso=(60, 170, 70), trim=(35, 30, 30),
        legs=(60, 170, 70), boots=(30, 28, 25), sleeves=(60, 170, 70), head_look="mask"),
    "3d/Heroes/Executioner/Executioner.tga": dict(
        robe=0, head=0.95, skin=(215, 160, 120), hair=(30, 25, 25), torso=(210, 120, 40), trim=(60, 45, 35),
        legs=(45, 40, 40), boots=(70, 45, 30), sleeves=(215, 160, 120), head_look="bald"),
    "3d/Monsters/BigDaddy/BigDaddy.tga": dict(
        robe=0, head=0.9, skin=(205, 160, 130), hair=(205, 160, 130), torso=(120, 100, 80), trim=(70, 55, 40),
        legs=(70, 80, 110), boots=(50, 40, 30), sleeves=(205, 160, 130), head_look="bald"),
    "3d/Monsters/GrandMa/GrandMa.tga": dict(
        robe=0.35, head=1.15, skin=PALE, hair=(235, 235, 240), torso=(200, 180, 210), trim=(245, 245, 245),
        legs=(120, 100, 130), boots=(60, 45, 45), sleeves=(180, 160, 195), head_look="bun"),
    "3d/Monsters/Gunter_Melee/Gunter_Melee.tga": dict(
        robe=0, head=1.0, skin=SKIN, hair=(130, 135, 140), torso=(90, 140, 60), trim=(60, 50, 35),
        legs=(70, 100, 50), boots=(35, 30, 25), sleeves=(80, 125, 55), head_look="helmet"),
    "3d/Monsters/Gunter_Wizard/Gunter_Wizard.tga": dict(
        robe=0.3, head=1.0, skin=SKIN, hair=(45, 95, 125), torso=(60, 120, 150), trim=(200, 200, 210),
        legs=(40, 80, 105), boots=(35, 30, 25), sleeves=(55, 110, 140), head_look="hood"),
    "3d/Monsters/Franky/Franky.tga": dict(
        robe=0, head=0.85, skin=(110, 170, 110), hair=(25, 25, 25), torso=(55, 55, 65), trim=(110, 110, 120),
        legs=(40, 40, 50), boots=(25, 25, 25), sleeves=(55, 55, 65), head_look="flat"),
    "3d/Monsters/Dracula/Dracula.tga": dict(
        robe=0.15, head=0.95, skin=PALE, hair=(20, 15, 25), torso=(60, 40, 70), trim=(175, 25, 35),
        legs=(30, 25, 35), boots=(20, 20, 20), sleeves=(60, 40, 70), head_look="flat"),
}


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


def head_texel(f, z, front):
    """The head at the unscaled height z, front the distance of u from the
    face's middle (0 to 0.5)."""
    look = f["head_look"]
    eye = 1.765 < z < 1.805 and 0.03 < front < 0.09
    if look == "hood":
        return (235, 220, 150) if eye else shade(f["hair"], 0.9)
    if look == "helmet" and z > 1.81:
        return f["hair"]
    if look == "bald":
        hair = False
    elif look == "bun":
        hair = z > 1.84 or (front > 0.2 and z > 1.72)
    elif look == "flat":
        hair = z > 1.86 or (front > 0.25 and z > 1.74)
    else:
        hair = z > 1.87 or (front > 0.22 and z > 1.74)
    if hair:
        return f["hair"]
    if eye:
        return (30, 30, 45)
    if look == "mask" and 1.75 < z < 1.82:
        return (25, 25, 30)
    if look == "beard" and z < 1.75 and front < 0.2:
        return f["hair"]
    if 1.715 < z < 1.728 and front < 0.03:
        return (150, 70, 65)  # the mouth
    return f["skin"]


def texel(f, u, v):
    front = min(abs(u - 0.25), 1.0 - abs(u - 0.25))
    robe = f["robe"]
    bottom = robe if robe > 0 else 0.95
    top = 1.62 + 0.33 * f["head"]
    if v < 0.5:
        z = top - v / 0.5 * (top - bottom)
        if z > 1.62:
            z = 1.62 + (z - 1.62) / f["head"]
        if z > 1.66:
            return head_texel(f, z, front)
        if z > 1.58:
            return f["skin"] if f["head_look"] != "hood" else shade(f["hair"], 0.9)
        if 1.0 < z < 1.07:
            return f["trim"]
        if z < bottom + 0.06:
            return f["trim"]  # the robe's hem
        if 1.45 < z < 1.52 or (front < 0.02 and z > 1.07):
            return shade(f["trim"], 1.1)  # the collar and the front's seam
        return f["torso"]
    if v < 0.75:
        z = (0.75 - v) * 4 * 1.02
        if z < 0.16:
            return f["boots"]
        return f["legs"]
    z = 0.95 + (1.0 - v) * 4 * 0.63
    if z < 1.04:
        return f["skin"]
    if z < 1.09:
        return f["trim"]  # the cuff
    return f["sleeves"]


def figure(f):
    return tga_bytes(
        [
            [(*texel(f, (x + 0.5) / WIDTH, (y + 0.5) / HEIGHT), 255) for x in range(WIDTH)]
            for y in range(HEIGHT)
        ]
    )


def files():
    return {name: figure(f) for name, f in FIGURES.items()}
