#!/usr/bin/env python3
"""Writes the game's definition files into the data folder, one module per
kind of file:
    Tools/GameData/MakeGameData.py Data           writes them
    Tools/GameData/MakeGameData.py --check Data   fails when a file differs"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import heroes  # noqa: E402
import levels  # noqa: E402
import limits  # noqa: E402

MODULES = [heroes, levels, limits]


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    root = args[0]
    stale = []
    for module in MODULES:
        for relative, text in sorted(module.files().items()):
            path = os.path.join(root, relative)
            if check:
                try:
                    with open(path, encoding="utf-8", newline="") as f:
                        if f.read() == text:
                            continue
                except OSError:
                    pass
                stale.append(relative)
                continue
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(text)
    for relative in stale:
        print(f"{relative} differs from what Tools/GameData writes", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
