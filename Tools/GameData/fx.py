"""The FX definitions: the list Data/FX/FX.xml ("FX" children naming each
FX in index order) and one Data/FX/<name>.xml per FX with the markups its
reader counts. Four competences per hero class, two item FX, "Teleport",
one passive and one "ActivableOnOff", the two shots of the level's
mechanisms and the two shots of the monsters."""

# The markups every FX has, in the reader's order, with their defaults.
BASE = dict(Category="Degat", LaunchType="Target", EffectArea="Unity", Type="Magic", Speed=0, Mana=0, Duration=0,
            CoolDown=0, Concentration=0, Incantation=0, Range=0, Target="Ennemies")
ORDER = ["Category", "LaunchType", "EffectArea", "Type", "Speed", "Mana", "Duration", "CoolDown", "Competence",
         "Logo", "Dg", "StateFXList", "Concentration", "Incantation", "Range", "Target", "AffectedTarget",
         "SpawnFXZoneOn", "UseLauncherAttribute", "DispellState"]


def fx(name, **values):
    return name, {**BASE, "Logo": name, **values}


def dg(low, high):
    return f"<DgMin>{low}</DgMin><DgMax>{high}</DgMax><PMRec>0</PMRec>"


def states(low, high, *names):
    entries = "".join(f"<StateFX><Name>{n}</Name><Affected>Target</Affected><StackLimit>1</StackLimit></StateFX>"
                      for n in names)
    return f"<Duration><Min>{low}</Min><Max>{high}</Max></Duration>{entries}"


FXS = [
    # Wizard
    fx("Fireball", Competence="Wizard", Mana=15, CoolDown=3, Range=8, Incantation=0.5, Concentration=0.2, Speed=10,
       Dg=dg(18, 26)),
    fx("FrostBolt", Competence="Wizard", Category="Reduction", Mana=12, CoolDown=4, Range=8, Incantation=0.4,
       Concentration=0.2, Speed=10, Dg=dg(8, 12), StateFXList=states(4, 4, "Slow")),
    fx("Silence", Competence="Wizard", Category="Malediction", Mana=20, CoolDown=10, Range=6, Incantation=0.5,
       StateFXList=states(4, 4, "Silence")),
    fx("Dispel", Competence="Wizard", Category="Dispell", Type="Pure", Mana=10, CoolDown=6, Range=6,
       Incantation=0.3, Target="All", DispellState="Malediction"),
    # Thief
    fx("PoisonBlade", Competence="Thief", Category="Malediction", Type="Physic", Mana=8, CoolDown=5, Range=1,
       UseLauncherAttribute=1, StateFXList=states(5, 5, "Poison")),
    fx("Vanish", Competence="Thief", Category="Special", Type="Pure", Mana=15, CoolDown=12, Target="Me",
       StateFXList=states(8, 8, "Invisibility")),
    fx("Sprint", Competence="Thief", Category="Augmentation", Type="Pure", Mana=10, CoolDown=8, Target="Me",
       StateFXList=states(5, 5, "Haste")),
    fx("Ambush", Competence="Thief", Type="Physic", Mana=12, CoolDown=6, Range=1, UseLauncherAttribute=1,
       Dg=dg(15, 20)),
    # Executioner
    fx("Stomp", Competence="Executioner", Category="Alteration", Type="Physic", EffectArea="Z2", Mana=15,
       CoolDown=8, Incantation=0.6, SpawnFXZoneOn="Launcher", Dg=dg(10, 14), StateFXList=states(2, 2, "Stun")),
    fx("Roar", Competence="Executioner", Category="Malediction", Type="Pure", EffectArea="Z3", Mana=20,
       CoolDown=15, StateFXList=states(4, 4, "Terror")),
    fx("Hex", Competence="Executioner", Category="Malediction", Mana=18, CoolDown=12, Range=5, Incantation=0.4,
       StateFXList=states(6, 6, "Curse")),
    fx("Bulwark", Competence="Executioner", Category="Benediction", Type="Pure", Mana=12, CoolDown=10, Target="Me",
       StateFXList=states(10, 10, "Fortitude", "ImmuneToMalediction")),
    # Items
    fx("LifeElixir", Category="Soin", Type="Pure", Target="Me", StateFXList=states(6, 6, "Regeneration")),
    fx("ManaElixir", Category="Soin", Type="Pure", Target="Me", Dg=dg(0, 0)),
    # Others
    fx("Teleport", Category="Special", LaunchType="Area", Type="Pure", Mana=25, CoolDown=20, Range=12,
       Incantation=1.0, Target="All"),
    fx("ThornAura", Category="Augmentation", LaunchType="Passive", Type="Pure", Target="Me"),
    fx("ManaShield", Category="Benediction", LaunchType="ActivableOnOff", Type="Pure", Mana=5, Target="Me",
       ManaCostDuringActivation=2),
    # Level mechanisms: the level trap's projectile and the cow cannon's shot.
    fx("TrapFire", Type="Magic", Speed=8, Range=12, Target="All", Dg=dg(10, 15)),
    fx("FXProjectilCow", Type="Physic", Speed=6, Target="All", Dg=dg(20, 30)),
    # Traps: the mine and the totem lay their trap ("SkinTrap", its model
    # "FXFile") where they are cast; the trap launches the "Competence" FX.
    fx("Mine", Category="Special", LaunchType="Area", Type="Pure", Mana=10, CoolDown=8, Range=4, Target="All",
       FXFile="Mine.nif", Competence="MineBlast", SkinTrap="<Name>Mine</Name>"),
    fx("MineBlast", LaunchType="Area", EffectArea="Z2", Type="Physic", Target="Ennemies", Dg=dg(20, 30)),
    fx("Totem", Category="Special", LaunchType="Area", Type="Pure", Mana=15, CoolDown=20, Range=4, Target="All",
       FXFile="Totem.nif", Competence="TotemAura", SkinTrap="<Name>Totem</Name>"),
    fx("TotemAura", Category="Reduction", LaunchType="Area", EffectArea="Z3", Type="Pure", Target="Ennemies",
       StateFXList=states(3, 3, "Slow")),
    # A breakable crate's effect where it lands.
    fx("CrateBurst", LaunchType="Area", EffectArea="Z2", Type="Physic", Target="All", Dg=dg(5, 10)),
    # Monsters: the caster's attack FX and the patrol healer's projectile.
    fx("MonsterBolt", Type="Magic", Speed=10, Range=7, Dg=dg(6, 9)),
    fx("Confiotte_Projectil", Type="Magic", Speed=8, Range=6, Dg=dg(4, 7)),
]

# The competences a class has beyond those its FX name (a trap FX names the FX its trap launches).
CLASS_EXTRAS = {"Thief": ["Mine"]}


def competences(hero_class):
    """The class's competence FX, in the order of the list."""
    return [name for name, values in FXS if values.get("Competence") == hero_class] + CLASS_EXTRAS.get(hero_class, [])


def files():
    out = {}
    names = []
    for name, values in FXS:
        names.append(name)
        keys = [k for k in ORDER if k in values] + [k for k in values if k not in ORDER]
        lines = ['<?xml version="1.0"?>', "<FX>"]
        lines += [f"    <{key}>{values[key]}</{key}>" for key in keys]
        lines.append("</FX>")
        out[f"FX/{name}.xml"] = "\n".join(lines) + "\n"
    out["FX/FX.xml"] = "\n".join(['<?xml version="1.0"?>', "<FXList>"] + [f"    <FX>{n}</FX>" for n in names] +
                                 ["</FXList>"]) + "\n"
    return out
