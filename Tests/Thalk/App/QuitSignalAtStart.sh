#!/usr/bin/env bash
# A quit signal in the first milliseconds, long before the first frame pumps
# its messages, still ends the run normally: exit code 0, "Exit" last.
# Usage: QuitSignalAtStart.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1
"$PROGRAM" > "$WORK/out" 2> "$WORK/err" &
PID=$!
# The log header is the first thing the start-up writes.
wait_for "$WORK/out" "Skarvel - " || fail "the program wrote no log header"
stop "$PID" TERM
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "exit code $STATUS, expected 0"
[ "$(last_log_line)" = "Exit" ] || fail "the log does not end with Exit"
echo "early quit ok"
