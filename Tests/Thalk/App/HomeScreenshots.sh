#!/usr/bin/env bash
# The home screen of the program against the scripted game-center server (the
# "home" roster: heroes 12, 5, 9, hero 9 a thief with two charms in its
# mission slots), driven by scripted mouse and keys on an off-screen GL
# device, with three PNG screenshots (Alt+P, P): at rest, after a drag across
# the turning hero, after the wheel turned away from the player over it and a
# click on the animated background beside home.
# - The thief stands in "home/Window/Visu3D" and in the left menu's thumbnail,
#   and nowhere else but its portrait row.
# - A drag across its window turns it side-on: the strips beside its body
#   where its arms hung facing the player go empty. The wheel shrinks it.
#   The thumbnail stays as it was through both.
# - The charms' bonuses: "+5" in green beside life, "-6" in red beside mana.
# - Each row's name and class inside that row.
# Usage: HomeScreenshots.sh <program> <project root> <ScriptedGameCenter> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
TOOL="$4"

with_scripted_game_center "$SERVER" home

# DIK scan codes: 0x1C Return, 0x0F Tab, 0x38 left Alt, 0x19 P, 0x3E F4. The
# window is 1024 x 768; the turning hero's window spans 215..447 x 260..379,
# the drag crosses it from its left edge (the turn stops at its right edge).
{
    # The login, then home's first-visit help answered, each once shown.
    home_keys alice
    await 880 "Home character list:"
    shot_keys 880
    printf '920 CursorTo 218 300\n922 MouseButton 0 1\n'
    for f in $(seq 924 2 960); do printf '%d MouseMove 12 0\n' "$f"; done
    printf '962 MouseButton 0 0\n'
    await 1000
    shot_keys 1000
    printf '1040 CursorTo 331 300\n'
    for f in 1050 1052 1054 1056 1058; do printf '%d MouseWheel 120\n' "$f"; done
    # A click on the animated background beside home, before the third picture.
    printf '1080 CursorTo 700 700\n1082 MouseButton 0 1\n1084 MouseButton 0 0\n'
    await 1110
    shot_keys 1110
    printf '1250 KeyDown 0x38\n1252 KeyDown 0x3E\n1254 KeyUp 0x3E\n1255 KeyUp 0x38\n'
} > "$WORK/events"
export SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events"
SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
LOG="$(game_logs | head -n 1)"
grep -qF "Start menus: screen HOME after LOGIN" "$LOG" || fail "the home screen was not reached"
take_png_shots 3

share() { region_share "$TOOL" "$@"; }
THIEF=50,141,58
SHADE=30,85,35
HERO="280,262,110,116"
THUMB="123,99,72,43"
for i in 0 1 2; do
    HEROES[i]="$(share "${SHOTS[i]}" "$HERO:$THIEF")"
    SHADES[i]="$(share "${SHOTS[i]}" "$HERO:$SHADE")"
    # The pixels of the thief's colour, however small he is drawn.
    FIGURES[i]=$("$TOOL" "${SHOTS[i]}" "R=$HERO:$THIEF:1px" | sed -n 's/^R: \([0-9]*\) pixels.*/\1/p')
    # The hero's pixels in the strips left and right of his body, where his
    # arms hang facing the player (the strips' 720 pixels less the window's
    # ground, 38,32,28).
    ARMS[i]=0
    for strip in 306,290,12,60 344,290,12,60; do
        ground=$("$TOOL" "${SHOTS[i]}" "R=$strip:38,32,28:1px" | sed -n 's/^R: \([0-9]*\) pixels.*/\1/p')
        ARMS[i]=$((ARMS[i] + 720 - ground))
    done
    # The thumbnail frames the hero's upper body over the dark panel: which colours
    # show there depends on the look the catalogue dresses the hero in.
    THUMBS[i]=$((100 - $(share "${SHOTS[i]}" "$THUMB:0,0,0")))
    # The left menu under the thumbnail, the top menu, the chat and the right of the screen.
    for region in 0,150,215,440 0,0,1024,84 0,590,455,178 460,545,564,223; do
        [ "$(share "${SHOTS[i]}" "$region:$THIEF")" -eq 0 ] || fail "shot $i: the hero's colour in $region"
    done
done
echo "hero ${HEROES[*]} (${FIGURES[*]} pixels), shade ${SHADES[*]}, beside the body ${ARMS[*]}, thumbnail ${THUMBS[*]}"
# The thief's figure (its legs and arms; its tunic, sash and hair have their
# own colours) fills about 2 % of the region, its thumbnail about 25 %.
[ "${HEROES[0]}" -ge 2 ] || fail "no hero in Visu3D: ${HEROES[0]} %"
[ "${THUMBS[0]}" -ge 3 ] || fail "no hero in the thumbnail: ${THUMBS[0]} %"
# Facing the player the figure shows at most a sliver of its shaded side and
# its arms beside its body; turned side-on, nothing of it is left there.
[ "${SHADES[0]}" -le 1 ] && [ "${ARMS[0]}" -ge 60 ] && [ "${ARMS[1]}" -le $((ARMS[0] / 4)) ] ||
    fail "the drag did not turn the hero: shade ${SHADES[*]}, beside the body ${ARMS[*]}"
# The wheel shrinks the hero below both.
[ "${HEROES[2]}" -lt "${HEROES[1]}" ] && [ "${HEROES[2]}" -lt "${HEROES[0]}" ] || fail "the wheel did not shrink the hero: ${HEROES[*]}"
[ "${THUMBS[1]}" -eq "${THUMBS[0]}" ] && [ "${THUMBS[2]}" -eq "${THUMBS[0]}" ] ||
    fail "the thumbnail changed with the turning hero: ${THUMBS[*]}"
# The bonuses right of the life and mana values (Tools/GuiData/HomeLayouts.py).
PLUS="293,404,30,24"
MINUS="406,404,30,24"
[ "$(share "${SHOTS[0]}" "$PLUS:0,255,0")" -ge 2 ] && [ "$(share "${SHOTS[0]}" "$PLUS:255,0,0")" -eq 0 ] ||
    fail "no green +5 beside life"
[ "$(share "${SHOTS[0]}" "$MINUS:255,0,0")" -ge 2 ] && [ "$(share "${SHOTS[0]}" "$MINUS:0,255,0")" -eq 0 ] ||
    fail "no red -6 beside mana"
# The rows' names and classes in their text colour: each inside its own row
# (name above, class below), nothing of them in the gaps between the rows.
TEXT=232,216,176
# The mail and guild tabs lead nowhere: dimmed, their labels show none of the
# text colour that the friends and statistics tabs beside them show.
for tab in 153 292; do
    [ "$(share "${SHOTS[0]}" "$tab,14,66,24:$TEXT")" -eq 0 ] || fail "the tab at x $tab is not dimmed"
done
for tab in 222 362; do
    [ "$(share "${SHOTS[0]}" "$tab,14,66,24:$TEXT")" -ge 2 ] || fail "the tab at x $tab has no label"
done
for row in 180 220 260; do
    [ "$(share "${SHOTS[0]}" "600,$((row + 2)),80,11:$TEXT")" -ge 2 ] || fail "no name in the row at $row"
    [ "$(share "${SHOTS[0]}" "600,$((row + 15)),80,11:$TEXT")" -ge 2 ] || fail "no class in the row at $row"
    # The click on the background left home in front of it: its rows shown.
    [ "$(share "${SHOTS[2]}" "600,$((row + 2)),80,11:$TEXT")" -ge 2 ] ||
        fail "the background came over home: no name in the row at $row"
done
[ "${FIGURES[2]}" -ge 40 ] || fail "the background came over home: no hero in Visu3D"
for gap in 208 248; do
    [ "$(share "${SHOTS[0]}" "600,$gap,80,10:$TEXT")" -eq 0 ] || fail "row text between the rows at $gap"
done
echo "home screenshots ok"
