#!/usr/bin/env bash
# The tutorial level Tuto01 launched directly, headless: its level file makes
# the match a game-events one with the tutorial's flags, the preparation
# is over at once (orders are taken only after it) and stays so, and the
# level's comment and its start actions show the tutorial text with the key
# names filled in. A second run plays it to its end by scripted input on an
# off-screen GL device, as its boxes tell: OK closes the level's box, a click
# on the switch's lever sends the hero to pull it, which shows the next text,
# and the right mouse button held on the finish mark walks the hero onto it:
# the level's last link says well done and wins the round, which ends the
# tutorial's match as won, and the menus come back on the learn-to-play
# screen (a screenshot after each step). Its HUD shows what the tutorial
# means: no objective, no treasure bars and no respawn countdown. Two runs
# with the same seed that play it by orders write the same checksums and
# turn logs.
# Usage: TutorialLevel.sh <program> <project root> <GuiRegionPixels tool>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$3"
cd "$ROOT" || exit 1

within_deadline "$PROGRAM" -level_name Tuto01 -match_script Tests/Thalk/App/Data/TutorialWait.txt \
    > "$WORK/out" 2> "$WORK/err" || fail "the run failed"

LOG="$WORK/out"
# Flags in order: DisablePreparationTimer, DisableTreasureGames, DisableXPBar,
# DisableRespawnTimer, LockPreparationTimer, LockXPBar, HideBottomUI, ModifyRespawnTime.
for line in "MecaManager : game-events level Tuto01, flags 11111110" \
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

# The player's run: each input waits for what it acts on. The finish mark
# lies ahead of the hero at the switch, to the right on the screen.
{
    await 10 "TIME_TO_GO"
    click 20 512 456
    await 40
    shot_keys 50
    click 100 648 396
    await 140 "Tutorial box : The switch is pulled"
    shot_keys 150
    printf '180 CursorTo 648 402\n182 MouseButton 1 1\n'
    await 190 "Tutorial box : Well done"
    printf '191 MouseButton 1 0\n'
    shot_keys 200
} > "$WORK/events"
# No quit: the won match ends the run.
: > "$WORK/play.txt"
rm -f "$USER_FOLDER"/*.png
SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events" SDL_VIDEODRIVER=offscreen within_deadline \
    "$PROGRAM" -level_name Tuto01 -match_script "$WORK/play.txt" > "$WORK/out" 2> "$WORK/err" || fail "the played run failed"
LOG="$WORK/out"
for line in "MecaManager : Switch Switch_Off -> Switch_On" \
    "Tutorial box : The switch is pulled: walk to the finish mark at the end of the room." \
    "MecaManager : Finish Area_Empty -> Area_In" "Tutorial box : Well done: you have finished your first steps." \
    "EndRound : team 1 wins round 1" "Match HUD round: 1 - 0, won by team 1" "Enter CCharacterStateVictory" \
    "Start menus: screen LEARNTOPLAY after UNDEFINED"; do
    grep -qF -- "$line" "$LOG" || fail "the played run's log does not show \"$line\""
done
# In that order: the finish counts once the switch is on.
[ "$(grep -nF "MecaManager : Switch Switch_Off -> Switch_On" "$LOG" | cut -d: -f1)" -lt \
    "$(grep -nF "MecaManager : Finish Area_Empty -> Area_In" "$LOG" | cut -d: -f1)" ] ||
    fail "the finish was reached before the switch was pulled"
grep -q "OnMatchEnd : kind 1 at [0-9.]*, scores 1 - 0 after 1 rounds" "$LOG" || fail "the match did not end as won"
[ "$(grep -v '^[ |]*$' "$LOG" | tail -n 1 | sed 's/^[ |]*//')" = "Exit" ] || fail "the played run did not end normally"
take_png_shots 3
# In each picture the tutorial's box is shown, and none of the objective's
# frame, the treasure's frame (its top edge) and its bars' blue, or the
# respawn countdown's label.
near() { "$TOOL" "$1" "r=$2:1px" | sed -n 's/^r: \([0-9]*\) pixels near.*/\1/p'; }
for shot in "${SHOTS[@]}"; do
    [ "$(near "$shot" 212,164,498,4:129,105,59)" -ge 800 ] || fail "the tutorial's box is not shown in $shot"
    for what in objective=190,83,193,45:129,105,59 chest=402,74,220,4:129,105,59 bars=406,76,210,32:46,72,157 \
        respawn=338,40,72,16:147,136,113; do
        [ "$(near "$shot" "${what#*=}")" -lt 20 ] || fail "the tutorial's HUD shows its ${what%%=*} in $shot"
    done
done

# The same play by orders, twice from one seed: the same checksums and turns.
run_script_twice Tuto01 Tests/Thalk/App/Data/TutorialFinish.txt 5
END="$(sed -n 's/.*OnMatchEnd : kind 1 at \([0-9.]*\), scores 1 - 0 after 1 rounds.*/\1/p' "$WORK/first/out")"
[ -n "$END" ] || fail "the match played by orders did not end as won"
# One checksum a step of 50 ms up to the match's end.
check_same_runs "$(awk -v t="$END" 'BEGIN { printf "%d", t * 20 + 0.5 }')"
exit 0
