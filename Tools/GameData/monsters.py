"""The monsters: the compiled-in list Data/3d/Monsters/MonsterList.xml and
each monster's data file beside its model, Data/3d/Monsters/<Name>/<Name>.xml.
"BigDaddy" is the patrol tank the demo level's spawn zones create (through
the redirection of "Skeleton"); its keys are the character's, then the
monster's radii and experience."""

import heroes

MONSTERS = [
    dict(Name="BigDaddy", PV=120, PM=0, RegenV=0.5, RegenM=0.0, VRegenV=1.0, VRegenM=1.0, VD=2.0, VA=1.0, Port=1.5,
         Ar=15, Re=5, Critique=5, Fumble=5, CharacterScale=1.0, Size=1.0, LimitSight=40.0, DgMin=6, DgMax=10,
         XP=40, ZXP=12.0, ZA=5.0, ZM=10.0),
]

MONSTER_KEYS = ["XP", "ZXP", "ZA", "ZM"]


def files():
    out = {}
    names = []
    for monster in MONSTERS:
        lines = ['<?xml version="1.0"?>', "<Character>"]
        lines += [f"    <{key}>{monster[key]}</{key}>" for key in heroes.KEYS]
        lines.append(f"    <Dg><DgMin>{monster['DgMin']}</DgMin><DgMax>{monster['DgMax']}</DgMax></Dg>")
        lines += [f"    <{key}>{monster[key]}</{key}>" for key in MONSTER_KEYS]
        lines.append("</Character>")
        out[f"3d/Monsters/{monster['Name']}/{monster['Name']}.xml"] = "\n".join(lines) + "\n"
        names.append(monster["Name"])
    out["3d/Monsters/MonsterList.xml"] = "\n".join(
        ['<?xml version="1.0"?>', "<MonsterList>"] + [f"    <Monster>{name}</Monster>" for name in names]
        + ["</MonsterList>"]) + "\n"
    return out
