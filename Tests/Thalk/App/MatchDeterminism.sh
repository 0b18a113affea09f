#!/usr/bin/env bash
# The level Demo_Tokyo launched directly, headless, with the committed orders
# script: the log shows the ground, the grid, the mechanisms, the three heroes
# of team 1 launched at their spawn point and the start; the heroes head for
# the blue room and the corridor's closed door (its switch is never pulled)
# stops them: the Wizard ordered into the room finds no way, the two others
# walk the corridor up to the door; meanwhile the spawn zone's patrol walks
# its waypoints; two runs with
# the same seed write byte-identical checksum files and turn logs, and a run
# with another seed writes another turn log.
# Usage: MatchDeterminism.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

SCRIPT="Tests/Thalk/App/Data/CorridorWalk.txt"
# Values that begin with "/" would read as options: the files are named from the root.
OUT="$(realpath --relative-to="$ROOT" "$WORK")"

# run <name> <seed>: in the background, with its own user folder.
run()
{
    mkdir -p "$WORK/$1"
    XDG_DOCUMENTS_DIR="$WORK/$1/Documents" within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script "$SCRIPT" \
        -match_checksums "$OUT/$1/checksums.txt" -match_turn_log "$OUT/$1/turns.txt" -match_seed "$2" \
        > "$WORK/$1/out" 2> /dev/null &
}

run first 42
first=$!
# The second run starts in another second of the clock, which seeds the
# generator until the test's seed takes over: nothing may draw before that.
sleep 1.1
run second 42
second=$!
run other 7
other=$!
wait "$first" || fail "the first run failed"
wait "$second" || fail "the second run failed"
wait "$other" || fail "the run with another seed failed"

LOG="$WORK/first/out"
for line in "Ground found" "Path grid : 63 x 43 cells" "CMecanismManager::LaunchGame - GetConnectedPlayers=3" \
    "Hero Wizard added to team 1" "Hero Thief added to team 1" "Hero Executioner added to team 1" \
    "LOCALHERO=0 playerId=0" "LaunchGame OK" \
    "MecaManager : created Door_Area (Area)" "MecaManager : created Door (Door)" \
    "MecaManager : 10 links evaluated at load over" "Match started" \
    "MecaManager : created MonsterSpawn_2 (SpawnZone)" "MecaManager : created Waypoint_4 (WayPoint)" \
    "MecaManager : created Treasure (SpawnTreasure)" "Treasure at     14.250     12.250      0.000" \
    "Monster BigDaddy (1) at"; do
    grep -qF -- "$line" "$LOG" || fail "the log does not show \"$line\""
done
for meca in "FinishRed (FinishZone)" "FinishBlue (FinishZone)" "CowCannon (CowCannon)" "LevelTrap (Trap)" \
    "Switch (Switch)" "Gate_Switch (Switch)" "CowCannon_Switch (SwitchUnActive)" "Chest (Chest)" "Sensor (Sensor)"; do
    grep -qF -- "MecaManager : created $meca" "$LOG" || fail "the log does not show $meca created"
done
[ "$(grep -v '^[ |]*$' "$LOG" | tail -n 1 | sed 's/^[ |]*//')" = "Exit" ] || fail "the run did not end normally"

# No hero passes the closed door, whose passage starts at x = 15.5; the
# first one walks into the corridor (x from 12) up to it.
heroes=0
furthest=0
while read -r name x; do
    heroes=$((heroes + 1))
    awk -v x="$x" 'BEGIN { exit !(x < 15.5) }' || fail "$name passed the closed door to x = $x"
    furthest="$(awk -v x="$x" -v f="$furthest" 'BEGIN { print (x > f ? x : f) }')"
done < <(sed -n 's/^[ |]*Hero \([A-Za-z]*\) ([0-9]*) at \([-0-9.]*\) .*/\1 \2/p' "$LOG")
[ "$heroes" -eq 3 ] || fail "the log names $heroes heroes at the end"
awk -v f="$furthest" 'BEGIN { exit !(f > 14.0) }' || fail "no hero walked up to the door (furthest x = $furthest)"

[ "$(wc -l < "$WORK/first/checksums.txt")" -eq 290 ] || fail "not one checksum a step"
[ "$(cut -d' ' -f2 "$WORK/first/checksums.txt" | sort -u | wc -l)" -gt 100 ] || fail "the checksums do not follow the walk"
grep -qF "SetCurrentCommand (CHero::ReceiveCommandGotoPos) Name : Thief (1)" "$WORK/first/turns.txt" ||
    fail "the go-to orders did not reach the heroes"
# The turn engine runs the match: the seed made at its start runs once, and
# the three orders of step 2 leave with one turn and run together at a later
# turn end.
[ "$(grep -c "RandSync seeds the match" "$WORK/first/turns.txt")" -eq 1 ] || fail "the seed did not run exactly once"
seed_turn="$(sed -n 's/^\[Turn *\([0-9]*\)\] RandSync seeds the match.*/\1/p' "$WORK/first/turns.txt")"
goto_turns="$(sed -n 's/^\[Turn *\([0-9]*\)\] SetCurrentCommand (CHero::ReceiveCommandGotoPos).*/\1/p' "$WORK/first/turns.txt" |
    sort -u)"
[ "$(echo "$goto_turns" | wc -l)" -eq 1 ] && [ "$goto_turns" -gt "$seed_turn" ] ||
    fail "the go-to orders did not run together at one turn end after the seed (turns: $goto_turns)"
[ "$(grep -c "ReceiveCommandGotoPos" "$WORK/first/turns.txt")" -eq 3 ] || fail "a hostile order was taken"
grep -qF "SetCurrentCommand (CCharacter::FindPath) Wizard (0)" "$WORK/first/turns.txt" ||
    fail "the Wizard found a way through the closed door"
grep -qF "SetCurrentCommand (CMonsterPatrol::StepAI_Normal) Name : BigDaddy (0)" "$WORK/first/turns.txt" ||
    fail "the spawn zone's patrol does not walk"
cmp -s "$WORK/first/checksums.txt" "$WORK/second/checksums.txt" || fail "the checksum files differ"
cmp -s "$WORK/first/turns.txt" "$WORK/second/turns.txt" || fail "the turn logs differ"
cmp -s "$WORK/first/turns.txt" "$WORK/other/turns.txt" && fail "another seed wrote the same turn log"
exit 0
