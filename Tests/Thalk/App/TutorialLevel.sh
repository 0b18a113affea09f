#!/usr/bin/env bash
# The tutorial level Tuto01 launched directly, headless: its level file makes
# the match a game-events one with the tutorial's flags, the preparation
# is over at once (orders are taken only after it) and stays so, and the
# level's comment and its start actions show the tutorial text with the key
# names filled in.
# Usage: TutorialLevel.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

within_deadline "$PROGRAM" -level_name Tuto01 -match_script Tests/Thalk/App/Data/TutorialWait.txt \
    > "$WORK/out" 2> "$WORK/err" || fail "the run failed"

LOG="$WORK/out"
# Flags in order: DisablePreparationTimer, DisableTreasureGames, DisableXPBar,
# DisableRespawnTimer, LockPreparationTimer, LockXPBar, HideBottomUI, ModifyRespawnTime.
for line in "MecaManager : game-events level Tuto01, flags 11101100" \
    "MecaManager : 2 links evaluated at load over 3 mechanisms" "Match started" \
    "Tutorial box : Turn the camera with Q and D. Hold the right mouse button to walk towards the pointer, then click the switch to pull it." \
    "TIME_TO_GO" "Match kind 1, preparation time left -1.000000"; do
    grep -qF -- "$line" "$LOG" || fail "the log does not show \"$line\""
done
grep -qF -- '$KEY' "$LOG" && fail "a key label was left unformatted"
# Once for the level comment's pop-up, once for the start actions.
[ "$(grep -c "Tutorial box :" "$LOG")" -eq 2 ] || fail "the tutorial text was not shown exactly twice"
[ "$(grep -c "MecaManager : game event OnStart, 1 actions queued" "$LOG")" -eq 1 ] &&
    [ "$(grep -c "MecaManager : game event OnStart" "$LOG")" -eq 1 ] || fail "the start list was not queued exactly once"
[ "$(grep -v '^[ |]*$' "$LOG" | tail -n 1 | sed 's/^[ |]*//')" = "Exit" ] || fail "the run did not end normally"
exit 0
