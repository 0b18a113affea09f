#!/usr/bin/env bash
# Demo_Tokyo launched directly on an off-screen GL device with the committed
# flight script: the Wizard throws a fireball at the Thief who came into its
# room, and two pictures taken while it flies show a patch of the fire's
# colour where the log places the ball, in two places, the second nearer the
# Thief; none is there in a picture taken before the cast. Then the frost
# bolt slows the Thief, and the last picture shows the frost's colour in the
# shell around the Thief, where the picture before it had none, while the
# Wizard's team mate, a Thief who has vanished, is drawn in no shell, faded:
# the floor shows through its body.
# Then the Wizard drains the Thief: the last picture shows the beam's red
# half way between them, where the picture before it had none.
# Usage: SpellFlight.sh <program> <project root> <GuiRegionPixels tool>
source "$(dirname "$0")/ProgramRun.sh"
PIXELS="$3"
cd "$ROOT" || exit 1
OUT="$(realpath --relative-to="$ROOT" "$WORK")"
FIRE=255,110,20
FROST=110,200,255

SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo \
    -match_script Tests/Thalk/App/Data/SpellFlight.txt -match_seed 5 -match_turn_log "$OUT/turns.txt" \
    > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
LOG="$WORK/out"
log_shows "$LOG" "BuySlot Wizard (0) : Fireball in slot 0" "BuySlot Wizard (0) : FrostBolt in slot 1" \
    "FX Fireball launched by Wizard at phase 1 on Thief" "FX actor FXTargetProjectil of Fireball shows" \
    "FX FrostBolt launched by Wizard at phase 1 on Thief" "State FX Slow on Thief (5) shows Data/StateFX/Slow.nif" \
    "State FX Invisibility on Thief (2) for 8.000 s"
take_png_shots 5

# picture_lines <n>: the log lines that describe the n-th picture (from 1).
picture_lines()
{
    awk -v n="$1" '/Screenshot at step/ { k++ } k == n && /Screenshot /' "$LOG"
}
# near <picture> <x> <y> <half size> <r,g,b>: how many pixels of the square
# around the point are near the colour.
near()
{
    local x y side
    x=$(awk -v v="$2" -v h="$4" 'BEGIN { printf "%d", v - h }')
    y=$(awk -v v="$3" -v h="$4" 'BEGIN { printf "%d", v - h }')
    side=$(awk -v h="$4" 'BEGIN { printf "%d", 2 * h }')
    "$PIXELS" "$1" "P=$x,$y,$side,$side:$5:1px" | sed -n 's/^P: \([0-9]*\) pixels.*/\1/p'
}
# The Thief's feet in a picture: "x y".
thief_feet()
{
    picture_lines "$1" | sed -nE 's/.*Screenshot hero Thief \(5\) from ([0-9.-]+) ([0-9.-]+) to .*/\1 \2/p'
}

# The ball in the two pictures of its flight: where the log puts it, of its
# window radius, a patch of the fire's colour.
PLACES=()
for n in 2 3; do
    ball="$(picture_lines $n | sed -nE 's/.*Screenshot FX Fireball stepped at .* at ([0-9.-]+) ([0-9.-]+), radius ([0-9.]+)$/\1 \2 \3/p')"
    [ -n "$ball" ] || fail "picture $n has no fireball in flight: $(picture_lines $n | head -n 1)"
    read -r bx by br <<< "$ball"
    half=$(awk -v r="$br" 'BEGIN { printf "%d", r + 3 }')
    count="$(near "${SHOTS[$((n - 1))]}" "$bx" "$by" "$half" "$FIRE")"
    [ "${count:-0}" -ge 25 ] || fail "picture $n shows ${count:-no} pixels of fire where the ball flies ($bx $by)"
    before="$(near "${SHOTS[0]}" "$bx" "$by" "$half" "$FIRE")"
    [ "${before:-0}" -lt 5 ] || fail "the picture before the cast already shows fire at $bx $by ($before pixels)"
    PLACES+=("$bx $by $br")
done
read -r x1 y1 r1 <<< "${PLACES[0]}"
read -r x2 y2 r2 <<< "${PLACES[1]}"
read -r tx ty <<< "$(thief_feet 3)"
[ -n "$tx" ] || fail "the log does not place the Thief in the third picture"
awk -v a="$x1" -v b="$y1" -v c="$x2" -v d="$y2" -v r="$r1" -v s="$r2" -v u="$tx" -v v="$ty" 'BEGIN {
    apart = sqrt((a - c) ^ 2 + (b - d) ^ 2); first = sqrt((a - u) ^ 2 + (b - v) ^ 2); second = sqrt((c - u) ^ 2 + (d - v) ^ 2);
    exit !(apart > r + s && second < first) }' ||
    fail "the ball is not seen moving towards the Thief: at $x1 $y1, then $x2 $y2 (the Thief at $tx $ty)"

# The frost's shell on the slowed Thief: centred on the Thief, with the
# frost's colour, which the same place of the picture before it lacks.
shell="$(picture_lines 4 | sed -nE 's/.*Screenshot state FX Slow on Thief \(5\) at ([0-9.-]+) ([0-9.-]+), radius ([0-9.]+)$/\1 \2 \3/p')"
[ -n "$shell" ] || fail "the last picture has no shell of Slow on the Thief"
read -r sx sy sr <<< "$shell"
read -r fx fy <<< "$(thief_feet 4)"
awk -v a="$sx" -v b="$sy" -v u="$fx" -v v="$fy" 'BEGIN { exit !((a - u) ^ 2 < 100 && b < v && v - b < 80) }' ||
    fail "the shell of Slow at $sx $sy is not on the Thief (feet at $fx $fy)"
half=$(awk -v r="$sr" 'BEGIN { printf "%d", r }')
count="$(near "${SHOTS[3]}" "$sx" "$sy" "$half" "$FROST")"
[ "${count:-0}" -ge 60 ] || fail "the Thief's shell shows ${count:-no} pixels of frost"
before="$(near "${SHOTS[2]}" "$sx" "$sy" "$half" "$FROST")"
[ "${before:-0}" -lt 10 ] || fail "the Thief showed frost before its slow ($before pixels)"

# The vanished team mate: drawn in the last picture, without a shell.
picture_lines 4 | grep -qF "Screenshot hero Thief (2) from" || fail "the last picture does not draw the vanished Thief"
! grep -qF "State FX Invisibility on Thief (2) shows" "$LOG" || fail "the vanished Thief wears a shell"
! picture_lines 4 | grep -qF "Screenshot state FX Invisibility" || fail "the last picture shows a shell of invisibility"

# And drawn faded: the middle of its body, plain in the pictures before its
# Vanish, takes in the last one a colour between its own and the floor's
# beside it, its materials mixed over the floor (0.45 of them on each layer).
mean() { region_mean "$PIXELS" "$@" | tr ',' ' '; }
# body_and_floor <n>: the mean colours of the team mate's body and of the floor beside it in picture n.
body_and_floor()
{
    local at x y u v
    at="$(picture_lines "$1" |
        sed -nE 's/.*Screenshot hero Thief \(2\) from ([0-9.-]+) ([0-9.-]+) to ([0-9.-]+) ([0-9.-]+),.*/\1 \2 \3 \4/p')"
    [ -n "$at" ] || fail "picture $1 does not place the Thief's team mate"
    # Near the middle of its height, and 40 pixels to the left of its feet.
    read -r x y u v <<< "$(awk '{ y = $2 + 0.45 * ($4 - $2); printf "%.1f %.1f %.1f %.1f", $1 + 0.5 * ($3 - $1), y, $1 - 40, y }' \
        <<< "$at")"
    echo "$(mean "${SHOTS[$(($1 - 1))]}" "$x" "$y" 4) $(mean "${SHOTS[$(($1 - 1))]}" "$u" "$v" 6)"
}
# fade_share <plain body + floor> <other body + floor>: how far the body's
# colour went from its plain one towards the floor's (0 none, 1 all the way).
fade_share()
{
    awk -v p="$1" -v q="$2" 'BEGIN {
        split(p, a, " "); split(q, b, " "); along = 0; room = 0
        for (c = 1; c <= 3; c++) { along += (b[c] - a[c]) * (a[c + 3] - a[c]); room += (a[c + 3] - a[c]) ^ 2 }
        if (room < 1600) { print "none"; exit }
        printf "%.2f", along / room }'
}
BEFORE="$(body_and_floor 2)"
PLAIN="$(body_and_floor 3)"
FADED="$(body_and_floor 4)"
still="$(fade_share "$PLAIN" "$BEFORE")"
faded="$(fade_share "$PLAIN" "$FADED")"
echo "the team mate's body and the floor: $BEFORE, $PLAIN, then $FADED: $still, then $faded of the way to the floor"
[ "$still" != none ] || fail "the team mate's body is drawn in the floor's colour ($PLAIN)"
awk -v s="$still" 'BEGIN { exit !(s > -0.1 && s < 0.1) }' || fail "the plain team mate's colour changed ($still)"
awk -v s="$faded" 'BEGIN { exit !(s > 0.15 && s < 0.85) }' ||
    fail "the vanished team mate is not drawn faded ($faded of the way from its colour to the floor's)"
# The drain's beam: its red where the line from the Wizard to the Thief
# passes half way, none there in the picture before the cast.
BEAM=195,70,72
wizard="$(picture_lines 5 | sed -nE 's/.*Screenshot hero Wizard \(0\) from ([0-9.-]+) ([0-9.-]+) to .*/\1 \2/p')"
read -r wx wy <<< "$wizard"
read -r tx ty <<< "$(thief_feet 5)"
[ -n "$wx" ] && [ -n "$tx" ] || fail "the log does not place the Wizard and the Thief in the last picture"
mx=$(awk -v a="$wx" -v b="$tx" 'BEGIN { printf "%d", (a + b) / 2 }')
my=$(awk -v a="$wy" -v b="$ty" 'BEGIN { printf "%d", (a + b) / 2 }')
count="$(near "${SHOTS[4]}" "$mx" "$my" 20 "$BEAM")"
[ "${count:-0}" -ge 150 ] || fail "the last picture shows ${count:-no} pixels of the drain's beam at $mx $my"
before="$(near "${SHOTS[3]}" "$mx" "$my" 20 "$BEAM")"
[ "${before:-0}" -lt 10 ] || fail "the picture before the drain already shows its red at $mx $my ($before pixels)"
exit 0
