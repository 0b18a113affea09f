#!/usr/bin/env bash
# Demo_Tokyo launched directly with the game's GUI for two matches in one
# run, each with a fight (life bars, name plates, damage markers, kill-feed
# lines made by its HUD): the second match loads the same layout tree the
# first one left, and finds in it no window of the first HUD: the tree holds
# as many windows at each load, after each init and at each release, every
# window under a name of its own, and at each release only the layout's
# windows are left. The alerts of the fights show their texts.
# Usage: HudTwoMatches.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script Tests/Thalk/App/Data/HudTwoMatches.txt -match_seed 11 \
    > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
grep -qF "Match 2 of 2 ends" "$WORK/out" || fail "the second match did not end"
[ "$(grep -c "Match HUD: shown" "$WORK/out")" = 2 ] || fail "not one HUD a match"
# Each match's HUD made windows of its own during its fight.
[ "$(grep -c "Match HUD line: " "$WORK/out")" -ge 2 ] || fail "the fights told no deaths"
# counts <when>: the two matches' "<windows>, <names>" at that moment.
counts() { grep -o "Match HUD windows $1: .*" "$WORK/out" | sed "s/^Match HUD windows $1: //"; }
for when in "at the load" "after the init" "at the release"; do
    [ "$(counts "$when" | wc -l)" = 2 ] || fail "not two counts of the HUD's windows $when"
    [ "$(counts "$when" | sort -u | wc -l)" = 1 ] || fail "the matches' HUDs hold other windows $when: $(counts "$when")"
    read -r windows names <<< "$(counts "$when" | head -n 1 | tr -d ',' | awk '{ print $1, $2 }')"
    [ "$windows" = "$names" ] || fail "two windows of the HUD share a name $when"
done
[ "$(counts "at the release" | head -n 1)" = "$(counts "at the load" | head -n 1)" ] ||
    fail "the HUD's release leaves other windows than the layout's"
[ "$(counts "after the init" | head -n 1 | cut -d, -f1)" -gt "$(counts "at the load" | head -n 1 | cut -d, -f1)" ] ||
    fail "the HUD's init made no window of its own"
grep -F "Match HUD window left behind: " "$WORK/out" && fail "the HUD left windows behind"
grep -q "The match layout lacks" "$WORK/out" && fail "the match layout lacks a window the HUD uses"
# Any alert of the fights shows its text, no label without one.
grep -F "Match HUD alert: _" "$WORK/out" && fail "an alert shows a label without its text"
[ "$(grep -v '^[ |]*$' "$WORK/out" | tail -n 1 | sed 's/^[ |]*//')" = "Exit" ] || fail "the run did not end normally"
exit 0
