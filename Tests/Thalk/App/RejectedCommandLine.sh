#!/usr/bin/env bash
# A command line the parser rejects (/? among them) is only noted in the log;
# the game starts as usual.
# Usage: RejectedCommandLine.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1
"$PROGRAM" /? > "$WORK/out" 2>&1 &
PID=$!
wait_for "$WORK/out" "Frame loop running" || fail "the game did not start"
grep -qF "Invalid command line !" $(game_logs) || fail "no note of the rejected line"
stop "$PID" TERM || fail "exit code not 0"
echo "rejected line ok"
