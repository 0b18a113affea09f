#!/usr/bin/env bash
# Demo_Tokyo launched directly with the game's GUI: a hero kills two heroes
# of the other team without dying in between; the HUD's kill feed tells the
# first kill as one kill and the second with the streak's own line.
# Usage: MatchHudStreak.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script Tests/Thalk/App/Data/MatchHudStreak.txt -match_seed 4 \
    > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
# The streak's killer and victim: "<killer> killed <victim>: double kill!".
read -r KILLER VICTIM <<< "$(sed -n 's/.*Match HUD line: \(Player[0-9]\) killed \(Player[0-9]\): double kill! *$/\1 \2/p' "$WORK/out" | head -n 1)"
[ -n "$VICTIM" ] || fail "no kill was told as a double kill"
first() { grep -nF -- "$1" "$WORK/out" | head -n 1 | cut -d: -f1; }
# Its first kill is told as one kill, before the streak's line.
FIRST="$(grep -n "Match HUD line: $KILLER killed Player[0-9]\. *$" "$WORK/out" | head -n 1 | cut -d: -f1)"
[ -n "$FIRST" ] || fail "$KILLER's first kill was not told"
[ "$FIRST" -lt "$(first "$KILLER killed $VICTIM: double kill!")" ] || fail "the streak came before its first kill"
# The streak's line replaces the plain kill line of that death: the killer's
# one plain line is its first kill's.
[ "$(grep -c "Match HUD line: $KILLER killed Player[0-9]\. *$" "$WORK/out")" -eq 1 ] ||
    fail "the second kill was told as a single kill"
grep -q "Match HUD line: *$" "$WORK/out" && fail "the kill feed holds an empty line"
grep -q "The match layout lacks" "$WORK/out" && fail "the match layout lacks a window the HUD uses"
exit 0
