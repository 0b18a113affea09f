#!/usr/bin/env bash
# An error reported while the game runs raises the yes/no error box instead of
# ending the run: a line typed in the debug console reports it through the
# scripts' output object. Return on the box ("yes, exit") ends the run with 0,
# with no other quit scripted.
# With "fr", the player's language French: a PNG screenshot of the box,
# taken before it is answered, shows its question and its buttons in French
# ("Oui", "Non") by their pixels.
# Usage: ErrorBoxAnswer.sh <program> <project root> [fr <GuiRegionPixels>]
source "$(dirname "$0")/ProgramRun.sh"
LANGUAGE_RUN="${3:-}"
TOOL="${4:-}"
FIRST_RETURN=300
if [ "$LANGUAGE_RUN" = fr ]; then
    mkdir -p "$USER_FOLDER"
    printf '<Config.xml><Options><Language>Fra</Language></Options></Config.xml>\n' > "$USER_FOLDER/Config.xml"
    FIRST_RETURN=400
fi
{
    console_line_events 'COutput():Error("scripted failure")'
    # In French, once the box is shown and its fade over, its picture (Alt+P, P).
    if [ "$LANGUAGE_RUN" = fr ]; then
        await 200 "Error : scripted failure"
        shot_keys 200
        await 250
    fi
    # The box answers once its fade-in is over, a second of the clock: the main
    # loop never waits, so that second takes a thousand frames or over a
    # hundred thousand by the machine's speed. Return again and again, each
    # press a hundredth of the frames so far after the last, so the presses go
    # on for minutes at any frame rate and one comes soon after the fade.
    for ((frame = FIRST_RETURN; frame < 50000000; frame += (frame < 5000 ? 50 : frame / 100))); do
        printf '%d KeyDown 0x1C\n%d KeyUp 0x1C\n' "$frame" $((frame + 2))
    done
} > "$WORK/events"
export SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events"
# The picture needs the off-screen GL device.
[ "$LANGUAGE_RUN" = fr ] && export SDL_VIDEODRIVER=offscreen
cd "$ROOT" || exit 1
within_deadline "$PROGRAM" > "$WORK/out" 2> "$WORK/err"
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "exit code $STATUS, expected 0"
grep -qF -- "Error : scripted failure" "$(game_logs)" || fail "the log lacks the error"
[ "$(last_log_line)" = "Exit" ] || fail "the log does not end with Exit"
if [ "$LANGUAGE_RUN" = fr ]; then
    take_png_shots 1
    # At 1024 x 768 the box's question on its second line (y 350..364),
    # centred on 512: "Voulez-vous quitter le jeu ?" reaches 420 and 603,
    # where the shorter English question has no letter; the No button's
    # caption, centred on 640, has the third letter of "Non" (648..652).
    TEXT=232,216,176
    [ "$(region_share "$TOOL" "${SHOTS[0]}" 420,350,10,14:$TEXT)" -ge 5 ] &&
        [ "$(region_share "$TOOL" "${SHOTS[0]}" 594,350,10,14:$TEXT)" -ge 5 ] ||
        fail "the error box's exit question is not the French one"
    [ "$(region_share "$TOOL" "${SHOTS[0]}" 648,445,5,16:$TEXT)" -ge 5 ] ||
        fail "the error box's No button is not captioned \"Non\""
fi
echo "error box answered"
