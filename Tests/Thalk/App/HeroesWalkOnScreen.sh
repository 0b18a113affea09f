#!/usr/bin/env bash
# Demo_Tokyo launched directly on an off-screen GL device with the corridor
# walk's orders and a screenshot at step 5 and at step 280: the Thief and
# the Executioner walk the corridor, the Wizard stands where it spawned.
# - Each picture shows each hero in its colours on the lit floor where the
#   log places it.
# - Each model is drawn where the simulation has its hero, within the
#   step it is drawn behind.
# - The walkers are drawn far from where they started, the Wizard where it
#   stood.
# - Where the mini-map draws (top right, its place from the log), neither
#   picture shows a name plate nor a life bar, though the walkers pass under
#   it in the second: the map's translucent ground would show them through.
# Usage: HeroesWalkOnScreen.sh <program> <project root> <ScreenshotPixels tool> <GuiRegionPixels tool>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$3"
REGIONS="$4"
cd "$ROOT" || exit 1

{
    grep -v ' quit$' Tests/Thalk/App/Data/CorridorWalk.txt
    printf '5 screenshot\n280 screenshot\n290 quit\n'
} > "$WORK/walk.txt"
SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script "$WORK/walk.txt" \
    > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
SHOTS=("$USER_FOLDER"/*_001.png "$USER_FOLDER"/*_002.png)
[ -f "${SHOTS[0]}" ] && [ -f "${SHOTS[1]}" ] || fail "the two screenshots were not written"
# Each picture's lines, from its "Screenshot at step" line to the next.
for i in 1 2; do
    awk -v want="$i" '/Screenshot at step/ { n++ } n == want' "$WORK/out" > "$WORK/shot$i.log"
    grep -q "Screenshot hero Thief" "$WORK/shot$i.log" || fail "the log places no hero in picture $i"
    "$TOOL" "${SHOTS[i - 1]}" "$WORK/shot$i.log" 150,135,105 95,95,125 Wizard=150,70,200+90,170,255 \
        Thief=60,170,70+40,110,255 Executioner=210,120,40+40,110,255 ||
        fail "picture $i does not show the heroes in their colours where the log places them"
done
# hero picture -> "feet x, feet y, stepped x, stepped y, drawn x, drawn y"
place() {
    sed -n "s/.*Screenshot hero $1 ([0-9]*) from \([-0-9.]*\) \([-0-9.]*\) to [-0-9. ]*, stepped at \([-0-9.]*\) \([-0-9.]*\), drawn at \([-0-9.]*\) \([-0-9.]*\)$/\1 \2 \3 \4 \5 \6/p" \
        "$WORK/shot$2.log" | head -n 1
}
for hero in Wizard Thief Executioner; do
    for i in 1 2; do
        read -r fx fy sx sy dx dy <<< "$(place "$hero" "$i")"
        [ -n "$dy" ] || fail "no place of the $hero in picture $i"
        # A hero walks at most a few tenths of a unit in a step.
        awk -v a="$sx" -v b="$sy" -v c="$dx" -v d="$dy" 'BEGIN { exit !((a - c) ^ 2 + (b - d) ^ 2 <= 0.5 ^ 2) }' ||
            fail "picture $i: the $hero is drawn at $dx $dy, stepped at $sx $sy"
    done
done
moved() {
    read -r ax ay _ _ _ _ <<< "$(place "$1" 1)"
    read -r bx by _ _ _ _ <<< "$(place "$1" 2)"
    awk -v a="$ax" -v b="$ay" -v c="$bx" -v d="$by" 'BEGIN { printf "%d", sqrt((a - c) ^ 2 + (b - d) ^ 2) }'
}
echo "drawn moves: Wizard $(moved Wizard) px, Thief $(moved Thief) px, Executioner $(moved Executioner) px"
[ "$(moved Wizard)" -le 1 ] || fail "the Wizard, who stands, moved on the screen"
# About 11 units of corridor, some 330 pixels at this camera.
for hero in Thief Executioner; do
    [ "$(moved "$hero")" -ge 200 ] || fail "the $hero walked the corridor but moved $(moved "$hero") px on the screen"
done
# The map's own pictures are small (spots, its team flags a tenth of its
# width); a plate's banner (team blue, enemy) or a bar's green runs a hundred
# pixels: no run of their hue a seventh of the map wide, 40 pixels at least.
for i in 1 2; do
    read -r map run < <(grep -o 'Screenshot mini-map shown at .*' "$WORK/shot$i.log" | head -n 1 |
        awk '{ printf "%d,%d,%d,%d %d\n", $5, $6, $7, $8, ($7 / 7 > 40 ? $7 / 7 : 40) }')
    [[ "$map" =~ ^[0-9]+,[0-9]+,[1-9][0-9]*,[1-9][0-9]*$ ]] || fail "picture $i: the log gives no place of the mini-map"
    "$REGIONS" "${SHOTS[i - 1]}" "nobandBlue=$map:51,102,255:$run" "nobandEnemy=$map:150,40,120:$run" \
        "nobandLife=$map:87,151,0:$run" > "$WORK/map$i" ||
        fail "picture $i: a plate or a life bar is drawn over the mini-map: $(cat "$WORK/map$i")"
done
# The walkers' bars stand under the map in the second picture: hidden there.
grep -q 'Screenshot life bar .* over Executioner .* plate hidden' "$WORK/shot2.log" ||
    fail "the Executioner's plate shows though he stands under the mini-map"
exit 0
