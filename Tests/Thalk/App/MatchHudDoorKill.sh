#!/usr/bin/env bash
# Demo_Tokyo launched directly with the game's GUI: the Wizard opens the
# corridor's door by its switch, the Thief walks into the door's passage and
# the Wizard pulls the switch again; the closing door crushes the Thief and
# the HUD's kill feed tells the door's kill, and the door then closes.
# Usage: MatchHudDoorKill.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script Tests/Thalk/App/Data/DoorKill.txt -match_seed 11 \
    > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
grep -qF "Door Door_Close -> Door_Open" "$WORK/out" || fail "the door did not open"
grep -qF "Match HUD line: Player1 was crushed by a door." "$WORK/out" || fail "the kill feed has no door kill"
line() { grep -nF -- "$1" "$WORK/out" | tail -n 1 | cut -d: -f1; }
[ "$(line "was crushed by a door.")" -lt "$(line "Door Door_Open -> Door_Close")" ] ||
    fail "the door closed before it crushed the Thief"
grep -qF "killed Player1" "$WORK/out" && fail "the door's kill was told as a hero's kill"
grep -q "The match layout lacks" "$WORK/out" && fail "the match layout lacks a window the HUD uses"
exit 0
