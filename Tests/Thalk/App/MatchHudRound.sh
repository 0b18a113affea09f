#!/usr/bin/env bash
# Demo_Tokyo launched directly with the game's GUI: a hero of team 1 takes the
# treasure first and the level gives team 1 the round. The HUD's log shows the
# objectives (search, then gain love for the carrier), the first-take line of
# the kill feed with the localised team name and the round's result.
# Usage: MatchHudRound.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script Tests/Thalk/App/Data/MatchHudRound.txt -match_seed 5 \
    > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
for line in "Match HUD: shown" "Match HUD objective: Search" "Match HUD objective: GainLove" \
    "Match HUD line: Blue team takes the treasure first!" "Match HUD round: 1 - 0, won by team 1"; do
    grep -qF -- "$line" "$WORK/out" || fail "the log does not show \"$line\""
done
# The search shows before the carrier's objective, the take before the round.
first() { grep -nF -- "$1" "$WORK/out" | head -n 1 | cut -d: -f1; }
[ "$(first "objective: Search")" -lt "$(first "objective: GainLove")" ] || fail "the objectives come out of order"
[ "$(first "takes the treasure first")" -lt "$(first "Match HUD round:")" ] || fail "the round came before the take"
grep -q "The match layout lacks" "$WORK/out" && fail "the match layout lacks a window the HUD uses"
exit 0
