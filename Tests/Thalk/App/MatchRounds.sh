#!/usr/bin/env bash
# The level Demo_Tokyo launched directly, headless, with a script whose
# level command "WIN" ends each round for the local hero's team: the round
# is over for 10 s (orders are refused meanwhile), RestartRound starts every
# hero from the second round's experience and level with the lists and the
# love gauge emptied and the mechanisms back in their first state (the spawn
# zones' two monsters, the crate zones' two crates and the treasure placed again
# beside the three heroes),
# the second win decides the match (two rounds by default), and 10 s later
# OnMatchEnd leaves match play and the run ends.
# Usage: MatchRounds.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

OUT="$(realpath --relative-to="$ROOT" "$WORK")"
within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script Tests/Thalk/App/Data/TwoRoundsWon.txt \
    -match_turn_log "$OUT/turns.txt" -match_seed 5 > "$WORK/out" 2> "$WORK/err" || fail "the run failed"

LOG="$WORK/out"
for line in "Game Type : OneChestForAll" "Match started" "EndRound : team 1 wins round 1 at" \
    "RestartRound : Wizard (0) experience 2000.000000 level 2 points 2" \
    "RestartRound : Thief (1) experience 2000.000000 level 2 points 2" \
    "RestartRound : Executioner (2) experience 2000.000000 level 2 points 2" \
    "8 characters in scene, 5 active, love 0.000000" "EndRound : team 1 wins round 2 at" \
    "EndRound : the match is decided" "scores 2 - 0 after 2 rounds" "Game state machine is empty: end of the run"; do
    grep -qF -- "$line" "$LOG" || fail "the log does not show \"$line\""
done
[ "$(grep -c "RestartRound$" "$LOG")" -eq 1 ] || fail "not one restart"
[ "$(grep -c "OnMatchEnd" "$LOG")" -eq 1 ] || fail "the match did not end once"
grep -qF "Hero Wizard (0) at" "$LOG" && fail "the script's quit turn came before the match's end"

# time <pattern>: the match time of the log line.
time_of()
{
    sed -n "s/.*$1 at \([0-9.]*\).*/\1/p" "$LOG" | head -n 1
}
first="$(time_of "wins round 1")"
restart="$(time_of "RestartRound : round 2")"
second="$(time_of "wins round 2")"
end="$(time_of "OnMatchEnd : kind 3")"
[ -n "$first" ] && [ -n "$restart" ] && [ -n "$second" ] && [ -n "$end" ] || fail "a round line has no time"
awk -v a="$first" -v b="$restart" -v c="$second" -v d="$end" \
    'BEGIN { exit !(b - a > 9.99 && b - a < 10.06 && d - c > 9.99 && d - c < 10.06 && c > b) }' ||
    fail "the rounds were not over for 10 s: $first, $restart, $second, $end"

[ "$(grep -c "ReceiveCommandGotoPos" "$WORK/turns.txt")" -eq 2 ] || fail "an order was taken while the round was over"
[ "$(grep -v '^[ |]*$' "$LOG" | tail -n 1 | sed 's/^[ |]*//')" = "Exit" ] || fail "the run did not end normally"
exit 0
