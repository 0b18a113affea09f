"""The hero classes' data files: Data/3d/Heroes/<Class>/<Class>.xml beside each
class's model. Every key the character and hero readers take is written; the
three classes cover the three path-finding size classes. Each class has
thirteen competences in three schools, as the spell shop lays them out: five
in the first school, four in each of the other two, the last of each school
an ultimate."""

import fx

# name, life, mana, regenerations (life, mana, their rates), speed, attack
# speed, range, armour, resistance, critical and fumble chances, scale, size,
# sight limit, damage range.
CLASSES = [
    dict(Name="Wizard", PV=80, PM=120, RegenV=1.0, RegenM=3.0, VRegenV=1.0, VRegenM=1.0, VD=2.5, VA=0.8, Port=6.0,
         Ar=5, Re=25, Critique=5, Fumble=5, CharacterScale=1.0, Size=1.0, LimitSight=40.0, DgMin=6, DgMax=10),
    dict(Name="Thief", PV=100, PM=60, RegenV=2.0, RegenM=1.5, VRegenV=1.0, VRegenM=1.0, VD=3.0, VA=1.4, Port=1.0,
         Ar=10, Re=10, Critique=15, Fumble=3, CharacterScale=1.0, Size=1.5, LimitSight=40.0, DgMin=8, DgMax=14),
    dict(Name="Executioner", PV=160, PM=40, RegenV=3.0, RegenM=1.0, VRegenV=1.0, VRegenM=1.0, VD=2.2, VA=0.9,
         Port=1.5, Ar=25, Re=5, Critique=8, Fumble=8, CharacterScale=1.2, Size=2.0, LimitSight=40.0, DgMin=14,
         DgMax=22),
]

# The keys in the order the character reader reads them.
KEYS = ["Name", "PV", "PM", "RegenV", "RegenM", "VRegenV", "VRegenM", "VD", "VA", "Port", "Ar", "Re", "Critique",
        "Fumble", "CharacterScale", "Size", "LimitSight"]


# The competences of each class by school, each FX of the FX list whose
# "Competence" is the class (the Thief's "Mine" names the FX its trap
# launches). The last of each school is its ultimate.
SCHOOLS = {
    "Wizard": [["Fireball", "FrostBolt", "MagicStar", "Cercledefeu", "Halte"],
               ["Silence", "ChuteDetoile", "BrouillardEpais", "LimitationDeVitesse"],
               ["Drain_Infernal", "ArcaneOrb", "Summon_Gunter", "Dispel"]],
    "Thief": [["PoisonBlade", "Vanish", "Fourberie", "HopCpourmoi", "Lancer_de_Couteau"],
              ["Sprint", "Mine", "ChirurgieAveugle", "VosPapiers"],
              ["PrecisPointuAffute", "Jsuisplusla_Jsuisla", "JmeDonneLeSpeed", "Ambush"]],
    "Executioner": [["Stomp", "Roar", "360DeMammouth", "Sautdansletas", "Fissure"],
                    ["Hex", "CoupDeBoule", "TaMereElleadelaBarbe", "MaledictionduSang"],
                    ["CommeUnRock", "FortAlamo", "DefenseurCentral", "Bulwark"]],
}
# The spell shop's room in each school.
SCHOOL_SIZES = [5, 4, 4]

# The hero keys after the character's: the class by its weapon, the passive
# attack FX and the attack FX (both none: every class strikes in melee).
HERO_KEYS = [("WeaponType", lambda hero: hero["Name"]), ("PassiveAttackFx", lambda hero: ""),
             ("AttackFX", lambda hero: "")]


def competence_lines(name):
    schools = SCHOOLS[name]
    assert [len(school) for school in schools] == SCHOOL_SIZES, name
    assert sorted(n for school in schools for n in school) == sorted(fx.competences(name)), name
    lines = ["    <CompetenceList>"]
    for index, school in enumerate(schools, start=1):
        lines.append(f"        <School{index}>")
        for number, competence in enumerate(school, start=1):
            lines.append(f"            <Competence><Name>{competence}</Name><Enable>1</Enable>"
                         f"<Ultime>{int(number == len(school))}</Ultime></Competence>")
        lines.append(f"        </School{index}>")
    lines.append("    </CompetenceList>")
    return lines


def files():
    out = {}
    for hero in CLASSES:
        lines = ['<?xml version="1.0"?>', "<Character>"]
        lines += [f"    <{key}>{hero[key]}</{key}>" for key in KEYS]
        lines.append(f"    <Dg><DgMin>{hero['DgMin']}</DgMin><DgMax>{hero['DgMax']}</DgMax></Dg>")
        lines += [f"    <{key}>{value(hero)}</{key}>" for key, value in HERO_KEYS]
        lines += competence_lines(hero["Name"])
        lines.append("</Character>")
        out[f"3d/Heroes/{hero['Name']}/{hero['Name']}.xml"] = "\n".join(lines) + "\n"
    # The classes the menus offer without the game center, in their order.
    out["3d/Heroes/HeroList.xml"] = "\n".join(['<?xml version="1.0"?>', "<HeroList>"] + [
        f"    <Hero>{hero['Name']}</Hero>" for hero in CLASSES] + ["</HeroList>"]) + "\n"
    return out
