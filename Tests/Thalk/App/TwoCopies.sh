#!/usr/bin/env bash
# Two copies at once: the second gets the next instance index (1 when no
# other copy runs on the machine), writes its own log files and removes no
# old log.
# Usage: TwoCopies.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

# One pair of copies; answers 2 when a copy of another test ended between the
# two starts, so that both counted the same copies and share an index.
run_pair()
{
    rm -rf "$USER_FOLDER"
    "$PROGRAM" > "$WORK/out1" 2>&1 &
    local first=$!
    wait_for "$WORK/out1" "Frame loop running" || fail "the first copy does not run"
    echo old > "$USER_FOLDER/old.log"
    "$PROGRAM" > "$WORK/out2" 2>&1 &
    local second=$!
    wait_for "$WORK/out2" "Frame loop running" || fail "the second copy does not run"
    local logs
    logs="$(game_logs | wc -l)"
    [ -f "$USER_FOLDER/old.log" ] || fail "the second copy removed an old log"
    stop "$second" TERM || fail "the second copy failed"
    stop "$first" TERM || fail "the first copy failed"
    [ "$logs" -eq 2 ] && return 0
    [ "$logs" -eq 1 ] && return 2
    fail "the copies do not have a log each: $(game_logs)"
}

for _ in 1 2 3; do
    run_pair
    [ $? -eq 0 ] && {
        echo "two copies ok"
        exit 0
    }
done
fail "the two copies shared their log three times"
