#!/usr/bin/env bash
# Demo_Tokyo launched directly with the game's GUI: a hero kills two heroes
# of the other team without dying in between; the HUD's kill feed tells the
# first kill as one kill and the second with the streak's own line.
# Usage: MatchHudStreak.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script Tests/Thalk/App/Data/MatchHudStreak.txt -match_seed 11 \
    > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
for line in "Match HUD line: Player0 killed Player2." "Match HUD line: Player0 killed Player3: double kill!"; do
    grep -qF -- "$line" "$WORK/out" || fail "the log does not show \"$line\""
done
first() { grep -nF -- "$1" "$WORK/out" | head -n 1 | cut -d: -f1; }
[ "$(first "Player0 killed Player2.")" -lt "$(first "double kill!")" ] || fail "the streak came before its first kill"
# The streak's line replaces the plain kill line of that death.
grep -qF "Match HUD line: Player0 killed Player3." "$WORK/out" && fail "the second kill was told as a single kill"
grep -q "Match HUD line: *$" "$WORK/out" && fail "the kill feed holds an empty line"
grep -q "The match layout lacks" "$WORK/out" && fail "the match layout lacks a window the HUD uses"
exit 0
