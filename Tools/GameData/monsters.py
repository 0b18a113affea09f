"""The monsters: the compiled-in list Data/3d/Monsters/MonsterList.xml and
each monster's data file beside its model, Data/3d/Monsters/<Name>/<Name>.xml.
Six monsters, one of each behaviour: "Gunter_Melee" hits in melee,
"Gunter_Wizard" shoots its attack FX and casts two competences drawn by
weight (a third entry of weight 0 and no name is skipped), "BigDaddy" (the
patrol tank the demo level's spawn zones create through the redirection of
"Skeleton") and "GrandMa" (the patrol healer, whose blow is its projectile)
patrol, "Franky" is the mini-boss and "Dracula" the boss, each with its
"SpecialCompetence" and the "LoveBonus" its death moves. The keys are the
character's, then the monster's radii, experience, attack FX and competences."""

import heroes

BASE = dict(PM=0, RegenV=0.5, RegenM=0.0, VRegenV=1.0, VRegenM=1.0, VD=2.0, VA=1.0, Port=1.5, Ar=10, Re=5,
            Critique=5, Fumble=5, CharacterScale=1.0, Size=1.0, LimitSight=40.0)


def monster(name, **values):
    return dict(BASE, Name=name, **values)


MONSTERS = [
    monster("BigDaddy", PV=120, Ar=15, DgMin=6, DgMax=10, XP=40, ZXP=12.0, ZA=5.0, ZM=10.0),
    monster("Dracula", PV=400, PM=200, Ar=25, Re=15, VA=1.2, Size=1.5, DgMin=15, DgMax=25, XP=150, ZXP=15.0,
            ZA=6.0, ZM=14.0, Competences=(4.0, 6.0, [(1, "Stomp")]), Special=("Roar", 8.0, 12.0), LoveBonus=25),
    monster("Franky", PV=250, PM=100, Ar=20, Re=10, DgMin=10, DgMax=18, XP=90, ZXP=12.0, ZA=5.0, ZM=12.0,
            Special=("Stomp", 6.0, 9.0), LoveBonus=10),
    monster("GrandMa", PV=80, PM=50, Ar=5, Port=6.0, DgMin=3, DgMax=5, XP=30, ZXP=12.0, ZA=6.0, ZM=10.0),
    monster("Gunter_Melee", PV=60, VD=1.0, DgMin=5, DgMax=9, XP=20, ZXP=10.0, ZA=5.0, ZM=10.0),
    monster("Gunter_Wizard", PV=50, PM=120, RegenM=2.0, Port=7.0, DgMin=4, DgMax=6, XP=25, ZXP=10.0, ZA=7.0,
            ZM=10.0, AttackFX=["MonsterBolt"],
            Competences=(2.0, 4.0, [(2, "FrostBolt"), (3, "Hex"), (0, None)])),
]

MONSTER_KEYS = ["XP", "ZXP", "ZA", "ZM"]


def data_file(monster):
    lines = ['<?xml version="1.0"?>', "<Character>"]
    lines += [f"    <{key}>{monster[key]}</{key}>" for key in heroes.KEYS]
    lines.append(f"    <Dg><DgMin>{monster['DgMin']}</DgMin><DgMax>{monster['DgMax']}</DgMax></Dg>")
    lines += [f"    <{key}>{monster[key]}</{key}>" for key in MONSTER_KEYS]
    lines += [f"    <AttackFX>{name}</AttackFX>" for name in monster.get("AttackFX", [])]
    if "Competences" in monster:
        low, high, entries = monster["Competences"]
        lines.append(f"    <CompetenceList><TimerMin>{low}</TimerMin><TimerMax>{high}</TimerMax>")
        for probability, name in entries:
            named = f"<Name>{name}</Name>" if name else ""
            lines.append(f"        <Competence><Probability>{probability}</Probability>{named}</Competence>")
        lines.append("    </CompetenceList>")
    if "Special" in monster:
        name, low, high = monster["Special"]
        lines.append(f"    <SpecialCompetence><Name>{name}</Name><TimerMin>{low}</TimerMin>"
                     f"<TimerMax>{high}</TimerMax></SpecialCompetence>")
        lines.append(f"    <LoveBonus>{monster['LoveBonus']}</LoveBonus>")
    lines.append("</Character>")
    return "\n".join(lines) + "\n"


def files():
    out = {}
    for monster in MONSTERS:
        out[f"3d/Monsters/{monster['Name']}/{monster['Name']}.xml"] = data_file(monster)
    out["3d/Monsters/MonsterList.xml"] = "\n".join(
        ['<?xml version="1.0"?>', "<MonsterList>"] + [f"    <Monster>{m['Name']}</Monster>" for m in MONSTERS]
        + ["</MonsterList>"]) + "\n"
    return out
