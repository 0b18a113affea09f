"""What the match draws around the heroes: Demo_Tokyo's camera context, the
floor and wall textures of the
levels ("Textures" of each level's folder) and of the level skins, which the
rooms read ("LevelSkin/<skin>/Textures"), and the colours of the selection,
highlight, team and click rings under "Cursors/Textures", and the plain colours of the weapons, the treasure chest,
the bomb and the traps' models; the monsters' bodies in two tones of their colour and the crates' planks. Each
texture lies where the renderer looks for its model's: beside the model or in the "Textures" folder beside it. The
models themselves are written by Tools/ModelGen."""

from GeneratedFiles import tga_bytes

LEVELS = ["Demo_Tokyo", "Crypt01", "Tuto01", "Arena_Egypt", "L2P_Solo"]
SKINS = ["Pirate_Cave", "Dracula", "Egypt"]

# A tile of two tones with a darker joint along two of its edges.
FLOOR_TONES = ((150, 135, 105), (125, 112, 88))
FLOOR_JOINT = (70, 62, 50)
WALL_TONES = ((95, 95, 125), (80, 80, 108))


def tile(tones, joint=None, size=8):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if joint is not None and (x == 0 or y == 0):
                r, g, b = joint
            else:
                r, g, b = tones[((x // (size // 2)) + (y // (size // 2))) % 2]
            row.append((r, g, b, 255))
        rows.append(row)
    return tga_bytes(rows)


# A crate's planks: light wood with darker joints, and a darker board across.
PLANKS = ((185, 140, 80), (165, 122, 68))
PLANK_JOINT = (95, 65, 35)


def flat(colour):
    return tga_bytes([[(colour[0], colour[1], colour[2], 255)] * 4 for _ in range(4)])


# The ring textures, by the stem of the ring models of "Data/Cursors/".
RING_COLOURS = {
    "SelectEnemy": (220, 40, 40),
    "SelectTeam": (60, 200, 80),
    "SelectNeutral": (230, 210, 60),
    "HighlightEnemy": (255, 110, 110),
    "HighlightTeam": (140, 240, 150),
    "HighlightNeutral": (250, 240, 150),
    "Attack": (255, 120, 0),
    "Fight": (180, 60, 200),
    "TeamBlue": (40, 110, 255),
    "TeamRed": (230, 40, 40),
    "HeroBlue": (90, 170, 255),
    "HeroRed": (255, 100, 100),
    "Monster": (170, 90, 30),
    "GotoLeaver": (90, 200, 255),
    "GotoLoser": (255, 150, 90),
    "Zone": (230, 230, 230),
}


# Demo_Tokyo's own camera context: a higher view over the whole level, which
# the match load adds to the configuration's contexts.
DEMO_CAMERA = """<?xml version="1.0"?>
<Camera>
    <Contexts>
        <Overview>
            <AngleV>60</AngleV>
            <Distance>32</Distance>
            <Pos>
                <RangeDist>(10,40)</RangeDist>
            </Pos>
        </Overview>
    </Contexts>
</Camera>
"""


def files():
    # The arena is the demo rooms again: the same view.
    out = {"3d/Level/Demo_Tokyo/Camera.xml": DEMO_CAMERA, "3d/Level/Arena_Egypt/Camera.xml": DEMO_CAMERA}
    floor = tile(FLOOR_TONES, FLOOR_JOINT)
    wall = tile(WALL_TONES)
    for folder in [f"3d/Level/{level}/Textures/" for level in LEVELS] + [
        f"3d/Level/LevelSkin/{skin}/Textures/" for skin in SKINS
    ]:
        out[folder + "Floor.tga"] = floor
        out[folder + "Wall.tga"] = wall
    # The tutorials' marks, apart from each other and from the floor: the
    # switch's lever red with a yellow handle, the finish mark green.
    for level in ["Tuto01", "L2P_Solo"]:
        out[f"3d/Level/{level}/Textures/Lever.tga"] = flat((215, 45, 40))
        out[f"3d/Level/{level}/Textures/Handle.tga"] = flat((250, 220, 30))
        out[f"3d/Level/{level}/Textures/Finish.tga"] = flat((60, 215, 90))
    # Demo_Tokyo's vase (the arena is its rooms again), glazed teal apart
    # from the floor, the walls and the blue nameplates,
    # and the sensor's patch orange.
    for level in ["Demo_Tokyo", "Arena_Egypt"]:
        out[f"3d/Level/{level}/Textures/Vase.tga"] = flat((40, 190, 190))
        out[f"3d/Level/{level}/Textures/Sensor.tga"] = flat((235, 125, 30))
    for hero in ["Wizard", "Thief", "Executioner"]:
        out[f"3d/Weapons/{hero}/Textures/sword.tga"] = flat((170, 175, 185))
    out["3d/Skin/Treasure/Textures/box.tga"] = flat((220, 180, 40))
    out["3d/Skin/Cases/Textures/box.tga"] = tile(PLANKS, PLANK_JOINT)
    # The bomb: black iron, a hemp fuse and its burning tip.
    out["3d/Skin/Bomb/Textures/box.tga"] = flat((30, 30, 36))
    out["3d/Skin/Bomb/Textures/Fuse.tga"] = flat((190, 160, 110))
    out["3d/Skin/Bomb/Textures/Spark.tga"] = flat((255, 190, 40))
    # The mine and the totem the traps lay.
    out["FX/Reservoir_FX/Textures/box.tga"] = flat((110, 110, 120))
    for name, colour in RING_COLOURS.items():
        out[f"Cursors/Textures/{name}.tga"] = flat(colour)
    return out
