"""The FX definitions: the list Data/FX/FX.xml ("FX" children naming each
FX in index order) and one definition per FX with the markups its reader
counts, as Data/FX/<name>.xml or, for an FX with a folder of its own models,
Data/FX/<name>/<name>.xml. The hero classes' first competences, two item FX,
"Teleport", one passive and one "ActivableOnOff", the two shots of the level's
mechanisms, the traps and their blasts, the crate's burst, the monsters'
shots, then at least one FX of each FX actor class of the match's class
table, the treasure chest's "ChestLove", a random FX with its success and
failure, a summon, then the rest of the classes' competences (Tools/GameData/
heroes.py lays them out in schools). New FX join the end of the list: the index of an FX
is what game commands carry. Beside them: Data/FX/FXClasses.xml, the actor
class of each FX whose name the match's class table lacks, and
Data/FX/ModelDurations.xml, the animation frames of every FX model."""

# The markups every FX has, in the reader's order, with their defaults.
BASE = dict(Category="Degat", LaunchType="Target", EffectArea="Unity", Type="Magic", Speed=0, Mana=0, Duration=0,
            CoolDown=0, Concentration=0, Incantation=0, Range=0, Target="Ennemies")
ORDER = ["Category", "LaunchType", "EffectArea", "Type", "Speed", "Mana", "Duration", "CoolDown", "Competence",
         "Logo", "Dg", "StateFXList", "Concentration", "Incantation", "Range", "Target", "AffectedTarget",
         "SpawnFXZoneOn", "UseLauncherAttribute", "DispellState", "Random", "SummonedMonster", "SummonList",
         "SubFXs", "DataShow"]

# The FX whose definition sits in its own folder beside its models.
FOLDERS = {"Fireball", "ChestLove"}


# The model of an FX's main piece is its own, named after it
# (Tools/ModelGen/GameModels.txt draws each in its kind and element), but
# where the name is taken by a trap's model.
OWN_MODELS = {"Mine": "MineLay.nif", "Totem": "TotemLay.nif"}


def fx(name, **values):
    # The zones choose whom they hit by AffectedTarget: the FX's own Target unless it says otherwise.
    merged = {**BASE, "Logo": name, "SubFXs": main(OWN_MODELS.get(name, name + ".nif")), **values}
    merged.setdefault("AffectedTarget", merged["Target"])
    return name, merged


def dg(low, high):
    return f"<DgMin>{low}</DgMin><DgMax>{high}</DgMax><PMRec>0</PMRec>"


def sub(*pieces):
    """SubFXs: (name, file, start, extra markups) per piece."""
    out = []
    for name, file, start, extra in pieces:
        out.append(f"<FX><Name>{name}</Name><File>{file}</File><Start>{start}</Start>{extra}</FX>")
    return "".join(out)


def main(file="FxEmpty.nif", follow=""):
    nexts = "".join(f"<Next>{n}</Next>" for n in follow.split()) if follow else ""
    return sub(("Main", file, "Concentration", nexts))


def states(low, high, *names):
    entries = "".join(f"<StateFX><Name>{n}</Name><Affected>Target</Affected><StackLimit>1</StackLimit></StateFX>"
                      for n in names)
    return f"<Duration><Min>{low}</Min><Max>{high}</Max></Duration>{entries}"


FXS = [
    # Wizard
    fx("Fireball", Competence="Wizard", Mana=15, CoolDown=3, Range=8, Incantation=0.5, Concentration=0.2, Speed=10,
       Dg=dg(18, 26), SubFXs=main("Fireball.nif")),
    fx("FrostBolt", Competence="Wizard", Category="Reduction", Mana=12, CoolDown=4, Range=8, Incantation=0.4,
       Concentration=0.2, Speed=10, Dg=dg(8, 12), StateFXList=states(4, 4, "Slow")),
    fx("Silence", Competence="Wizard", Category="Malediction", Mana=20, CoolDown=10, Range=6, Incantation=0.5,
       StateFXList=states(4, 4, "Silence")),
    fx("Dispel", Competence="Wizard", Category="Dispell", Type="Pure", Ultime=1, Mana=10, CoolDown=6, Range=6,
       Incantation=0.3, Target="All", DispellState="Malediction"),
    # Thief
    fx("PoisonBlade", Competence="Thief", Category="Malediction", Type="Physic", Mana=8, CoolDown=5, Range=1,
       UseLauncherAttribute=1, StateFXList=states(5, 5, "Poison")),
    fx("Vanish", Competence="Thief", Category="Special", Type="Pure", Mana=15, CoolDown=12, Target="Me",
       StateFXList=states(8, 8, "Invisibility")),
    fx("Sprint", Competence="Thief", Category="Augmentation", Type="Pure", Mana=10, CoolDown=8, Target="Me",
       StateFXList=states(5, 5, "Haste")),
    # The strike leaves its model a second and follows with a puff of smoke.
    fx("Ambush", Competence="Thief", Type="Physic", Ultime=1, Mana=12, Duration=1, CoolDown=6, Range=1, UseLauncherAttribute=1,
       Dg=dg(15, 20), SubFXs=sub(("Main", "Ambush.nif", "Concentration", "<Next>Smoke</Next>"),
                                 ("Smoke", "Death_Pouf.nif", "Unknown", ""))),
    # Executioner
    fx("Stomp", Competence="Executioner", Category="Alteration", Type="Physic", EffectArea="Z2", Mana=15,
       CoolDown=8, Incantation=0.6, SpawnFXZoneOn="Launcher", Dg=dg(10, 14), StateFXList=states(2, 2, "Stun")),
    fx("Roar", Competence="Executioner", Category="Malediction", Type="Pure", EffectArea="Z3", Mana=20,
       CoolDown=15, StateFXList=states(4, 4, "Terror")),
    fx("Hex", Competence="Executioner", Category="Malediction", Mana=18, CoolDown=12, Range=5, Incantation=0.4,
       StateFXList=states(6, 6, "Curse")),
    # Shields a friend, or the Executioner itself.
    fx("Bulwark", Competence="Executioner", Category="Benediction", Type="Pure", Ultime=1, Mana=12, CoolDown=10, Range=5,
       Target="Friends", StateFXList=states(10, 10, "Fortitude", "ImmuneToMalediction")),
    # Items
    fx("LifeElixir", Category="Soin", Type="Pure", Target="Me", StateFXList=states(6, 6, "Regeneration")),
    fx("ManaElixir", Category="Soin", Type="Pure", Target="Me", Dg=dg(0, 0)),
    # Others
    # The HUD's teleport onto a teammate picked on the map, wherever it stands.
    fx("Teleport", Category="Special", Type="Pure", Mana=25, CoolDown=20, Range=1000, LineOfSight=0,
       Incantation=1.0, Target="FriendsNotMe"),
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
    # The fifth competence of the Wizard and the Executioner.
    fx("ChuteDetoile", Competence="Wizard", Category="Degat", Mana=25, CoolDown=12, Range=8, Incantation=0.8,
       Dg=dg(20, 30)),
    # The Thief's fifth competence is the "Mine" (CLASS_EXTRAS); its trick stays an FX of the list.
    fx("Fourberie", Competence="Thief", Category="Augmentation", Type="Pure", Mana=10, CoolDown=10, Target="Me",
       StateFXList=states(6, 6, "Backstab")),
    fx("CoupDeBoule", Competence="Executioner", Type="Physic", Mana=10, CoolDown=6, Range=1, Dg=dg(12, 18),
       StateFXList=states(1, 1, "Stun")),
    # One FX of each FX actor class of the match's class table.
    fx("MagicStar", Competence="Wizard", CoolDown=2, Incantation=0.3, Speed=12, Range=8, Mana=5, Dg=dg(6, 9), SubFXs=sub(("Main", "MagicStar.nif", "Concentration",
                                                                      "<Next>End</Next>"),
                                                                     ("End", "Death_Pouf.nif", "Unknown", ""))),
    # The ball rolls its range: 10 units at 8 a second.
    fx("Rock_Ball", Type="Physic", Speed=8, Duration=1.25, Range=10, Target="All", Dg=dg(10, 16)),
    fx("FortAlamo", Competence="Executioner", Category="Benediction", LaunchType="Area", EffectArea="Z3", Type="Pure", Mana=20, CoolDown=20,
       Range=6, Target="Friends", StateFXList=states(8, 8, "Fortitude")),
    fx("Item_MineSlow", Category="Reduction", LaunchType="Area", Type="Pure", Range=4, Target="Ennemies",
       StateFXList=states(4, 4, "Slow")),
    fx("BrouillardEpais", Competence="Wizard", Category="Malediction", LaunchType="Area", EffectArea="Z3", Type="Pure",
       Duration=6, Mana=20, CoolDown=14, Incantation=0.5, Range=8, DgTimer=1, StateFXList=states(2, 2, "Silence")),
    fx("Drain_Infernal", Competence="Wizard", Category="Degat", Mana=10, CoolDown=8, Duration=3, Range=6, DgTimer=0.5, Dg=dg(2, 3),
       LifeStealFromLife=0.5, SubFXs=main("Beam.nif")),
    # The insult reaches the enemies within its zone around the Executioner,
    # centre to centre: it is cast from a range that leaves room for both
    # bodies within the zone.
    fx("TaMereElleadelaBarbe", Competence="Executioner", Category="Malediction", CoolDown=10, EffectArea="Z2", Type="Pure", Mana=15, Range=1,
       StateFXList=states(3, 3, "Terror")),
    fx("CommeUnRock", Competence="Executioner", Category="Augmentation", LaunchType="Passive", Type="Pure", Target="Me",
       StateFXList=states(0, 0, "Fortitude")),
    fx("HopCpourmoi", Competence="Thief", Category="Special", Type="Pure", Mana=10, CoolDown=15, Range=1, Target="Ennemies"),
    fx("Jsuisplusla_Jsuisla", Competence="Thief", Category="Special", LaunchType="Area", Type="Pure", Mana=15,
       CoolDown=12, Range=10,
       Target="All"),
    fx("Cercledefeu", Competence="Wizard", Category="Degat", LaunchType="Area", EffectArea="Z2", Mana=25,
       CoolDown=18, Incantation=0.6, Duration=5, Range=6,
       DgTimer=1, Dg=dg(4, 6)),
    fx("Sautdansletas", Competence="Executioner", Category="Degat", LaunchType="Area", Type="Physic", Mana=20,
       CoolDown=18, Range=7),
    fx("Sautdansletas_Result", Category="Degat", LaunchType="Area", EffectArea="Z2", Type="Physic", Dg=dg(10, 15)),
    # Its outcome lands on its launcher: the thief works on himself.
    fx("ChirurgieAveugle", Competence="Thief", Category="Soin", Type="Pure", Mana=10, CoolDown=8, Target="Me",
       Random="<Proba>30</Proba><Success>ChirurgieAveugle_1</Success><Failure>ChirurgieAveugle_2</Failure>",
       DataShow="<Data>Random</Data><FX><Success>DgMax</Success></FX><FX><Failure>DgMax</Failure></FX>"),
    fx("ChirurgieAveugle_1", Category="Soin", Type="Pure", Target="Me", Dg=dg(-30, -20),
       DataShow="<Data>DgMax</Data>"),
    fx("ChirurgieAveugle_2", Category="Degat", Type="Pure", Target="Me", Dg=dg(5, 10),
       DataShow="<Data>DgMax</Data>"),
    # Summoned within two units of its caster.
    fx("Summon_Vegas", Category="Invocation", LaunchType="Activable", EffectArea="Z2", Type="Pure", Mana=30,
       CoolDown=30, Target="Me", SummonedMonster="BigDaddy",
       SummonList="<Summon><Type>Monster</Type><Name>BigDaddy</Name><Proba>3</Proba></Summon>"),
    fx("ChestLove", Category="Special", Type="Pure", Target="All", SubFXs=main("ChestLove.nif")),
    # The rest of each class's competences, so that every school of the spell
    # shop is full: thirteen a class, the last of each school its ultimate.
    # Wizard
    fx("LimitationDeVitesse", Competence="Wizard", Category="Reduction", Ultime=1, Mana=28, CoolDown=25, Range=8,
       Incantation=0.6, Dg=dg(15, 22), StateFXList=states(8, 8, "Slow")),
    fx("Halte", Competence="Wizard", Category="Alteration", Ultime=1, Mana=30, CoolDown=25, Range=8,
       Incantation=0.6, Dg=dg(15, 20), StateFXList=states(3, 3, "Stun")),
    # A bolt that flies straight on through whoever stands in its way.
    fx("ArcaneOrb", Competence="Wizard", LaunchType="Area", Mana=18, Duration=2, CoolDown=7, Range=10,
       Incantation=0.4, Speed=5, Target="All", Dg=dg(12, 18)),
    # Summoned within two units of its caster, as the Vegas one.
    fx("Summon_Gunter", Competence="Wizard", Category="Invocation", LaunchType="Activable", EffectArea="Z2",
       Type="Pure", Mana=35, CoolDown=40, Incantation=1.0, Target="Me", SummonedMonster="Gunter_Melee",
       SummonList="<Summon><Type>Monster</Type><Name>Gunter_Melee</Name><Proba>2</Proba></Summon>"),
    # Thief
    # The knives deal their own damage, not the thief's weapon draw.
    fx("Lancer_de_Couteau", Competence="Thief", Type="Physic", Ultime=1, Mana=20, CoolDown=20, Range=8,
       Dg=dg(25, 35)),
    fx("VosPapiers", Competence="Thief", Category="Malediction", LaunchType="Area", EffectArea="Z3", Type="Pure",
       Ultime=1, Mana=25, Duration=6, CoolDown=25, Range=6, DgTimer=1, StateFXList=states(3, 3, "Poison")),
    fx("PrecisPointuAffute", Competence="Thief", Category="Augmentation", LaunchType="Passive", Type="Pure",
       Target="Me", StateFXList=states(0, 0, "Precision")),
    fx("JmeDonneLeSpeed", Competence="Thief", Category="Augmentation", Type="Pure", Mana=12, CoolDown=14,
       Target="Me", StateFXList=states(6, 6, "Haste", "Evasion")),
    # Executioner
    fx("360DeMammouth", Competence="Executioner", LaunchType="Area", EffectArea="Z2", Type="Physic", Mana=12,
       CoolDown=7, Incantation=0.4, SpawnFXZoneOn="Launcher", UseLauncherAttribute=1, Dg=dg(12, 18)),
    fx("Fissure", Competence="Executioner", Category="Alteration", Type="Physic", Ultime=1, Mana=25, CoolDown=25,
       Range=5, Incantation=0.6, Dg=dg(20, 28), StateFXList=states(2, 2, "Stun")),
    fx("MaledictionduSang", Competence="Executioner", Category="Malediction", Ultime=1, Mana=25, CoolDown=30,
       Range=6, Incantation=0.6, Dg=dg(10, 14), StateFXList=states(8, 8, "Bleeding")),
    # A chain that holds an enemy back while it lasts.
    fx("DefenseurCentral", Competence="Executioner", Category="Reduction", Type="Physic", Mana=15, Duration=4,
       CoolDown=14, Range=5, DgTimer=1, Dg=dg(3, 5), StateFXList=states(2, 2, "Slow")),
]

# The actor class of the main piece of each FX whose name the match's class
# table does not hold (Data/FX/FXClasses.xml); the table's names keep theirs.
OWN_CLASSES = {
    "Fireball": "FXTargetProjectil", "FrostBolt": "FXTargetProjectil", "TrapFire": "FXForwardProjectil",
    "MonsterBolt": "FXTargetProjectil",
    "Silence": "FXInstantResult", "Dispel": "FXInstantResult", "PoisonBlade": "FXInstantResult",
    "Vanish": "FXInstantResult", "Sprint": "FXInstantResult", "Ambush": "FXInstantResult",
    "Hex": "FXInstantResult", "Bulwark": "FXInstantResult", "LifeElixir": "FXInstantResult",
    "ManaElixir": "FXInstantResult", "ChestLove": "FXInstantResult",
    "Stomp": "FXInstantZone", "Roar": "FXInstantZone", "MineBlast": "FXInstantZone", "TotemAura": "FXInstantZone",
    "CrateBurst": "FXInstantZone",
    "ThornAura": "FXPassive", "ManaShield": "FXPassive",
    "Mine": "FXMine", "Totem": "FXMine",
    "ArcaneOrb": "FXForwardProjectil", "Summon_Gunter": "FXSummon",
}

# The competences a class has beyond those its FX name (a trap FX names the FX its trap launches).
CLASS_EXTRAS = {"Thief": ["Mine"]}


# The animation length in frames at 30 a second of the FX models, looked up
# by lower-case file name: every FX and state-FX model that
# Tools/ModelGen/GameModels.txt writes has its row (its frames here, else
# DEFAULT_FRAMES), and the shared reservoir's effects that other data may name.
DEFAULT_FRAMES = 30
MODEL_FRAMES = {
    "aimant.nif": 50, "bigpince.nif": 5, "breakcasefx.nif": 30, "butterfly.nif": 239, "death_pouf.nif": 45,
    "fire_timingarea.nif": 150, "fxempty.nif": 5, "levelup.nif": 60, "lucioles.nif": 239, "pikes_area.nif": 21,
    "rest.nif": 60, "projectil.nif": 15, "fireball.nif": 15, "trailbolt.nif": 15, "beam.nif": 30,
}


def fx_models():
    """The FX and state-FX model files the model description writes."""
    import os
    description = os.path.join(os.path.dirname(__file__), "..", "ModelGen", "GameModels.txt")
    models = []
    with open(description) as lines:
        for line in lines:
            words = line.split()
            if len(words) >= 2 and not words[0].startswith("#") and words[1].split("/")[0] in ("FX", "StateFX"):
                models.append(words[1].split("/")[-1].lower())
    return models


def model_durations():
    rows = dict(MODEL_FRAMES)
    for model in fx_models():
        rows.setdefault(model, DEFAULT_FRAMES)
    lines = ['<?xml version="1.0"?>', "<ModelDurations>"]
    lines += [f"    <Model><File>{name}</File><Frames>{rows[name]}</Frames></Model>" for name in sorted(rows)]
    return "\n".join(lines + ["</ModelDurations>"]) + "\n"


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
        path = f"FX/{name}/{name}.xml" if name in FOLDERS else f"FX/{name}.xml"
        out[path] = "\n".join(lines) + "\n"
    out["FX/ModelDurations.xml"] = model_durations()
    out["FX/FXClasses.xml"] = "\n".join(
        ['<?xml version="1.0"?>', "<FXClasses>"] +
        [f"    <FX><Name>{n}</Name><Class>{OWN_CLASSES[n]}</Class></FX>" for n in names if n in OWN_CLASSES] +
        ["</FXClasses>"]) + "\n"
    out["FX/FX.xml"] = "\n".join(['<?xml version="1.0"?>', "<FXList>"] + [f"    <FX>{n}</FX>" for n in names] +
                                 ["</FXList>"]) + "\n"
    return out
