#!/usr/bin/env bash
# Demo_Tokyo launched directly, headless: a Thief of team 1 is ordered to use
# the mechanism "Switch" by its index in the mechanism list (found from the
# log's creation lines); the switch stands on the red side of the corridor's
# door, which is closed at load, so the Thief walks to it from the red room,
# works it for its use time and the manager operates it. Two runs with the
# same seed write the same checksums.
# Usage: HeroPullsTheSwitch.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

OUT="$(realpath --relative-to="$ROOT" "$WORK")"

# run <name> <script>: in its own user folder.
run()
{
    mkdir -p "$WORK/$1"
    XDG_DOCUMENTS_DIR="$WORK/$1/Documents" within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script "$OUT/$2" \
        -match_checksums "$OUT/$1/checksums.txt" -match_turn_log "$OUT/$1/turns.txt" -match_seed 5 \
        > "$WORK/$1/out" 2> /dev/null
}

printf '1 quit\n' > "$WORK/probe.txt"
run probe probe.txt || fail "the probe run failed"
index=$(grep -o 'MecaManager : created [^ ]* ([A-Za-z]*)' "$WORK/probe/out" | grep -n ' Switch (Switch)$' |
    cut -d: -f1)
[ -n "$index" ] || fail "the probe run did not create the switch"
# The list counts from 0; a use order past the list is dropped.
printf 'player 1 Thief 1\n2 1 order 11 %d\n2 0 order 11 4294967295\n300 quit\n' $((index - 1)) > "$WORK/pull.txt"

run first pull.txt &
first=$!
run second pull.txt &
second=$!
wait "$first" || fail "the first run failed"
wait "$second" || fail "the second run failed"

TURNS="$WORK/first/turns.txt"
[ "$(grep -c "SetCurrentCommand (CHero::ReceiveCommandUseMeca)" "$TURNS")" -eq 1 ] ||
    fail "the use orders did not reach exactly the one hero"
grep -qF "SetCurrentCommand (CHero::ReceiveCommandUseMeca) Name : Thief (1)" "$TURNS" ||
    fail "the Thief did not take the use order"
grep -qF "CheckChangedState<CCharacterStateMecanism> (CCharacterState::CheckWishedState) - Name : Thief 1" \
    "$TURNS" || fail "the Thief did not start working the switch"
[ "$(grep -c "CCharacterStateIdle (CCharacterStateMecanism::Step-2) - Name : Thief (1)" "$TURNS")" -eq 1 ] ||
    fail "the switch was not operated exactly once"
cmp -s "$WORK/first/checksums.txt" "$WORK/second/checksums.txt" || fail "the checksum files differ"
cmp -s "$TURNS" "$WORK/second/turns.txt" || fail "the turn logs differ"
exit 0
