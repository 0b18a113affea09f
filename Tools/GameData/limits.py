"""The character attribute limits, Data/3d/Skin/CharacterLimit.xml: a minimum
and a maximum per attribute, in the order the match reads them."""

LIMITS = [
    ("RegenV", 0, 50), ("RegenM", 0, 50), ("VRegenV", 0, 10), ("VRegenM", 0, 10),
    # 7.0 is the fast-run speed.
    ("VD", 0.5, 7.0), ("VA", 0.2, 3.0),
    ("DgMin", 0, 500), ("DgMax", 0, 500), ("Ar", 0, 90), ("Re", 0, 90), ("Critique", 0, 100), ("Fumble", 0, 100),
    ("LifeStealFromLife", 0, 100), ("ManaStealFromMana", 0, 100), ("ManaStealFromLife", 0, 100),
    ("LifeStealFromMana", 0, 100), ("ManaDamage", 0, 500),
]


def files():
    lines = ['<?xml version="1.0"?>', "<CharacterLimit>"]
    for name, low, high in LIMITS:
        lines.append(f"    <{name}Min>{low}</{name}Min>")
        lines.append(f"    <{name}Max>{high}</{name}Max>")
    lines.append("</CharacterLimit>")
    return {"3d/Skin/CharacterLimit.xml": "\n".join(lines) + "\n"}
