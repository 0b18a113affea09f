#!/usr/bin/env python3
"""Writes the game's definition files into the data folder, one module per
kind of file:
    Tools/GameData/MakeGameData.py Data           writes them
    Tools/GameData/MakeGameData.py --check Data   fails when a file differs"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import GeneratedFiles  # noqa: E402
import fx  # noqa: E402
import heroes  # noqa: E402
import levels  # noqa: E402
import lobbylevels  # noqa: E402
import limits  # noqa: E402
import monsters  # noqa: E402
import scenery  # noqa: E402
import fxlooks  # noqa: E402
import figures  # noqa: E402
import randomevents  # noqa: E402
import skins  # noqa: E402
import statefx  # noqa: E402
import throwables  # noqa: E402

MODULES = [heroes, levels, limits, fx, statefx, lobbylevels, skins, monsters, throwables, scenery, fxlooks, figures, randomevents]


def files():
    out = {}
    for module in MODULES:
        out.update(module.files())
    return out


def main(argv):
    return GeneratedFiles.run(argv, __doc__, "Tools/GameData", files)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
