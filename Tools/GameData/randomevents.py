"""The random events compiled into the program,
Data/RandomEvents/RandomEvents.xml: how many events a round gets, the minute
intervals of the first and the later events, and the nine games with their
durations and weights."""
from levels import document

COUNTS = [(100, 100)]
FIRST_EVENT = [(1, 2, 65), (2, 3, 20), (3, 4, 15)]
OTHER_EVENTS = [(1, 2, 45), (2, 3, 35), (3, 4, 20)]
# name, duration min, duration max, speed bonus, weight
EVENTS = [
    ("123Soleil", 3, 3, None, 2), ("Dark", 50, 70, None, 4), ("Speedy", 15, 30, 3.5, 2), ("Bomb", 15, 35, None, 2),
    ("OnBoardCamera", 30, 70, None, 0), ("Silence", 15, 25, None, 3), ("Reroll", None, None, None, 1),
    ("UpsideDown", 20, 40, None, 3), ("DontTouch", 20, 40, None, 0),
]


def intervals(entries):
    return [("Interval", [("Probability", w), ("BornMin", low), ("BornMax", high)]) for low, high, w in entries]


def event(name, low, high, bonus, weight):
    children = [("Name", name)]
    for key, value in (("DurationMin", low), ("DurationMax", high), ("SpeedBonus", bonus)):
        if value is not None:
            children.append((key, value))
    return ("Events", children + [("Probability", weight)])


def files():
    children = [
        ("RandomEventsNumber", [("Events", [("Number", n), ("Probability", w)]) for n, w in COUNTS]),
        ("RandomEventsTime", [("FirstEvent", intervals(FIRST_EVENT)), ("OtherEvents", intervals(OTHER_EVENTS))]),
        ("RandomEventsDetermination", [event(*e) for e in EVENTS]),
    ]
    return {"RandomEvents/RandomEvents.xml": document("RandomEvents", children)}
