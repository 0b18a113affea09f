#!/usr/bin/env bash
# Demo_Tokyo launched directly, headless, with 60 monsters placed at the
# load (a boss among them) beside the level's own, its throwables, a mine and
# the round's random events: the crate and the treasure are thrown and land,
# the crate breaks, the mine laid hides, arms and fires, the monsters think
# and fight, and the seed's first event (the bomb) is announced, runs and
# ends. Two runs with the same seed write the same per-step checksums (the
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

check_same_runs 1700
exit 0
