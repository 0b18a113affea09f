#!/usr/bin/env bash
# The level Demo_Tokyo launched directly, headless, with a script that ends
# each match at its 120th step and asks for two matches: the log shows the
# eight load blocks with the loading progress, "Create match", the heroes,
# the statistics of the level's static and moving worlds and of its ground,
# the match, the nine unload blocks with nothing left of the match, the
# menus, then the same again for the second match (stepping as the first
# did, checksum for checksum), and the orderly quit.
# Usage: MatchFlow.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

# Values that begin with "/" would read as options: the file is named from the root.
OUT="$(realpath --relative-to="$ROOT" "$WORK")"
within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script Tests/Thalk/App/Data/TwoMatches.txt -match_seed 42 \
    -match_checksums "$OUT/checksums.txt" > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
LOG="$WORK/out"

# in_order <file> <line>...: every line, each after the one before.
in_order()
{
    local file="$1" from=0 at
    shift
    for line in "$@"; do
        at="$(tail -n +"$((from + 1))" "$file" | grep -nF -m 1 -- "$line" | cut -d: -f1)"
        [ -n "$at" ] || fail "the log does not show \"$line\" in its place"
        from=$((from + at))
    done
}

load=(Begin BeginGUI CreateMatchActor Field Camera EndGUI ChangeActorsStates End)
unload=(Begin BeginGUI Anims Camera Scene PopActorsStates Match EndGUI End)
for match in 1 2; do
    lines=()
    for phase in "${load[@]}"; do
        lines+=("+- CStateGameMatchLoad$phase" "+- CStateGameMatchLoad$phase")
    done
    in_order "$LOG" "${lines[@]}"
done
in_order "$LOG" "Create match" "Loading progress 1.0 GameInitialisation" "Loading progress 100.0 GameInitialisation" \
    "Loading progress 1.0 MapLoading" "Loading progress 1.0 MecaSceneLoading" "Loading progress 100.0 MecaSceneLoading" \
    "Loading progress 1.0 MecaInfoLoading" "Loading progress 100.0 MecaInfoLoading" \
    "Loading progress 1.0 MecaInitialisation" "Loading progress 100.0 MecaInitialisation" \
    "Create a Wizard hero for player 0" "Create a Thief hero for player 1" "Create a Executioner hero for player 2" \
    "Light Data/3d/Level/LevelSkin/Dracula/Light.nif of the skin Dracula" \
    "Loading progress 1.0 SeparatingStaticWorld" "Loading progress 100.0 SeparatingStaticWorld" \
    "StaticWorld Node Stats : iNumObjects=0 iNumVertex=0 iNumFaces=0" "DynamicWorld Node Stats : iNumObjects=" \
    "pBaseGround Node Stats : iNumObjects=1 iNumVertex=7424 iNumFaces=3712" "Loading progress 100.0 MapLoading" \
    "Enter CStateGameMatchPlay" "Match started" "Match 1 of 2 ends" \
    "Enter CStateGameMatchUnload" " children to 0 children!" "CActorMatchRT released" "Enter CStateGameMenus" \
    "Enter CStateGameMatchLoad" "Create match" "Enter CStateGameMatchPlay" "Match started" "Match 2 of 2 ends" \
    "Enter CStateGameMatchUnload" " children to 0 children!" "CActorMatchRT released" "Enter CStateGameMenus" \
    "Enter CStateGameQuit"
for match in 1 2; do
    lines=()
    for phase in "${unload[@]}"; do
        lines+=("+- CStateGameMatchUnload$phase" "+- CStateGameMatchUnload$phase")
    done
    in_order "$LOG" "${lines[@]}"
done
# The camera takes up the hero at its first update, a frame or two either
# side of the switch to match play.
[ "$(grep -c "Camera follows Wizard" "$LOG")" -ge 2 ] || fail "the camera did not follow the hero in each match"
[ "$(grep -c "+- CStateGameMatchLoadField" "$LOG")" -eq 4 ] || fail "not two loads"
[ "$(grep -c "+- CStateGameMatchUnloadScene" "$LOG")" -eq 4 ] || fail "not two unloads"
[ "$(grep -cF "Remaining children" "$LOG")" -eq 0 ] || fail "an actor was left behind"
# The second match starts over from the state the first started from.
[ "$(wc -l < "$WORK/checksums.txt")" -eq 240 ] || fail "not one checksum a step of each match"
cmp -s <(head -n 120 "$WORK/checksums.txt") <(tail -n 120 "$WORK/checksums.txt") ||
    fail "the second match stepped otherwise than the first"
[ "$(grep -v '^[ |]*$' "$LOG" | tail -n 1 | sed 's/^[ |]*//')" = "Exit" ] || fail "the run did not end normally"
exit 0
