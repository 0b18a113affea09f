#!/usr/bin/env bash
# The level Demo_Tokyo launched directly, headless, with the committed orders
# script: the match camera is built by the match load, its free state
# entered, and it follows the local hero (the Wizard) from the hero's spawn
# point; the run ends normally with the camera state left and released.
# Usage: CameraFollowsTheHero.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script Tests/Thalk/App/Data/CorridorWalk.txt \
    > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
LOG="$WORK/out"
for line in "Match started" "Enter CStateCameraFree" "Camera follows Wizard at 4.000000 6.000000" \
    "Exit CStateCameraFree" "CActorCamera released"; do
    grep -qF -- "$line" "$LOG" || fail "the log does not show \"$line\""
done
entered="$(grep -nF "Enter CStateCameraFree" "$LOG" | head -n 1 | cut -d: -f1)"
follows="$(grep -nF "Camera follows" "$LOG" | head -n 1 | cut -d: -f1)"
[ "$follows" -gt "$entered" ] || fail "the camera followed the hero before its free state was entered"
[ "$(grep -v '^[ |]*$' "$LOG" | tail -n 1 | sed 's/^[ |]*//')" = "Exit" ] || fail "the run did not end normally"
exit 0
