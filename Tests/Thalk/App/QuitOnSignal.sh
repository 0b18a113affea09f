#!/usr/bin/env bash
# The frame loop runs; a quit signal ends it: exit code 0 and "Exit" as the
# game log's last line. Both output streams go to one file, as on a terminal:
# each log line shows there once.
# Usage: QuitOnSignal.sh <program> <project root> <signal name>
source "$(dirname "$0")/ProgramRun.sh"
SIGNAL="$3"
cd "$ROOT" || exit 1
"$PROGRAM" > "$WORK/out" 2>&1 &
PID=$!
wait_for "$WORK/out" "Frame loop running : fixed step of 50 ms" || fail "no frame loop"
stop "$PID" "$SIGNAL"
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "exit code $STATUS, expected 0"
[ "$(last_log_line)" = "Exit" ] || fail "the log does not end with Exit"
COUNT=$(grep -cF -- "Frame loop running : fixed step of 50 ms" "$WORK/out")
[ "$COUNT" -eq 1 ] || fail "a log line shows $COUNT times"
echo "quit ok"
