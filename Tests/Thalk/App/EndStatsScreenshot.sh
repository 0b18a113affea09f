#!/usr/bin/env bash
# Demo_Tokyo launched directly with the recorded scenario of ReplayPlayback.sh
# on an off-screen GL device, the menus kept after the match: they open on the
# end-of-game statistics of that match (its first-visit help answered with
# Return), and a PNG screenshot taken with Alt+P, P shows the winner's star
# over team 1, the best cells' stars in the first team's table beside their
# values, which read on the rows' ground, the local player's gold header, the
# values centred in their columns; then Alt+F4 ends the run.
# Usage: EndStatsScreenshot.sh <program> <project root> <GuiRegionPixels tool>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$3"
cd "$ROOT" || exit 1

# DIK scan codes: 0x1C Return, 0x38 left Alt, 0x19 P, 0x3E F4; the frames are
# those of the off-screen device, the match's end is near frame 1100.
cat > "$WORK/events" << 'END'
1400 KeyDown 0x1C
1402 KeyUp 0x1C
1500 KeyDown 0x38
1502 KeyDown 0x19
1504 KeyUp 0x19
1505 KeyUp 0x38
1510 KeyDown 0x19
1512 KeyUp 0x19
1600 KeyDown 0x38
1602 KeyDown 0x3E
1604 KeyUp 0x3E
1605 KeyUp 0x38
END
SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events" SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" \
    -level_name Demo_Tokyo -match_script Tests/Thalk/App/Data/ReplayRecord.txt -match_seed 5 -match_record \
    -match_stay_in_menus > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
LOG="$(ls "$USER_FOLDER"/Skarvel*.log | head -n 1)"
grep -qF "OnMatchEnd : kind 3 at 17.500019, scores 1 - 0 after 1 rounds" "$WORK/out" || fail "the match did not end 1 - 0"
grep -qF "Start menus: screen ENDSTAT after UNDEFINED" "$LOG" || fail "the menus did not open on the statistics"
SHOT="$(ls "$USER_FOLDER"/*.png 2> /dev/null | head -n 1)"
[ -n "$SHOT" ] || fail "no screenshot was written"
# At 1024 x 768 (Tools/GuiData/EndStatsLayouts.py, beside the side panels):
# the star's (255, 200, 0) over team 1's decoration, the best cells' stars in
# the first table (the second hero of team 1 was first at the treasure and
# took it), the gold (255, 224, 90) of the local player's header name; a
# best cell's value stands right of its star, in the text's colour.
"$TOOL" "$SHOT" WinnerStar=376,100,30,30:255,200,0:20 FirstAtTheTreasureStar=402,189,10,11:255,200,0:20 \
    TreasuresTakenStar=402,509,10,11:255,200,0:20 GoldHeader=340,136,45,14:255,224,90:5 \
    FirstAtTheTreasureValue=414,190,9,11:232,216,176:10 TreasuresTakenValue=414,510,9,11:232,216,176:10 ||
    fail "the picture does not show the statistics' stars, their values and the gold"
# share <region>: the per cent of the region's pixels near the colour.
share() { "$TOOL" "$SHOT" "R=$1" | sed -n 's/^R: \([0-9]*\)%.*/\1/p'; }
# The wide best values read on the row's dark ground, none on its star: the
# boxes of "0.01 km" (the treasure's distance), "0.03 km" (the walk) and
# "10.30 s" (the treasure carried) hold their light letters, the rows' brown
# or black about them and not one pixel of the star's gold.
for box in 398,158,39,11:23,18,15 398,174,39,11:55,27,18 399,302,38,11:55,27,18; do
    [ "$(share "${box%:*}:232,216,176:1")" -ge 10 ] && [ "$(share "$box:1")" -ge 50 ] &&
        [ "$(share "${box%%:*}:255,200,0:1")" -eq 0 ] ||
        fail "a best value at ${box%%:*} does not stand out from its ground"
done
# The values centred in their columns: the second table's first hero's
# zeros (crates broken to cows received, y 207..267) in the middle of the
# column (733..783), none at its left where a left-aligned cell puts them.
[ "$(share 754,207,10,60:232,216,176:1)" -ge 5 ] && [ "$(share 728,207,20,60:232,216,176:1)" -eq 0 ] ||
    fail "the statistics' values are not centred in their columns"
exit 0
