#!/usr/bin/env bash
# The program driven by scripted input events: Alt+F1 ("ToggleConsole" of the
# "Gui" context) opens the debug console, the typed characters reach its edit
# box, Return runs the line in the script host (whose "print" writes to the
# standard output), then Alt+F4 ends the run with 0.
# Usage: ConsoleInput.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
{
    console_line_events 'print("console line ran")'
    # DIK scan codes: 0x38 left Alt, 0x3E F4.
    printf '150 KeyDown 0x38\n152 KeyDown 0x3E\n154 KeyUp 0x3E\n155 KeyUp 0x38\n'
} > "$WORK/events"
export SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events"
cd "$ROOT" || exit 1
within_deadline "$PROGRAM" > "$WORK/out" 2> "$WORK/err"
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "exit code $STATUS, expected 0"
grep -qxF -- "console line ran" "$WORK/out" || fail "the typed line did not run"
echo "console ok"
