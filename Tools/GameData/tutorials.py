"""The tutorial levels' description files, Data/3d/Level/<name>/<name>.xmd:
the tutorial flags and comment of "LevelInfo", the game events and the links
that drive the tutorial. The texts are labels of Data/Local; the formatted
ones name the player's keys ("$KEYLEFT", "$KEYRIGHT")."""

INDENT = "    "


def action(name, target, params, delay):
    lines = ["<Action>", f"{INDENT}<Name>{name}</Name>", f"{INDENT}<Target>{target}</Target>",
             f"{INDENT}<ParamList>"]
    lines += [f"{INDENT * 2}<Param>{p}</Param>" for p in params]
    lines += [f"{INDENT}</ParamList>", f"{INDENT}<Delay>{delay}</Delay>", "</Action>"]
    return lines


def element(name, children):
    return [f"<{name}>"] + [INDENT + line for line in children] + [f"</{name}>"]


def text(name, value):
    return [f"<{name}>{value}</{name}>"]


def gui(label, delay=0.0):
    return action("GAMEACTION", "GUI", ["INFOMSG", label], delay)


def game(words, delay=0.0):
    return action("GAMEACTION", "GAME", words, delay)


# Tuto01: the preparation timer is locked until the hero pulls the switch;
# then the preparation ends and the hero walks to the finish zone.
LEVEL_INFO = element("LevelInfo", (
    element("Tutorial", sum((text("Flag", flag) for flag in (
        "LockPreparationTimer=1", "DisableTreasureGames=1", "DisableXPBar=1", "LockXPBar=1")), []))
    + element("Comment", text("Title", "TUTO01_TITLE") + text("Text", "TUTO01_TEXT")
              + text("Popup", "TUTO01_MOVE") + text("Localized", 1))))
GAME_EVENTS = element("GameEvents", element("OnStart", gui("TUTO01_MOVE"))
                      + element("OnDeath", game(["RESPAWN", "5"]) + gui("TUTO01_DEATH")))
MECA_LINKS = element("MecaLinks", element("Link", (
    element("On", text("Name", "Switch") + text("State", "Switch_On"))
    + element("ActionList", game(["SETFLAGS", "DisablePreparationTimer=1"], 0.5) + gui("TUTO01_GO", 0.5)))))
TUTO01 = element("Level", LEVEL_INFO + GAME_EVENTS + MECA_LINKS)


def files():
    return {"3d/Level/Tuto01/Tuto01.xmd": '<?xml version="1.0"?>\n' + "\n".join(TUTO01) + "\n"}
