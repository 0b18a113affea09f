#!/usr/bin/env bash
# Demo_Tokyo launched directly, headless, with the compiled-in random events:
# the seed draws the first event in the first minute of free time, a speed
# game. It is announced at 30 s of free time, counts down 30 s, runs its
# introduction texts, gives every hero the speed bonus for its drawn
# duration, then ends and gives the heroes their speed back. The player's
# pre-initialisation script marks the run a test, which runs the match at the
# test time scale. Two runs with the same seed write the same checksums and
# turn logs.
# Usage: RandomEvent.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

mark_runs_test
run_script_twice Demo_Tokyo Tests/Thalk/App/Data/RandomEvent.txt 21
LOG="$WORK/first/out"
TURNS="$WORK/first/turns.txt"

grep -qF "InitRandomEventsManager-3) - Min : 1 Max : 2 - Value :1" "$TURNS" ||
    fail "the first event was not drawn in the first minute"
check_event_start Speedy
ended=$(first_turn "RandomEventsManager::EndTreasureGame Speedy")
[ -n "$ended" ] || fail "the speed game did not end"
# Its introduction (2 s, 1 s, 1 s), then its drawn duration.
duration=$(sed -n 's/.*RandomEventsManager::Step starts Speedy for \([0-9.]*\) s.*/\1/p' "$TURNS")
awk -v d="$duration" -v t=$((ended - started)) 'BEGIN { if ((t * 0.2 - d - 4) ^ 2 > 0.16) exit 1 }' ||
    fail "the game lasted $((ended - started)) turns for a duration of $duration s"

# The alert texts in their order, from the announcement to the end.
alerts=$(sed -n 's/.*Random event alert \([A-Za-z]*\) (\([a-z_]*\))$/\1 \2/p' "$LOG" | tr '\n' ',')
expected="TreasureGameAnnonce gameicons_unknown,TreasureGameSpeedyAnnonce gameicons_speedy,"
expected+="TreasureGameSpeedyA gameicons_speedy,TreasureGameSpeedyB gameicons_speedy,"
expected+="TreasureGameSpeedyC gameicons_speedy,TreasureGameEnd gameicons_speedy,"
[ "$alerts" = "$expected" ] || fail "the alerts were: $alerts"
# Both heroes at the bonus speed, then back at rest.
speeds=$(sed -n 's/.*Random event speed of \(.*\)$/\1/p' "$LOG" | tr '\n' ',')
[ "$speeds" = "Wizard (0): 3.500,Executioner (1): 3.500,Wizard (0): 2.500,Executioner (1): 2.500," ] ||
    fail "the heroes' speeds were: $speeds"

# The state checksum every 20 steps carries the random events' word: it moves
# with the schedule and the game, the same in both runs.
words=$(sed -n 's/.*RandomEvents =\([0-9a-f]*\).*/\1/p' "$WORK/first/crc.txt" | sort -u | wc -l)
[ "$words" -gt 2 ] || fail "the state checksum's random-events word took $words values"
cmp -s "$WORK/first/crc.txt" "$WORK/second/crc.txt" || fail "the state checksum lines differ"

check_same_runs 1760
exit 0
