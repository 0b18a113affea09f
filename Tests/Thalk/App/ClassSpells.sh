#!/usr/bin/env bash
# Each hero class's spells on Demo_Tokyo. First, for each class, the game's
# GUI on an off-screen GL device, the mouse scripted: a click on the hero's
# first free spell slot opens the spell shop, the cursor rests on its second
# entry and the picture is taken once its card shows (the Thief's in
# French): the card is drawn in front of the entries after it; the shop
# lists the class's thirteen competences, none of them missing. Then one headless match
# a class, driven by the match script: heroes of the class each learn one of
# the competences (order 18) and cast it on the ground where an enemy Thief
# walks into their room, or on a friend, and the log shows what each one did:
# the orb's hit, the fog and the ring of fire, the surgery's roll and its
# outcome, the blink, the passive at every step, the leap and its landing.
# These matches draw on an off-screen GL device and take screenshots before
# the heroes learn anything and while the spells are out: no picture holds
# the missing-texture magenta, no log a texture that failed to load, and
# each kind of effect in flight (the fog's and the ring of fire's zones)
# adds pixels of its element's colour to the first picture's, and the blink,
# over within its step, leaves a mark drawn for a while where the blinker
# left and where it landed. The local
# hero's team boxes show each mate's learnt spell by its category's picture,
# and its own spell button the spell the match script made it learn.
# Usage: ClassSpells.sh <program> <project root> <GuiRegionPixels tool>
source "$(dirname "$0")/ProgramRun.sh"
source "$(dirname "$0")/ScriptedEvents.sh"
source "$(dirname "$0")/MatchOrders.sh"
PIXELS="$3"
cd "$ROOT" || exit 1
OUT="$(realpath --relative-to="$ROOT" "$WORK")"

for class in Wizard Thief Executioner; do
    printf 'player 0 %s 1\n3000 quit\n' "$class" > "$WORK/$class-shop.txt"
    # At 1024 x 768: the first spell slot at 430 x 730.
    {
        await 10 "Match started"
        click 20 430 730
        await 30 "Spell shop: open for slot 0"
        await 50
        # The cursor rests on the second entry: its card hangs over the
        # third and fourth ones. The free slot's own tip shows first: the
        # picture waits for the entry's card.
        printf '%d CursorTo %d %d\n' 52 432 267
        await 60 "Tool tip shown: $(case "$class" in Wizard) echo Frost bolt ;; Thief) echo Disparition ;;
            *) echo Roar ;; esac)"
        alt_key 70 0x19
        key 76 0x19
        alt_key 110 0x3E
    } > "$WORK/$class-events"
    # The Thief's shop reads in French, the others' in English.
    mkdir -p "$WORK/$class-shop/Documents/Skarvel"
    printf '<Config.xml><Options><Language>%s</Language></Options></Config.xml>\n' \
        "$([ "$class" = Thief ] && echo Fra || echo Eng)" > "$WORK/$class-shop/Documents/Skarvel/Config.xml"
    XDG_DOCUMENTS_DIR="$WORK/$class-shop/Documents" SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/$class-events" \
        SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo \
        -match_script "$OUT/$class-shop.txt" -match_seed 11 > "$WORK/out" 2> "$WORK/err" ||
        fail "the $class's shop run failed"
    grep -qF "Spell shop: open for slot 0" "$WORK/out" || fail "the $class's shop did not open"
    # Alt+P writes a JPEG picture, P again at once a PNG one.
    SHOT="$(ls "$WORK/$class-shop/Documents/Skarvel"/*_002.png 2> /dev/null)"
    [ -n "$SHOT" ] || fail "no picture of the $class's shop"
    mkdir -p "${SKARVEL_SCREENSHOT_DIR:-$WORK/shots}"
    cp "$SHOT" "${SKARVEL_SCREENSHOT_DIR:-$WORK/shots}/ClassSpells-$class-shop.png"
    # The second entry's card, right of and below the cursor, over the third
    # and fourth entries (at 475 and 549 x 231, 61 x 73): its dark face with
    # its light title and description and its orange kind line, no entry's
    # picture through it.
    "$PIXELS" "$SHOT" Card=470,265,130,90:38,33,30:80 Texts=466,266,180,110:240,240,240:30px \
        Kind=466,320,185,20:240,150,60:20px > "$WORK/pixels" ||
        fail "the $class's card is not in front of the shop: $(cat "$WORK/pixels")"
    # Every entry found its competence's FX and picture.
    ! grep -E "Spell shop: .*(missing|unknown)|Unable to locate the FX" "$WORK/out" ||
        fail "the $class's shop misses a competence"
done

# cast_run <class> <script lines> [screenshot turns]: a headless match of
# the class's heroes (players 0 to 4 of team 1) against the Thief of player 5
# (team 2), who walks into their room; $WORK/<class>.out is its log, its
# pictures are in $WORK/<class>/Documents/Skarvel. The first picture, at
# turn 8, is taken before anyone learns a spell.
cast_run()
{
    {
        printf 'player %d %s 1\n' 0 "$1" 1 "$1" 2 "$1" 3 "$1" 4 "$1"
        printf 'player 5 Thief 2\n20 5 goto 6.5 12.5\n'
        printf '%s\n' "$2"
        printf '%d screenshot\n' 8 ${3:-}
        printf '800 quit\n'
    } > "$WORK/$1-cast.txt"
    mkdir -p "$WORK/$1/Documents"
    XDG_DOCUMENTS_DIR="$WORK/$1/Documents" SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" \
        -level_name Demo_Tokyo -match_script "$OUT/$1-cast.txt" -match_seed 5 -match_turn_log "$OUT/$1-turns.txt" \
        > "$WORK/$1.out" 2> "$WORK/err" || fail "the $1's casting run failed"
    cp "$WORK/$1.out" "$WORK/out"
    ! grep -hF "Texture loading failure" "$WORK/$1.out" "$WORK/err" "$WORK/$1/Documents/Skarvel/"*.log ||
        fail "a texture of the $1's match did not load"
    mapfile -t CAST_SHOTS < <(ls "$WORK/$1/Documents/Skarvel/"*.png 2> /dev/null)
    [ "${#CAST_SHOTS[@]}" -eq $((1 + $(wc -w <<< "${3:-}"))) ] || fail "${#CAST_SHOTS[@]} pictures of the $1's match"
    mkdir -p "${SKARVEL_SCREENSHOT_DIR:-$WORK/shots}"
    local shot size
    for shot in "${CAST_SHOTS[@]}"; do
        cp "$shot" "${SKARVEL_SCREENSHOT_DIR:-$WORK/shots}/ClassSpells-$1-$(basename "$shot")"
        size="$(grep -m 1 -oE "Screenshot at step [0-9]+, [0-9]+ x [0-9]+" "$WORK/$1.out" | sed -E 's/.*, ([0-9]+) x ([0-9]+)/\1,\2/')"
        [ -n "$size" ] || fail "the $1's log tells no picture's size"
        "$PIXELS" "$shot" "nomagenta=0,0,$size" > "$WORK/pixels" || fail "$(basename "$shot") of the $1 shows the missing texture: $(cat "$WORK/pixels")"
    done
}
# colour_grows <class> <what> <r,g,b> <pixels> [<x>,<y>,<w>,<h>]: one of the
# class's pictures after the first has at least that many more pixels near
# the colour than the first, in the whole picture or in the region.
colour_grows()
{
    local size count before best=0 shot region="${5:-}"
    size="$(grep -m 1 -oE "Screenshot at step [0-9]+, [0-9]+ x [0-9]+" "$WORK/$1.out" | sed -E 's/.*, ([0-9]+) x ([0-9]+)/\1,\2/')"
    [ -n "$region" ] || region="0,0,$size"
    count() { "$PIXELS" "$1" "C=$region:$2:1px" | sed -n 's/^C: \([0-9]*\) pixels.*/\1/p'; }
    before="$(count "${CAST_SHOTS[0]}" "$3")"
    for shot in "${CAST_SHOTS[@]:1}"; do
        local now
        now="$(count "$shot" "$3")"
        [ $((now - before)) -gt "$best" ] && best=$((now - before))
    done
    [ "$best" -ge "$4" ] || MISSING+=("$1: $2 in $3 ($best more pixels, wanted $4)")
}
# team_box_spell <class> <box> <r,g,b> <what>: in the class's last picture
# the first spell picture of the team box (the n-th mate of the local hero)
# holds the colour of its spell's category; at 1024 x 768 the boxes are 69
# pixels apart, the first one's first spell picture at 20, 112 (20 x 20).
team_box_spell()
{
    local shot="${CAST_SHOTS[-1]}"
    "$PIXELS" "$shot" "Box$2=20,$((112 + 69 * ($2 - 1))),20,20:$3:40px" > "$WORK/pixels" ||
        MISSING+=("$1: the $4 in team box $2 ($(cat "$WORK/pixels"))")
}
# local_spell_button <what>: the local hero (player 0) learnt its spell
# through the match script, not the shop's click; at 1024 x 768 its first
# spell button at 409, 706 (40 x 46), the picture in it at 414, 714 (32 x
# 32): in the first picture the gold ring of a slot still to fill, in the
# last, after the cast, the spell's picture in the Wizard's blue darkened by
# the cool-down's shade (never the plain blue, nor the ring).
local_spell_button()
{
    "$PIXELS" "${CAST_SHOTS[0]}" FreeSlot=409,706,40,46:132,107,57:5 > "$WORK/pixels" ||
        MISSING+=("the free spell slot before $1 ($(cat "$WORK/pixels"))")
    "$PIXELS" "${CAST_SHOTS[-1]}" ShadedPicture=414,714,32,32:20,30,75:200px > "$WORK/pixels" ||
        MISSING+=("$1 in its spell button ($(cat "$WORK/pixels"))")
    local region
    for region in Ring=409,706,40,46:132,107,57:5 Unshaded=414,714,32,32:45,70,165:20px; do
        ! "$PIXELS" "${CAST_SHOTS[-1]}" "$region" > "$WORK/pixels" ||
            MISSING+=("$1's button after the cast ($(cat "$WORK/pixels"))")
    done
}
buy() { echo "10 $1 order 18 $(fx_index "$2") 0"; }
# on_target <turn> <caster> <FX> [target, the enemy Thief 5]
on_target() { echo "$1 $2 order 5 0 0 ${4:-5} 0 $(fx_index "$3")"; }
on_point() { echo "$1 $2 order 7 f:$3 f:$4 $(fx_index "$5")"; }

cast_run Wizard "$(buy 0 ArcaneOrb)
$(buy 2 BrouillardEpais)
$(buy 3 Cercledefeu)
$(on_point 400 0 4 3 ArcaneOrb)
$(on_point 420 2 6.5 12.5 BrouillardEpais)
$(on_point 440 3 6.5 12.5 Cercledefeu)
470 monster Gunter_Melee 6.5 12.5
$(buy 4 Summon_Gunter)
460 4 order 4 $(fx_index Summon_Gunter)" "470 480"
# The mates' spells in their boxes: the fog's curse, the ring of fire's
# damage, the summon.
team_box_spell Wizard 2 200,90,230 "curse of the fog"
team_box_spell Wizard 3 255,120,40 "damage of the ring of fire"
team_box_spell Wizard 4 80,230,210 "summon"
local_spell_button "the orb learnt by the script"
# The fog and the ring of fire in their colours.
colour_grows Wizard "the fog" 185,185,200 400
# The ring lies under the fog: its fire is seen through the fog's grey,
# within its own circle (532..624 x 235..327 at 1024 x 768).
colour_grows Wizard "the ring of fire" 245,125,75 400 532,235,92,92
# The orb, cast from 4, 6 towards 4, 3, flies into the friend who stands at
# 4, 5 (it spares only its caster), whose hit is drawn; the summoner calls
# its Gunter beside itself.
expect Wizard "BuySlot Wizard (0) : ArcaneOrb in slot 0, 0 points left" "FX ArcaneOrb launched by Wizard" \
    "(FXForwardProjectil::GetDamage)" "FX BrouillardEpais launched by Wizard" "FX Cercledefeu launched by Wizard" \
    "BuySlot Wizard (4) : Summon_Gunter in slot 0, 0 points left" "FX Summon_Gunter launched by Wizard at phase 1 on Wizard" \
    "Monster Gunter_Melee ("
# A henchman that comes where the fog and the ring of fire lie, once both
# are down: the fog silences it, the ring burns it as it crosses in.
expect Wizard "State FX Silence on Gunter_Melee (2) for 2.000 s" "(FXActor::GiveDamage-2) - Min : 4.000000 Max : 6.000000"

# The surgery, which the thief works on himself, rolls and launches its
# success or its failure on him; the passive works from its purchase on,
# every step, and its state is told once.
cast_run Thief "$(buy 0 ChirurgieAveugle)
$(buy 2 Jsuisplusla_Jsuisla)
$(buy 3 PrecisPointuAffute)
$(on_target 400 0 ChirurgieAveugle 0)
$(on_point 440 2 5.5 12.5 Jsuisplusla_Jsuisla)" "420 452 460 500"
expect Thief "BuySlot Thief (3) : PrecisPointuAffute in slot 0, 0 points left" \
    "FX PrecisPointuAffute launched by Thief at phase 1 on Thief" "(FXActor::GiveDamage-1)" \
    "FX ChirurgieAveugle launched by Thief" "(FXProba::GiveDamage)" "FX ChirurgieAveugle_" \
    "FX Jsuisplusla_Jsuisla launched by Thief" "(FXJsuisplusla_Jsuisla::OnAffect)"
grep -A8 -F "FX ChirurgieAveugle launched by Thief at phase 1 on Thief" "$WORK/Thief.out" |
    grep -qE "FX ChirurgieAveugle_[12] launched by Thief at phase 1 on Thief$" ||
    MISSING+=("Thief: the surgery's outcome on the thief himself")
# once <run> <state line>: the line is in the run's log exactly once.
once()
{
    local count
    count="$(grep -cF -- "$2" "$WORK/$1.out")"
    [ "$count" -eq 1 ] || MISSING+=("$1: \"$2\" once, $count seen")
}
once Thief "State FX Precision on Thief (3) for 0.000 s"
# The blink acts and ends in one step (about 447): the picture at 452 shows
# its violet mark on the ground where the blinker (Thief 2) stood at 420 and
# where it stands now, which the picture at 420 lacks there (the heroes
# standing on the place before show a few dozen pixels of it, the mark
# hundreds); at 500 the marks are gone.
BLINK=150,90,200
# thief2_at <picture>: the blinker's ground place and its feet in the window.
thief2_at()
{
    awk -v n="$1" '/Screenshot at step/ { k++ } k == n' "$WORK/Thief.out" |
        sed -nE 's/.*Screenshot hero Thief \(2\) from ([0-9.-]+) ([0-9.-]+) to .*, stepped at ([0-9.-]+) ([0-9.-]+),.*/\3 \4 \1 \2/p'
}
marks="$(awk '/Screenshot at step/ { k++ } k == 3' "$WORK/Thief.out" |
    sed -nE 's/.*Screenshot brief mark at ([0-9.-]+) ([0-9.-]+) until [0-9.]+ at ([0-9.-]+) ([0-9.-]+), radius ([0-9.]+)$/\1 \2 \3 \4 \5/p')"
read -r from_x from_y _ <<< "$(thief2_at 2)"
read -r to_x to_y _ <<< "$(thief2_at 3)"
for place in "$from_x $from_y" "$to_x $to_y"; do
    read -r px py <<< "$place"
    mark="$(awk -v x="$px" -v y="$py" '($1 - x) ^ 2 + ($2 - y) ^ 2 < 0.5 { print $3, $4, $5; exit }' <<< "$marks")"
    if [ -z "$mark" ]; then
        MISSING+=("Thief: the blink's mark at $px $py in the picture at 452 (marks: ${marks:-none})")
        continue
    fi
    read -r mx my mr <<< "$mark"
    box=$(awk -v x="$mx" -v y="$my" -v r="$mr" 'BEGIN { printf "%d,%d,%d,%d", x - r, y - r, 2 * r, 2 * r }')
    "$PIXELS" "${CAST_SHOTS[2]}" "Mark=$box:$BLINK:150px" > "$WORK/pixels" ||
        MISSING+=("Thief: the blink's mark at $px $py drawn ($(cat "$WORK/pixels"))")
    ! "$PIXELS" "${CAST_SHOTS[1]}" "Before=$box:$BLINK:60px" > "$WORK/pixels" ||
        MISSING+=("Thief: no violet at $px $py before the blink ($(cat "$WORK/pixels"))")
done
[ "$from_x $from_y" != "$to_x $to_y" ] || MISSING+=("Thief: the blinker moved ($from_x $from_y)")
! awk '/Screenshot at step/ { k++ } k == 5' "$WORK/Thief.out" | grep -qF "Screenshot brief mark" ||
    MISSING+=("Thief: the blink's marks gone by 500")

cast_run Executioner "$(buy 0 Sautdansletas)
$(buy 2 CommeUnRock)
$(on_point 400 0 6.5 11.5 Sautdansletas)" "410 430"
expect Executioner "FX Sautdansletas launched by Executioner" "FX Sautdansletas_Result launched by Executioner" \
    "FX CommeUnRock launched by Executioner"
once Executioner "State FX Fortitude on Executioner (2) for 0.000 s"
[ ${#MISSING[@]} -eq 0 ] || fail "the runs do not show ${MISSING[*]}"
exit 0
