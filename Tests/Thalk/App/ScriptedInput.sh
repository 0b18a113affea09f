#!/usr/bin/env bash
# The program driven by a file of scripted input events (frame-stamped, read
# by the scripted devices): Alt+F4 through the "Global" input binding, not the
# window's own Alt+F4, ends the run with 0 and the command in the log; Alt+P
# through the screenshot binding writes a JPEG picture into the user folder.
# Usage: ScriptedInput.sh <program> <project root> <quit|screenshot>
source "$(dirname "$0")/ProgramRun.sh"
# DIK scan codes: 0x38 left Alt, 0x3E F4, 0x19 P.
declare -A KEYS=([quit]=0x3E [screenshot]=0x19)
printf '# Alt held, the key pressed and let go\n10 KeyDown 0x38\n12 KeyDown %s\n14 KeyUp %s\n15 KeyUp 0x38\n' \
    "${KEYS[$3]}" "${KEYS[$3]}" > "$WORK/events"
export SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events"
cd "$ROOT" || exit 1
case "$3" in
quit)
    within_deadline "$PROGRAM" > "$WORK/out" 2> "$WORK/err"
    STATUS=$?
    [ "$STATUS" -eq 0 ] || fail "exit code $STATUS, expected 0"
    grep -qF -- "Input command ALTF4 : exit requested" "$(game_logs)" || fail "the log lacks the command"
    [ "$(last_log_line)" = "Exit" ] || fail "the log does not end with Exit"
    ;;
screenshot)
    # The picture is read back from what was drawn: an off-screen GL device.
    SDL_VIDEODRIVER=offscreen "$PROGRAM" > "$WORK/out" 2> "$WORK/err" &
    PID=$!
    while in_time; do
        SHOT="$(ls "$USER_FOLDER"/*_001.jpg 2> /dev/null)"
        [ -n "$SHOT" ] && break
        sleep 0.05
    done
    [ -n "$SHOT" ] || fail "no screenshot was written"
    stop "$PID" TERM || fail "the program did not quit with 0"
    [ "$(head -c 2 "$SHOT" | od -An -tx1 | tr -d ' ')" = "ffd8" ] || fail "$SHOT is not a JPEG file"
    ;;
esac
echo "scripted $3 ok"
