"""The state FX definitions, Data/StateFX/StateFX.xml: one "StateFX" element
each, with its duration range, family, optional terror, treasure and cooldown
flags, its model (a shell of its element's colour around the character it
alters, but for the invisibility states), and its "StateList" of
alterations (periodic damage, attribute bonus, curse, side attack, or a
specific state alone)."""


def bonus(name, value, always=None, stackable=False):
    parts = [f"<Name>{name}</Name>"]
    if always is not None:
        parts.append(f"<AlwaysApplied>{int(always)}</AlwaysApplied>")
    parts.append(f"<Value>{value}</Value>")
    state = "<Stackable>1</Stackable>" if stackable else ""
    return state + "<Bonus>" + "".join(parts) + "</Bonus>"


def damage(low, high, kind, timer):
    return (f"<Dg><DgMin>{low}</DgMin><DgMax>{high}</DgMax><DamageType>{kind}</DamageType>"
            f"<Timer>{timer}</Timer></Dg>")


def state(name):
    return f"<SpecificState>{name}</SpecificState>"


def curse(name, value):
    return f"<Curse><CursedAttribute>{name}</CursedAttribute><Value>{value}</Value></Curse>"


# name, (min, max) duration, family, alterations, extra markups
STATE_FX = [
    ("Slow", (4, 4), "Reduction", [bonus("VD", -1.0)], {}),
    ("Haste", (5, 5), "Augmentation", [bonus("VD", 1.5), bonus("VA", -0.2)], {}),
    ("Regeneration", (6, 6), "Benediction", [bonus("RegenV", 4, always=True)], {"CoolDown": 2}),
    ("Poison", (5, 5), "Malediction", [damage(3, 5, "Magic", 1.0)], {}),
    ("Stun", (2, 2), "Alteration", [state("Stun")], {}),
    ("Silence", (4, 4), "Malediction", [state("Silence")], {}),
    ("Invisibility", (8, 8), "Divers", [state("Invisible")], {"DisableWithTreasure": 1}),
    ("Curse", (6, 6), "Malediction",
     [state("Curse") + curse("AttackCursePV", 5), curse("DeathCursePV", 20), bonus("Ar", -10)], {}),
    ("Terror", (4, 4), "Malediction", [state("Terrorized")], {"TerrorState": 1}),
    ("ImmuneToMalediction", (5, 5), "Benediction", [state("ImmuneToMalediction")], {}),
    ("Fortitude", (10, 10), "Benediction", [bonus("PVMax", 20)], {}),
    # A trap that has hidden.
    ("Invisible", (1, 1), "Divers", [state("Invisible")], {}),
    # The treasure games' states: the deaf game, the silence game and the red-light game.
    ("Deaf", (10, 10), "Malediction", [state("Deaf")], {}),
    ("123Soleil", (5, 5), "Divers", [state("Detected")], {}),
    # Strikes from behind hurt twice as much, and three more.
    ("Backstab", (6, 6), "Augmentation",
     ["<SideAttackCapacity><SideConcerned>Back</SideConcerned><DgMinMultiplier>2</DgMinMultiplier>"
      "<DgMaxAdder>3</DgMaxAdder></SideAttackCapacity>"], {}),
    # The thief's sharp eye, its quick feet's dodge, and the blood curse's wound.
    ("Precision", (2, 2), "Augmentation", [bonus("Cr", 10)], {}),
    ("Evasion", (6, 6), "Augmentation", [bonus("Ar", 15)], {}),
    ("Bleeding", (8, 8), "Malediction", [damage(2, 3, "Physic", 1.0), bonus("RegenV", -2)], {}),
]


def files():
    lines = ['<?xml version="1.0"?>', "<StateFXList>"]
    for name, (low, high), family, alterations, extra in STATE_FX:
        lines.append("    <StateFX>")
        lines.append(f"        <Name>{name}</Name>")
        lines.append(f"        <Logo>{name}</Logo>")
        lines.append(f"        <Duration><Min>{low}</Min><Max>{high}</Max></Duration>")
        lines.append(f"        <StateFamily>{family}</StateFamily>")
        for key, value in extra.items():
            lines.append(f"        <{key}>{value}</{key}>")
        # Its shell, Tools/ModelGen/GameModels.txt's "StateFX/<name>.nif";
        # a state that makes its carrier invisible has none, since the match
        # shows that carrier faded and a shell would give it away.
        if state("Invisible") not in alterations:
            lines.append(f"        <FXFile>{name}.nif</FXFile>")
        lines.append("        <FXPosition><Position>Body</Position></FXPosition>")
        lines.append("        <StateList>")
        lines += [f"            <State>{alteration}</State>" for alteration in alterations]
        lines.append("        </StateList>")
        lines.append("    </StateFX>")
    lines.append("</StateFXList>")
    return {"StateFX/StateFX.xml": "\n".join(lines) + "\n"}
