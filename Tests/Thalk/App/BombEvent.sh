#!/usr/bin/env bash
# Demo_Tokyo launched directly, headless, with the compiled-in random events
# and a boss placed at the load: the round may hold the bomb game, and the
# seed draws it first, in the first minute of free time. It is announced at
# 30 s of free time, counts down 30 s, hands the bomb to a hero, reminds
# the heroes of it and, once its drawn duration has run out, kills its
# carrier, which takes the bomb out of the match and ends the game. The
# player's pre-initialisation script marks the run a test (the test time
# scale). Two runs with the same seed write the same checksums and turn logs.
# Usage: BombEvent.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

mark_runs_test
run_script_twice Demo_Tokyo Tests/Thalk/App/Data/BombEvent.txt 32
LOG="$WORK/first/out"
TURNS="$WORK/first/turns.txt"

grep -qF "Match script: the monster" "$LOG" && fail "the boss was refused"
# The boss is in the match before the schedule's draws: the type draws count the bomb's weight (17, not 15).
grep -qF "InitRandomEventsManager-5) - Min : 1.000000 Max : 17.000000" "$TURNS" ||
    fail "the schedule was drawn without the bomb"
grep -qF "InitRandomEventsManager-3) - Min : 1 Max : 2 - Value :1" "$TURNS" ||
    fail "the first event was not drawn in the first minute"
check_event_start Bomb
given=$(first_turn "RandomEventsManager::StepBomb gives the bomb to ")
ended=$(first_turn "RandomEventsManager::EndTreasureGame Bomb")
[ -n "$given" ] && [ -n "$ended" ] || fail "the bomb game did not give its bomb and end"
[ "$given" -eq "$started" ] || fail "the bomb was given at turn $given, the game started at $started"
# The carrier dies when the drawn duration has run out (a turn is 200 ms),
# and its death ends the game in that turn.
duration=$(sed -n 's/.*RandomEventsManager::Step starts Bomb for \([0-9.]*\) s.*/\1/p' "$TURNS")
awk -v d="$duration" -v t=$((ended - started)) 'BEGIN { if ((t * 0.2 - d) ^ 2 > 0.16) exit 1 }' ||
    fail "the game lasted $((ended - started)) turns for a duration of $duration s"
carrier=$(sed -n 's/.*RandomEventsManager::StepBomb gives the bomb to \(.*\)$/\1/p' "$TURNS")
death=$(first_turn "SetCurrentCommand (CCharacter::OnDeath) $carrier")
grep -F "SetCurrentCommand (CCharacter::OnDeath) $carrier" "$TURNS" |
    grep -qF "[Turn $(printf '%5d' "$ended")]" || fail "$carrier did not die when the game ended"
[ -n "$death" ] || fail "$carrier never died"

# The alerts in their order: the announcement, the game's own, its reminders
# (every step of the 14th second), the end.
alerts=$(sed -n 's/.*Random event alert \([A-Za-z]*\) (\([a-z_]*\))$/\1 \2/p' "$LOG" | uniq -c |
    sed 's/^ *//' | tr '\n' ',')
[ "$alerts" = "1 TreasureGameAnnonce gameicons_unknown,1 TreasureGameBombeAnnonce gameicons_bomb,20 TreasureGameBombeRappel gameicons_bomb,1 TreasureGameEnd gameicons_bomb," ] ||
    fail "the alerts were: $alerts"
grep -qF "BombActor released" "$LOG" || fail "the bomb was not released"

check_same_runs 1760
exit 0
