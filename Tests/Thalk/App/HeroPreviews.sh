#!/usr/bin/env bash
# The turning heroes of hero creation in the program, against the scripted
# server's hero-screens mode (an account without hero), by scripted mouse
# and keys on an off-screen GL device, with PNG screenshots:
# - the create-hero screen opens on the Wizard, who stands in its preview
#   between the class box and the class's strengths; Right shows the Thief
#   there instead;
# - Next: the custom-hero screen's preview shows the Thief in his costume; a
#   drag across it turns him (his far arm goes behind him), the wheel turned
#   away from the player draws him smaller, turned back towards him larger.
# Usage: HeroPreviews.sh <program> <project root> <ScriptedGameCenter> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$4"
with_scripted_game_center "$3" heroes

# At 1024 x 768 (Tools/GuiData/HeroLayouts.py): the create-hero preview
# spans 359..665 x 77..422, its right arrow stands at 309, 209 and Next at
# 901, 718; the custom-hero preview spans 338..665 x 77..492.
# DIK: 0x1C Return.
# shot_off <frame>: the pointer off the previews, then a screenshot once no
# fade runs; wheel <frame> <change> <count>: the wheel turned over the
# custom-hero preview every other frame, then shot_off after it.
shot_off() { printf '%d CursorTo 1000 740\n' $(($1 - 10)); await "$1"; shot_keys "$1"; }
wheel()
{
    printf '%d CursorTo 500 300\n' "$1"
    for ((i = 0; i < $3; i++)); do printf '%d MouseWheel %d\n' $(($1 + 10 + 2 * i)) "$2"; done
    shot_off $(($1 + 20 + 2 * $3))
}
{
    alice_login_keys
    await 900 "Start menus: box TITLE_HELP_CREATEHERO"
    key 900 0x1C
    shot_off 940
    click 980 309 209
    await 1000 "Create hero: the Thief shown"
    shot_off 1010
    click 1060 901 718
    await 1300
    key 1300 0x1C
    shot_off 1340
    # A drag across the hero, the button held over the preview.
    printf '1380 CursorTo 450 300\n1382 MouseButton 0 1\n'
    for f in $(seq 1384 2 1420); do printf '%d MouseMove 8 0\n' "$f"; done
    printf '1422 MouseButton 0 0\n'
    shot_off 1440
    wheel 1480 120 20
    wheel 1580 -120 30
    quit_at 1750
} | sort -n -s > "$WORK/events"
run_menu_events
screens | grep -qx "CUSTO after CREATEHERO" || fail "no custom-hero screen: $(screens)"
take_png_shots 6
share() { region_share "$TOOL" "$@"; }
CREATE="359,77,306,345"
CUSTOM="338,77,327,415"
WIZARD=124,58,165
THIEF=50,141,58
WIZARD_SHOT="${SHOTS[0]}" THIEF_SHOT="${SHOTS[1]}"
# The hero stands in the middle of the create-hero preview (435..615 x
# 120..425): the Wizard robed to his feet, the Thief in his class's colour;
# the Thief's colour shows nowhere in the Wizard's. The white of the
# Wizard's hood and beard is counted in his head alone (490..535 x
# 155..210): his collar, belt and cuffs take colours drawn at random when
# the screen opens, white or grey, and the Thief's belt may be light too.
STANDING="435,120,180,305"
HEAD="490,155,45,55"
HAIR=223,217,221
hair() { "$TOOL" "$1" "R=$HEAD:$HAIR:1px" | sed -n 's/^R: \([0-9]*\) pixels.*/\1/p'; }
WIZARD_HAIR="$(hair "$WIZARD_SHOT")" THIEF_HAIR="$(hair "$THIEF_SHOT")"
echo "the Wizard's hood and beard: $WIZARD_HAIR pixels, in the Thief's head $THIEF_HAIR"
[ "$WIZARD_HAIR" -ge 500 ] && [ "$(share "$WIZARD_SHOT" "$CREATE:$THIEF")" -eq 0 ] ||
    fail "the create-hero preview does not show the Wizard: $WIZARD_HAIR white pixels in his head"
[ "$(share "$THIEF_SHOT" "$STANDING:$THIEF")" -ge 3 ] && [ "$(share "$THIEF_SHOT" "$CREATE:$WIZARD")" -eq 0 ] &&
    [ "$THIEF_HAIR" -le $((WIZARD_HAIR / 4)) ] ||
    fail "the create-hero preview does not show the Thief after Right"
# Nothing of the heroes beside the preview: the class box, the strengths.
for region in 0,77,355,600 670,77,354,360; do
    for colour in $WIZARD $THIEF; do
        [ "$(share "$WIZARD_SHOT" "$region:$colour")" -eq 0 ] && [ "$(share "$THIEF_SHOT" "$region:$colour")" -eq 0 ] ||
            fail "a hero's colour $colour outside the create-hero preview, in $region"
    done
done
# The custom-hero preview's Thief: his class's colour on his arms and legs,
# his whole figure (his costume in colours drawn at random when the screen
# opens) all that is not the preview's black, and his far arm: his pixels in
# the strip right of his body (534..548 x 260..330, 980 pixels) where it
# hangs while he faces the player.
for i in 2 3 4 5; do
    BODY[i]="$(share "${SHOTS[i]}" "$CUSTOM:$THIEF")"
    FIGURE[i]=$((100 - $(share "${SHOTS[i]}" "$CUSTOM:0,0,0")))
    ground=$("$TOOL" "${SHOTS[i]}" "R=534,260,14,70:0,0,0:1px" | sed -n 's/^R: \([0-9]*\) pixels.*/\1/p')
    ARM[i]=$((980 - ground))
done
echo "custom-hero preview: body ${BODY[*]}, figure ${FIGURE[*]}, far arm ${ARM[*]}"
[ "${BODY[2]}" -ge 2 ] && [ "${FIGURE[2]}" -ge 8 ] || fail "no Thief in the custom-hero preview: ${BODY[2]} %"
# The drag turns him: his far arm goes behind his body, the rest of him stays.
[ "${ARM[2]}" -ge 300 ] && [ "${ARM[3]}" -le $((ARM[2] / 4)) ] && [ "${BODY[3]}" -ge 2 ] ||
    fail "the drag did not turn the hero: far arm ${ARM[*]}, body ${BODY[*]}"
# The wheel away from the player draws him smaller than both, towards the player larger.
[ "${FIGURE[4]}" -lt "${FIGURE[2]}" ] && [ "${FIGURE[4]}" -lt "${FIGURE[3]}" ] ||
    fail "the wheel did not draw the hero smaller: ${FIGURE[*]}"
[ "${FIGURE[5]}" -gt "${FIGURE[3]}" ] && [ "${FIGURE[5]}" -gt "${FIGURE[2]}" ] ||
    fail "the wheel back did not draw the hero larger: ${FIGURE[*]}"
echo "hero previews ok"
