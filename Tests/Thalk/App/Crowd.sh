#!/usr/bin/env bash
# Demo_Tokyo launched directly, headless, with 60 monsters placed at the
# load (a boss among them) beside the level's own, its throwables, a mine and
# the round's random events: the crate and the treasure are thrown and land,
# the crate breaks, the mine laid hides, arms and fires, the monsters think
# and fight, the crypts' doors open and close without flapping as monsters
# cross their sensors, and the seed's first event (the bomb) is announced,
# runs and ends. Two runs with the same seed write the same per-step checksums (the
# random events' word among them) and byte-identical turn logs.
# Usage: Crowd.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

mark_runs_test
run_script_twice Demo_Tokyo Tests/Thalk/App/Data/Crowd.txt 7
LOG="$WORK/first/out"
TURNS="$WORK/first/turns.txt"

grep -qF "Match script: the monster" "$LOG" && fail "a placed monster was refused"
placed=$(grep -c "Monster [A-Za-z_]* ([0-9]*) at " "$LOG")
[ "$placed" -ge 62 ] || fail "the match placed $placed monsters, not the script's 60 and the level's two"
[ "$(grep -c "StepAI" "$TURNS")" -gt 1000 ] || fail "the monsters hardly thought"
for line in "Throw Crate (1) from " "Landed Crate (1) at " "Case Crate lands: CrateBurst launched by Thief" \
    "Throw Treasure (0) from " "Landed Treasure (0) at " "Trap Mine (0) hides and arms" "Trap Mine (0) fires MineBlast at " \
    "Random event alert TreasureGameAnnonce (gameicons_unknown)" "Random event alert TreasureGameEnd (gameicons_bomb)"; do
    grep -qF -- "$line" "$LOG" || fail "the log does not show \"$line\""
done
check_event_start Bomb
grep -qF "RandomEventsManager::StepBomb gives the bomb to " "$TURNS" || fail "nobody got the bomb"
grep -qF "RandomEventsManager::EndTreasureGame Bomb" "$TURNS" || fail "the bomb game did not end"

# The crowd walks past the crypts, whose sensors open their doors: a monster
# that comes over a sensor's edge crosses it and does not step to and fro
# over it, so no door turns three times within four steps.
doors=$(sed -n 's/.*MecaManager : \(Crypt01[12]_Door\) Door_[A-Za-z]* -> Door_[A-Za-z]* at step \([0-9]*\)$/\1 \2/p' "$LOG")
grep -q "MecaManager : Crypt01[12]_Door Door_Close -> Door_Open at step " "$LOG" || fail "no crypt door opened"
flaps=$(echo "$doors" | awk '{ d = $1; if (n[d] >= 2 && $2 - p2[d] <= 4) print d " at " p2[d] ", " p1[d] ", " $2; p2[d] = p1[d]; p1[d] = $2; n[d]++ }')
[ -z "$flaps" ] || fail "a crypt door flaps: $(echo "$flaps" | head -n 3 | tr '\n' ' ')"

check_same_runs 1700
exit 0
