#!/usr/bin/env bash
# Demo_Tokyo launched directly with the game's GUI: the match actor makes the
# match HUD, the characters' deaths reach its kill feed through the match
# actor (a hero killed by a hero, by a non-hero), each line as it shows with
# the players' names, and the run ends as a run without deaths would.
# Usage: MatchHud.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script Tests/Thalk/App/Data/MatchHud.txt -match_seed 11 \
    > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
for line in "Match HUD: shown" "Match HUD line: Player0 killed Player2." "Match HUD line: Player3 killed Player1." \
    "Match HUD line: A monster killed Player0 ."; do
    grep -qF -- "$line" "$WORK/out" || fail "the log does not show \"$line\""
done
# One line per death, no empty line.
[ "$(grep -c "Match HUD line: " "$WORK/out")" = 3 ] || fail "the kill feed does not hold exactly three lines"
grep -q "Match HUD line: *$" "$WORK/out" && fail "the kill feed holds an empty line"
grep -q "The match layout lacks" "$WORK/out" && fail "the match layout lacks a window the HUD uses"
exit 0
