#!/usr/bin/env bash
# The game reaches the menus; a quit signal there leads through the quit
# state to an empty game state machine: exit code 0, no system failed, "Exit"
# last.
# (Only the offline game center logs the exit message it hears; without a
# server it goes back and forth between offline and connecting, so the quit
# state's lines are what tell the path.)
# Usage: QuitThroughMenus.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1
"$PROGRAM" > "$WORK/out" 2> "$WORK/err" &
PID=$!
wait_for "$WORK/out" "Enter CStateCameraMenus" || fail "the menus were not reached"
stop "$PID" TERM
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "exit code $STATUS, expected 0"
LOG="$(game_logs)"
for TEXT in "Child actor Debug created" "Enter CStateGameMenus" "Enter CStateGuiStart" \
    "Enter CStateRendererMenus" "Start menu music Music" "Enter CStateGameQuit" \
    "Exit CStateGuiStart" "Scheme loaded" "Font loaded" "Cursor loaded ThalkLook" "Release CStateGameQuit" "Game state machine is empty: end of the run"; do
    grep -qF -- "$TEXT" "$LOG" || fail "the log lacks: $TEXT"
done
grep -qF -- "system failed" "$LOG" && fail "the normal end is logged as a failure: $(grep -F -- "system failed" "$LOG")"
[ "$(last_log_line)" = "Exit" ] || fail "the log does not end with Exit"
echo "quit through the menus ok"
