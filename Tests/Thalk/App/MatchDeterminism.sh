#!/usr/bin/env bash
# The level Demo_Tokyo launched directly, headless, with the committed orders
# script: the log shows the ground, the grid, the three heroes of team 1
# launched at their spawn point and the start; the heroes walk through the
# corridor to the blue room; two runs with the
# same seed write byte-identical checksum files and turn logs, and a run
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
    XDG_DOCUMENTS_DIR="$WORK/$1/Documents" timeout 60 "$PROGRAM" -level_name Demo_Tokyo -match_script "$SCRIPT" \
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
    "LOCALHERO=0 playerId=0" "LaunchGame OK" "MecaManager : 7 links evaluated at load over" "Match started"; do
    grep -qF -- "$line" "$LOG" || fail "the log does not show \"$line\""
done
[ "$(grep -v '^[ |]*$' "$LOG" | tail -n 1 | sed 's/^[ |]*//')" = "Exit" ] || fail "the run did not end normally"

# Every hero ends in the blue room, beyond the corridor (x from 12 to 20).
heroes=0
while read -r name x; do
    heroes=$((heroes + 1))
    awk -v x="$x" 'BEGIN { exit !(x > 20.0) }' || fail "$name stopped at x = $x, not in the blue room"
done < <(sed -n 's/^[ |]*Hero \([A-Za-z]*\) ([0-9]*) at \([-0-9.]*\) .*/\1 \2/p' "$LOG")
[ "$heroes" -eq 3 ] || fail "the log names $heroes heroes at the end"

[ "$(wc -l < "$WORK/first/checksums.txt")" -eq 290 ] || fail "not one checksum a step"
[ "$(cut -d' ' -f2 "$WORK/first/checksums.txt" | sort -u | wc -l)" -gt 100 ] || fail "the checksums do not follow the walk"
grep -qF "SetCurrentCommand (CHero::ReceiveCommandGotoPos) Name : Thief (1)" "$WORK/first/turns.txt" ||
    fail "the go-to orders did not reach the heroes"
[ "$(grep -c "ReceiveCommandGotoPos" "$WORK/first/turns.txt")" -eq 3 ] || fail "a hostile order was taken"
cmp -s "$WORK/first/checksums.txt" "$WORK/second/checksums.txt" || fail "the checksum files differ"
cmp -s "$WORK/first/turns.txt" "$WORK/second/turns.txt" || fail "the turn logs differ"
cmp -s "$WORK/first/turns.txt" "$WORK/other/turns.txt" && fail "another seed wrote the same turn log"
exit 0
