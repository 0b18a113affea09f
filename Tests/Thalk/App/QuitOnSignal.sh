#!/usr/bin/env bash
# Starts the program, waits until its window is up, sends it a signal and
# expects it to leave its main loop and exit with code 0 within a bounded time.
# Usage: QuitOnSignal.sh <program> <signal name>
set -u
# Job control, so that the background program keeps the default SIGINT action.
set -m
PROGRAM="$1"
SIGNAL="$2"
OUTPUT="$(mktemp)"
trap 'rm -f "$OUTPUT"' EXIT

"$PROGRAM" > "$OUTPUT" 2>&1 &
PID=$!

# The window's creation writes a separator line to the debugger output
# (stderr); by then the quit signals are handled by the message pump.
for _ in $(seq 100); do
    grep -q '____' "$OUTPUT" && break
    sleep 0.1
done
if ! grep -q '____' "$OUTPUT"; then
    echo "the program did not open its window"
    kill -KILL "$PID" 2> /dev/null
    exit 1
fi

kill -s "$SIGNAL" "$PID"
for _ in $(seq 100); do
    kill -0 "$PID" 2> /dev/null || break
    sleep 0.1
done
if kill -0 "$PID" 2> /dev/null; then
    echo "the program did not quit on SIG$SIGNAL"
    kill -KILL "$PID"
    exit 1
fi
wait "$PID"
STATUS=$?
if [ "$STATUS" -ne 0 ]; then
    echo "exit code $STATUS, expected 0"
    cat "$OUTPUT"
    exit 1
fi
