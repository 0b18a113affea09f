#!/usr/bin/env bash
# Demo_Tokyo launched directly, headless, with its throwables and the
# committed script: the Thief of team 1 takes the red room's crate and
# throws it, the crate breaks where it lands and launches its effect with
# the Thief as launcher; the Wizard carries the treasure, the love gauge
# moving towards team 1 at every carried step, and throws it; the Thief lays
# a mine, which hides, arms and fires once at the Executioner of team 2 who
# walks onto it. Two runs with the same seed write the same checksums, turn
# logs and throwable and trap lines.
# Usage: ThrowablesAndTraps.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

OUT="$(realpath --relative-to="$ROOT" "$WORK")"
SCRIPT=Tests/Thalk/App/Data/ThrowablesAndTraps.txt

# run <name>: in its own user folder.
run()
{
    mkdir -p "$WORK/$1"
    XDG_DOCUMENTS_DIR="$WORK/$1/Documents" within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script "$SCRIPT" \
        -match_checksums "$OUT/$1/checksums.txt" -match_turn_log "$OUT/$1/turns.txt" -match_seed 5 \
        > "$WORK/$1/out" 2> /dev/null
}

run first &
first=$!
run second &
second=$!
wait "$first" || fail "the first run failed"
wait "$second" || fail "the second run failed"
cp "$WORK/first/out" "$WORK/out"
LOG="$WORK/out"
TURNS="$WORK/first/turns.txt"

# The crate zones lay their crate and barrel at load, after the treasure.
for line in "Case Crate (1) at" "Case Barrel (2) at" "Treasure at"; do
    grep -qF -- "$line" "$LOG" || fail "the log does not show \"$line\""
done

# The crate: taken, thrown, broken where it landed, its effect launched by its thrower.
grep -qF "SetCurrentCommand (ThrowableActor::SetCarrier) Name : Thief (1)" "$TURNS" || fail "the Thief took nothing"
grep -q "Throw Crate (1) from " "$LOG" || fail "the crate was not thrown"
landed=$(sed -n 's/.*Landed Crate (1) at \([-0-9.]*\) \([-0-9.]*\) at step.*/\1 \2/p' "$LOG")
[ -n "$landed" ] || fail "the crate did not land"
grep -qF "Case Crate lands: CrateBurst launched by Thief at $landed" "$LOG" ||
    fail "the crate's effect was not launched where it landed ($landed)"

# The treasure: carried by the Wizard, the gauge moved by 0.05 (1 s x 0.001 x 50 ms)
# at every carried step, then thrown and landed.
grep -qF "SetCurrentCommand (ThrowableActor::SetCarrier) Name : Wizard (0)" "$TURNS" ||
    fail "the Wizard does not carry the treasure"
love=$(sed -n 's/.*Throw Treasure (0) from .*, love \([-0-9.]*\)$/\1/p' "$LOG")
[ -n "$love" ] || fail "the treasure was not thrown"
awk -v l="$love" 'BEGIN { k = l / 0.05; if (k < 50 || (k - int(k + 0.5)) ^ 2 > 0.0001) exit 1 }' ||
    fail "the gauge did not move by 0.05 each carried step: $love"
grep -q "Landed Treasure (0) at " "$LOG" || fail "the treasure did not land"

# The mine: laid by the Thief, hidden and armed, fired once at the enemy who walked onto it.
grep -qF "Trap Mine (0) of Thief at" "$LOG" || fail "the Thief laid no mine"
armed=$(grep -n "Trap Mine (0) hides and arms" "$LOG" | cut -d: -f1)
fired=$(grep -n "Trap Mine (0) fires MineBlast at Executioner (2) at step" "$LOG" | cut -d: -f1)
[ -n "$armed" ] && [ -n "$fired" ] || fail "the mine did not arm and fire at the Executioner"
[ "$armed" -lt "$fired" ] || fail "the mine fired before it was armed"
[ "$(grep -c "Trap Mine (0) fires" "$LOG")" -eq 1 ] || fail "the mine fired more than once"

cmp -s "$WORK/first/checksums.txt" "$WORK/second/checksums.txt" || fail "the checksum files differ"
[ "$(wc -l < "$WORK/first/checksums.txt")" -ge 500 ] || fail "fewer checksums than steps"
cmp -s "$TURNS" "$WORK/second/turns.txt" || fail "the turn logs differ"
lines() { grep -E "(Throw|Landed|Case|Trap) " "$1" | sed 's/^[ |]*//'; }
[ "$(lines "$WORK/first/out")" = "$(lines "$WORK/second/out")" ] || fail "the throwable and trap lines differ"
exit 0
