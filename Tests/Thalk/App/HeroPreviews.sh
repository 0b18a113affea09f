#!/usr/bin/env bash
# The turning heroes of hero creation in the program, against the scripted
# server's hero-screens mode (an account without hero), by scripted mouse
# and keys on an off-screen GL device, with PNG screenshots:
# - the create-hero screen opens on the Wizard, who stands in its preview
#   between the class box and the class's strengths; Right shows the Thief
#   there instead;
# - Next: the custom-hero screen's preview shows the Thief; a drag across it
#   turns him (another picture, the same size), the wheel turned away from
#   the player draws him smaller, turned back towards the player larger.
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
# The head takes a colour of the parts' palette drawn at random when the
# screen opens (red, green, blue or yellow), lit on its near side and shaded
# on the side away from the light, which shows once the hero turned. The
# green's lit side is within the body's tolerance, so it is taken only when
# none of the others shows.
lit() { echo "$1" | awk -F, '{ printf "%d,%d,%d", $1 * 0.65 + 0.5, $2 * 0.65 + 0.5, $3 * 0.65 + 0.5 }'; }
shaded() { echo "$1" | awk -F, '{ printf "%d,%d,%d", $1 * 0.393 + 0.5, $2 * 0.393 + 0.5, $3 * 0.393 + 0.5 }'; }
HEAD_COLOUR=30,160,40 BEST=0
for colour in 200,30,30 40,60,200 220,200,40; do
    seen="$(region_share "$TOOL" "${SHOTS[2]}" "$CUSTOM:$(lit "$colour")")"
    [ "$seen" -gt "$BEST" ] && BEST="$seen" HEAD_COLOUR="$colour"
done
HEAD="$(lit "$HEAD_COLOUR")" SHADE="$(shaded "$HEAD_COLOUR")"
echo "custom-hero head: $HEAD_COLOUR, lit $HEAD, shaded $SHADE"
WIZARD_SHOT="${SHOTS[0]}" THIEF_SHOT="${SHOTS[1]}"
# The hero stands in the middle of the create-hero preview (435..615 x
# 120..425), in his class's colour; the other class's shows nowhere in it.
STANDING="435,120,180,305"
[ "$(share "$WIZARD_SHOT" "$STANDING:$WIZARD")" -ge 3 ] && [ "$(share "$WIZARD_SHOT" "$CREATE:$THIEF")" -eq 0 ] ||
    fail "the create-hero preview does not show the Wizard"
[ "$(share "$THIEF_SHOT" "$STANDING:$THIEF")" -ge 3 ] && [ "$(share "$THIEF_SHOT" "$CREATE:$WIZARD")" -eq 0 ] ||
    fail "the create-hero preview does not show the Thief after Right"
# Nothing of the heroes beside the preview: the class box, the strengths.
for region in 0,77,355,600 670,77,354,360; do
    for colour in $WIZARD $THIEF $HEAD; do
        [ "$(share "$WIZARD_SHOT" "$region:$colour")" -eq 0 ] && [ "$(share "$THIEF_SHOT" "$region:$colour")" -eq 0 ] ||
            fail "a hero's colour $colour outside the create-hero preview, in $region"
    done
done
for i in 2 3 4 5; do
    BODY[i]="$(share "${SHOTS[i]}" "$CUSTOM:$THIEF")"
    HEADS[i]=$(($(share "${SHOTS[i]}" "$CUSTOM:$HEAD") + $(share "${SHOTS[i]}" "$CUSTOM:$SHADE")))
    SHADES[i]="$(share "${SHOTS[i]}" "$CUSTOM:$SHADE")"
done
echo "custom-hero preview: body ${BODY[*]}, head ${HEADS[*]}, shade ${SHADES[*]}"
[ "${BODY[2]}" -ge 3 ] || fail "no Thief in the custom-hero preview: ${BODY[2]} %"
# The drag turns him: his head's shaded side comes into view, his body stays.
[ "${SHADES[2]}" -eq 0 ] && [ "${SHADES[3]}" -ge 1 ] && [ "${BODY[3]}" -ge 3 ] ||
    fail "the drag did not turn the hero: shade ${SHADES[*]}, body ${BODY[*]}"
# The wheel away from the player draws him smaller than both, towards the player larger.
[ "${BODY[4]}" -lt "${BODY[2]}" ] && [ "${BODY[4]}" -lt "${BODY[3]}" ] ||
    fail "the wheel did not draw the hero smaller: ${BODY[*]}"
[ "${HEADS[5]}" -gt "${HEADS[3]}" ] && [ "${HEADS[5]}" -gt "${HEADS[2]}" ] ||
    fail "the wheel back did not draw the hero larger: head ${HEADS[*]}"
echo "hero previews ok"
