"""The level files beside the level models: Data/3d/Level/<name>/<name>.xmd
("LevelInfo", "GameEvents", "MecaLinks", "MecaInit") for the demo level, its
room and the first tutorial, the compiled-in mechanism templates and monster
redirections. The tutorial's texts are labels of Data/Local; the formatted
ones name the player's keys ("$KEYLEFT", "$KEYRIGHT")."""


def xml(element, depth=0):
    """An element as (name, text) or (name, [children]); lines indented by four."""
    name, content = element
    pad = "    " * depth
    if isinstance(content, list):
        if not content:
            return [f"{pad}<{name}/>"]
        lines = [f"{pad}<{name}>"]
        for child in content:
            lines += xml(child, depth + 1)
        return lines + [f"{pad}</{name}>"]
    return [f"{pad}<{name}>{content}</{name}>"]


def document(root, children):
    return "\n".join(['<?xml version="1.0"?>'] + xml((root, children))) + "\n"


def leaf(name, state):
    return [("Name", name), ("State", state)]


def operator(kind, left, right):
    return [("Type", kind), ("Condition", left), ("Condition", right)]


def action(name, target, params=(), delay=None):
    children = [("Name", name), ("Target", target), ("ParamList", [("Param", p) for p in params])]
    if delay is not None:
        children.append(("Delay", delay))
    return ("Action", children)


def link(on, actions, actions_else=()):
    children = [("On", on), ("ActionList", list(actions))]
    if actions_else:
        children.append(("ActionListElse", list(actions_else)))
    return ("Link", children)


def meca(name, *settings):
    return ("Meca", [("Name", name)] + list(settings))


# Active zones: the "SetState" action reaches only an active one.
def spawn_zone(name, itinerary, init_spawn):
    return meca(name, ("State", "SpawnZone_Active"), ("Timer", "30"), ("ReSpawn", "1"), ("InitSpawn", init_spawn),
                ("MaxSpawn", "3"),
                ("IdWayForGroupMonster", [("ItineraireID", str(itinerary)), ("WPIndex", "1")]),
                ("SpawnList", [("Element", [("Name", "Skeleton"), ("Number", "2")])]))


# A zone that lays one crate at load and never again.
def crate_zone(name, crate, breakable):
    return meca(name, ("State", "SpawnZone_Active"), ("ReSpawn", "0"), ("InitSpawn", "1"), ("MaxSpawn", "0"),
                ("SpawnList", [("Case", [("Name", crate), ("Number", "1"), ("BreakableCase", breakable)])]))


DEMO_TOKYO = [
    # An arena opens on the match at once: no title or text, so no box.
    ("LevelInfo", [("Comment", [("Title", ""), ("Text", ""), ("Popup", ""), ("Localized", "0")]),
                  # The lobby's mode, advised size and difficulty.
                  ("Type", "OneChestForAll"), ("AdviseNumPlayer", "2v2"), ("Difficulty", "Level1"),
                  # The lighting skin: "Light.nif" of Data/3d/Level/LevelSkin/Dracula.
                  ("Skin", "Dracula")]),
    ("GameEvents", [("OnStart", [action("SetState", "Switch", ["Switch_Off"])])]),
    ("MecaLinks", [
        # The switch opens the corridor door after two seconds; off, it closes at once.
        link(leaf("Switch", "Switch_On"), [action("SetState", "Door", ["Door_Open"], "2.0")],
             [action("SetState", "Door", ["Door_Close"])]),
        # The sensor tells who walks onto its patch of floor: entered, then in,
        # and left when the patch is empty again.
        link(leaf("Sensor_Area", "Area_In"),
             [action("SetState", "Sensor", ["Sensor_Enter"], "0.0"), action("SetState", "Sensor", ["Sensor_In"], "0.0")],
             [action("SetState", "Sensor", ["Sensor_Leave"], "0.0")]),
        # The gate opens when its switch is on and someone stands at the sensor.
        link(operator("AND", leaf("Gate_Switch", "Switch_On"), leaf("Sensor", "Sensor_In")),
             [action("SetState", "Gate_BreakDoor", ["BreakableDoor_Open"])],
             [action("SetState", "Gate_BreakDoor", ["BreakableDoor_Close"])]),
        # The cow cannon wakes aimed at team 2 when the chest is opened; its
        # switch, once activated, turns it on team 1 (on) or team 2 (off).
        link(leaf("Chest", "Chest_Open"), [action("ChangeTeam", "CowCannon", ["Team2"], "1.0")]),
        link(leaf("CowCannon_Switch", "Switch_On"), [action("ChangeTeam", "CowCannon", ["Team1"], "1.0")]),
        link(leaf("CowCannon_Switch", "Switch_Off"), [action("ChangeTeam", "CowCannon", ["Team2"], "1.0")]),
        link(leaf("Sensor", "Sensor_Enter"), [action("SetState", "MonsterSpawn_1", ["SpawnZone_Spawn"])]),
        # The level trap fires while someone stands on the plate in its line
        # of fire (the floor spikes beside it hurt on their own).
        link(leaf("TrapPlate", "Area_In"), [action("SetState", "LevelTrap", ["Trap_Competence"])],
             [action("SetState", "LevelTrap", ["Trap_Disable"], "0.5")]),
    ]),
    ("MecaInit", [
        meca("Switch", ("State", "Switch_Off")),
        meca("Door", ("State", "Door_Close")),
        meca("Door_Area", ("State", "Area_Close")),
        meca("Gate_BreakDoor", ("State", "BreakableDoor_Close"), ("HP", "300")),
        meca("Gate_Area", ("State", "Area_Close")),
        meca("Gate_Switch", ("State", "Switch_Off")),
        meca("Chest", ("State", "Chest_Close")),
        meca("Sensor", ("State", "Sensor_Leave"), ("Radius", "3")),
        meca("Sensor_Area", ("State", "Area_Empty")),
        meca("TrapPlate", ("State", "Area_Empty")),
        meca("Vase", ("State", "Breakable_Normal"), ("HP", "1")),
        meca("FloorTrap", ("State", "Area_Trap"), ("Inherit", "FloorSpikes")),
        meca("LevelTrap", ("State", "Trap_Disable"), ("Inherit", "LevelFire")),
        meca("SpawnTeam1", ("Team", "Team1")),
        meca("SpawnTeam2", ("Team", "Team2")),
        meca("Treasure", ("State", "SpawnZone_Active"), ("Skin", "PirateChest"), ("Team", "Team1"), ("Spawn", "1")),
        meca("FinishRed", ("Team", "Team1")),
        meca("FinishBlue", ("Team", "Team2")),
        spawn_zone("MonsterSpawn_1", 1, "0"),
        spawn_zone("MonsterSpawn_2", 1, "1"),
        # A crate that bursts where it lands in the red room, a barrel that lies in the blue one.
        crate_zone("Crate_1", "Crate", "1"),
        crate_zone("Crate_2", "Barrel", "0"),
        meca("CowCannon", ("State", "UnActive")),
        meca("CowCannon_Switch", ("State", "UnActive")),
    ] + [meca(f"Waypoint_{i}", ("ItineraireID", "1"), ("WPIndex", str(i))) for i in range(1, 5)]),
]

# A room's names are its own: the level prefixes them per placed instance.
CRYPT01 = [
    ("MecaLinks", [
        link(leaf("Door_Sensor", "Area_In"), [action("SetState", "Door", ["Door_Open"], "1.0")],
             [action("SetState", "Door", ["Door_Close"], "3.0")]),
    ]),
    ("MecaInit", [
        meca("Door", ("State", "Door_Close")),
        meca("Door_Area", ("State", "Area_Close")),
        meca("Door_Sensor", ("State", "Area_Empty")),
    ]),
]

# Tuto01: orders are taken only once the preparation is over, so the
# tutorial has none (both timer flags); the switch arms the finish, and the
# hero who stands on it with the switch on wins the one round. Nothing there
# waits for a respawn wave or asks for spells, items or a treasure: the HUD
# shows no respawn countdown and none of its lower windows (the objective,
# the treasure bars, the spells and the inventory).
TUTO01_FLAGS = ["LockPreparationTimer=1", "DisablePreparationTimer=1", "DisableTreasureGames=1", "DisableXPBar=1",
                "LockXPBar=1", "DisableRespawnTimer=1", "HideBottomUI=1"]


def gui(label, delay="0.0"):
    return action("GAMEACTION", "GUI", ["INFOMSG", label], delay)


def game(words, delay="0.0"):
    return action("GAMEACTION", "GAME", words, delay)


TUTO01 = [
    ("LevelInfo", [("Tutorial", [("Flag", flag) for flag in TUTO01_FLAGS]),
                   ("Comment", [("Title", "TUTO01_TITLE"), ("Text", "TUTO01_TEXT"), ("Popup", "TUTO01_MOVE"),
                                ("Localized", "1")])]),
    ("GameEvents", [("OnStart", [gui("TUTO01_MOVE")]),
                    ("OnDeath", [game(["RESPAWN", "5"]), gui("TUTO01_DEATH")])]),
    ("MecaLinks", [
        link(leaf("Switch", "Switch_On"), [gui("TUTO01_GO", "0.5")]),
        link(operator("AND", leaf("Finish", "Area_In"), leaf("Switch", "Switch_On")),
             [gui("TUTO01_DONE"), game(["WIN"], "0.5")]),
    ]),
    ("MecaInit", [
        meca("SpawnTeam1", ("Team", "Team1")),
        meca("Switch", ("State", "Switch_Off")),
        meca("Finish", ("State", "Area_Empty")),
    ]),
]

TEMPLATES = [
    ("Meca", [("Name", "FloorSpikes"),
              ("DefinitionArea", [("Damage", "20"), ("DamageType", "Physic"), ("Timer", "1.0")])]),
    ("Meca", [("Name", "LevelFire"), ("NameCompetence", "TrapFire"),
              ("DefinitionTrap", [("DamageMin", "10"), ("DamageMax", "15"), ("Raydamage", "0.5"),
                                  ("DamageType", "Magic"), ("Frequency", "2.0"), ("NavMapCollision", "1"),
                                  ("AnimationSpeed", "8"), ("CastTime", "0.5")])]),
]

MONSTER_REDIRECTS = [("Skeleton", "BigDaddy")]


def files():
    return {
        "3d/Level/Demo_Tokyo/Demo_Tokyo.xmd": document("Level", DEMO_TOKYO),
        "3d/Level/Crypt01/Crypt01.xmd": document("Level", CRYPT01),
        "3d/Level/Tuto01/Tuto01.xmd": document("Level", TUTO01),
        "3d/Level/LevelSkin/Common/Meca/AreaTraps_Templates.xml": document("Templates", TEMPLATES),
        "3d/Monsters/MonsterRedirect.xml": document("MonsterRedirect", MONSTER_REDIRECTS),
    }
