#!/usr/bin/env bash
# The tutorial level Tuto01 launched directly, headless: its level file makes
# the match a game-events one with the tutorial's flags, the preparation
# is over at once (orders are taken only after it) and stays so, and the
# level's comment and its start actions show the tutorial text with the key
# names filled in. A second run plays it by scripted input on an off-screen
# GL device: OK closes the level's box and a click on the switch's lever
# sends the hero to pull it, which shows the next text (a screenshot after
# each step).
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

# The player's run: each input waits for what it acts on.
{
    await 10 "TIME_TO_GO"
    click 20 512 456
    await 40
    shot_keys 50
    click 100 648 396
    await 140 "Tutorial box : The switch is pulled"
    shot_keys 150
} > "$WORK/events"
printf '600 quit\n' > "$WORK/play.txt"
rm -f "$USER_FOLDER"/*.png
SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events" SDL_VIDEODRIVER=offscreen within_deadline \
    "$PROGRAM" -level_name Tuto01 -match_script "$WORK/play.txt" > "$WORK/out" 2> "$WORK/err" || fail "the played run failed"
for line in "MecaManager : Switch Switch_Off -> Switch_On" \
    "Tutorial box : The switch is pulled: walk to the finish mark at the end of the room."; do
    grep -qF -- "$line" "$WORK/out" || fail "the played run's log does not show \"$line\""
done
take_png_shots 2
exit 0
