#!/usr/bin/env bash
# An error reported while the game runs raises the yes/no error box instead of
# ending the run: a line typed in the debug console reports it through the
# scripts' output object. Return on the box ("yes, exit") ends the run with 0,
# with no other quit scripted.
# Usage: ErrorBoxAnswer.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
{
    console_line_events 'COutput():Error("scripted failure")'
    # The box answers once its fade-in is over, a second of the clock: the main
    # loop never waits, so that second takes a thousand frames or over a
    # hundred thousand by the machine's speed. Return again and again, each
    # press a hundredth of the frames so far after the last, so the presses go
    # on for minutes at any frame rate and one comes soon after the fade.
    for ((frame = 300; frame < 50000000; frame += (frame < 5000 ? 50 : frame / 100))); do
        printf '%d KeyDown 0x1C\n%d KeyUp 0x1C\n' "$frame" $((frame + 2))
    done
} > "$WORK/events"
export SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events"
cd "$ROOT" || exit 1
within_deadline "$PROGRAM" > "$WORK/out" 2> "$WORK/err"
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "exit code $STATUS, expected 0"
grep -qF -- "Error : scripted failure" "$(game_logs)" || fail "the log lacks the error"
[ "$(last_log_line)" = "Exit" ] || fail "the log does not end with Exit"
echo "error box answered"
