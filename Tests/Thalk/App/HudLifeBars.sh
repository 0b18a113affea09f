#!/usr/bin/env bash
# Demo_Tokyo launched directly with the game's GUI on an off-screen GL device:
# a fight hurts every hero and stops; from then on the lives only
# regenerate. A screenshot five seconds after the stop shows each hurt
# hero's life bars filled to its life: the hero panel's bar of the local
# hero, the team box bar of its team mate and the bars over the heroes in
# sight, each at least 25 pixels wide. Each bar's fill ends within 2 pixels of where its progress puts it
# in the picture, and each progress is the hero's life over its maximum as
# the HUD last read it: between the ratios of the two screenshots (the
# panels are written every 200 ms of the HUD's frames). Where each bar lies
# comes from the program's log (the layout as CEGUI placed it), as do the
# lives and the progress.
# Usage: HudLifeBars.sh <program> <project root> <GuiBarFill tool>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$3"
cd "$ROOT" || exit 1

SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo \
    -match_script Tests/Thalk/App/Data/HudLifeBars.txt -match_seed 11 > "$WORK/out" 2> "$WORK/err" ||
    fail "the run failed"
SHOT="$(ls "$USER_FOLDER"/*_002.png 2> /dev/null)"
[ -n "$SHOT" ] || fail "no second screenshot was written"
grep -o 'Screenshot .*' "$WORK/out" | sed -n '/^Screenshot at step 440/,/^Screenshot at step 540/p' > "$WORK/stop"
grep -o 'Screenshot .*' "$WORK/out" | sed -n '/^Screenshot at step 540/,$p' > "$WORK/shown"
[ -s "$WORK/stop" ] && [ -s "$WORK/shown" ] || fail "the log does not show both screenshots"

# life_ratio <file> <hero name> <hero id>: its life over its maximum at that screenshot.
life_ratio()
{
    awk -v name="$2" -v id="($3)" '$2 == "hero" && $3 == "life" && $4 == name && $5 == id { printf "%.6f", $6 / $8 }' \
        "$1"
}
# bar <window>: "<x> <y> <w> <h> <progress> <colour>" of a bar the second picture shows.
bar()
{
    awk -v name="$1" '$2 == "bar" && $3 == name { print $5, $6, $7, $8, $10, $12 }' "$WORK/shown"
}
# check_bar <label> <window> <hero name> <hero id>: the bar's progress lies
# between the hero's life ratios at the stop and at the picture, and the
# picture shows its fill there.
ARGS=()
check_bar()
{
    local x y w h progress colour low high
    read -r x y w h progress colour <<< "$(bar "$2")"
    [ -n "$colour" ] || fail "the picture shows no bar $2 ($1)"
    low="$(life_ratio "$WORK/stop" "$3" "$4")"
    high="$(life_ratio "$WORK/shown" "$3" "$4")"
    [ -n "$low" ] && [ -n "$high" ] || fail "the log gives no life of $3 ($4)"
    awk -v p="$progress" -v low="$low" -v high="$high" 'BEGIN { exit !(p >= low - 0.002 && p <= high + 0.002) }' ||
        fail "the bar $2 ($1) shows a progress of $progress for a life ratio from $low to $high"
    ARGS+=("$1=$x,$y,$w,$h:$((16#${colour:2:2})),$((16#${colour:4:2})),$((16#${colour:6:2})):$progress")
}

# Both heroes of team 1 were hurt and are alive.
for hero in "Wizard 0" "Executioner 1"; do
    ratio="$(life_ratio "$WORK/shown" $hero)"
    awk -v r="$ratio" 'BEGIN { exit !(r > 0.05 && r < 0.95) }' || fail "$hero was not hurt (life ratio $ratio)"
done
check_bar HeroPanel Match/Vie Wizard 0
check_bar TeamBox Match/TeamBox/Player1/Life Executioner 1
# The team box turns from green to red as the mate's life falls to the
# game-play parameters' "LowLifeIndicator" (40) and below.
life_of()
{
    awk -v name="$2" -v id="($3)" '$2 == "hero" && $3 == "life" && $4 == name && $5 == id { print $6 }' "$1"
}
# check_colour <window> <hero name> <hero id> <red at no life>: the bar's
# colour lies between those of the hero's lives at the stop and at the picture.
check_colour()
{
    local colour
    read -r _ _ _ _ _ colour <<< "$(bar "$1")"
    awk -v c="$colour" -v low="$(life_of "$WORK/stop" "$2" "$3")" -v high="$(life_of "$WORK/shown" "$2" "$3")" \
        -v full="$4" '
        function red(l) { return l > 40 ? -1 : int(full - full * l / 50) }
        function hex(t,   i, v) { for (i = 1; i <= length(t); ++i) v = v * 16 + index("0123456789abcdef", tolower(substr(t, i, 1))) - 1; return v }
        BEGIN {
            if (low > 40 && high > 40) exit !(c == "FF579700")
            r = hex(substr(c, 3, 2))
            exit !(r >= red(high) - 1 && r <= red(low) + 1 && substr(c, 1, 2) == "FF")
        }' || fail "$1 shows $colour for a life from $(life_of "$WORK/stop" "$2" "$3")"
}
check_colour Match/TeamBox/Player1/Life Executioner 1 250
# The hero panel's bar by the same rule, from 252 red at no life.
check_colour Match/Vie Wizard 0 252
# The bars over the heroes in sight: one row up to 240 life points, as wide
# as the hero's maximum life, so a hero's row is a third (80 life) to two
# thirds (160) of the bar's container; green above the low-life indicator.
OVERHEAD=0
for hero in "Wizard 0" "Executioner 1" "Thief 2" "Executioner 3"; do
    read -r name id <<< "$hero"
    read -r container cw <<< "$(awk -v name="$name" -v id="($id)" \
        '$2 == "life" && $3 == "bar" && $6 == name && $7 == id { print $4, $11 }' "$WORK/shown" | head -n 1)"
    [ -n "$container" ] || fail "no life bar follows $hero"
    read -r _ _ w _ <<< "$(bar "$container/Two")"
    # A hero out of the camera's view has his bar hidden.
    [ -n "$w" ] || continue
    OVERHEAD=$((OVERHEAD + 1))
    max="$(awk -v name="$name" -v id="($id)" '$2 == "hero" && $3 == "life" && $4 == name && $5 == id { print $8 }' \
        "$WORK/shown")"
    [ -n "$cw" ] && [ -n "$max" ] || fail "the log gives no container or life of $hero"
    awk -v w="$w" -v cw="$cw" -v max="$max" 'BEGIN { exit !(w >= 25 && w >= cw * max / 240 - 2 && w <= cw * max / 240 + 2) }' ||
        fail "the bar over $hero is $w pixels wide in $cw for a life of $max"
    check_bar "Over$name$id" "$container/Two" "$name" "$id"
    check_colour "$container/Two" "$name" "$id" 250
done
[ "$OVERHEAD" -ge 3 ] || fail "the picture shows the bars over $OVERHEAD heroes only"
"$TOOL" "$SHOT" "${ARGS[@]}" || fail "the picture does not show the life bars filled to the heroes' lives"
exit 0
