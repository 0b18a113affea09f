#!/usr/bin/env bash
# Two copies at once: the second gets the next instance index (1 when no
# other copy runs on the machine), writes its own log files and removes no
# old log.
# Usage: TwoCopies.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1
"$PROGRAM" > "$WORK/out1" 2>&1 &
FIRST=$!
wait_for "$WORK/out1" "Frame loop running" || fail "the first copy does not run"
echo old > "$USER_FOLDER/old.log"
"$PROGRAM" > "$WORK/out2" 2>&1 &
SECOND=$!
wait_for "$WORK/out2" "Frame loop running" || fail "the second copy does not run"
[ "$(game_logs | wc -l)" -eq 2 ] || fail "the copies do not have a log each: $(game_logs)"
[ -f "$USER_FOLDER/old.log" ] || fail "the second copy removed an old log"
stop "$SECOND" TERM || fail "the second copy failed"
stop "$FIRST" TERM || fail "the first copy failed"
echo "two copies ok"
