"""The throwables' and traps' definition files: the crate list
Data/3d/Skin/Cases/CaseList.xml (a breakable crate that bursts where it
lands and a plain barrel) and one Data/3d/Skin/Trap/<name>.xml per trap (a
mine that hides and fires once at enemies, a totem that fires at once and
stays). Their models are written by Tools/ModelGen, their FX by fx.py."""

from levels import document

# name, model file, the FX launched where it lands (None: nothing)
CASES = [("Crate", "Crate.nif", "CrateBurst"), ("Barrel", "Barrel.nif", None)]

# The trap keys in the order the trap reads them.
TRAPS = [
    dict(Name="Mine", TriggerTarget="Ennemies", PV=30, Ar=0, Re=0, TriggerRay=1.5, TimerBeforeHide=1.0, LifeTime=60,
         TrapMaxNumber=2, TotemType=0),
    dict(Name="Totem", TriggerTarget="All", PV=80, Ar=10, Re=10, TriggerRay=-1, TimerBeforeHide=0, LifeTime=20,
         TrapMaxNumber=1, TotemType=1),
]


def case(name, model, on_throw):
    children = [("CaseFile", model), ("Name", name)]
    if on_throw:
        children.append(("OnThrow", [("FX", on_throw)]))
    return ("Case", children)


def files():
    out = {"3d/Skin/Cases/CaseList.xml": document("CaseList", [case(*c) for c in CASES])}
    for trap in TRAPS:
        out[f"3d/Skin/Trap/{trap['Name']}.xml"] = document("Trap", [(k, str(v)) for k, v in trap.items()])
    return out
