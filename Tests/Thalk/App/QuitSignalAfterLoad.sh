#!/usr/bin/env bash
# A quit signal at any moment after the loader has loaded the program (here
# 0, 5, 20 and 50 ms after, 20 starts each) ends the run normally with exit
# code 0: the signals are taken over before any static object does work.
# Prints the loader's own time from the exec, during which a signal still
# ends the process: no code of the program has run yet.
# Usage: QuitSignalAfterLoad.sh <program> <project root> <SignalAfterLoad helper>
source "$(dirname "$0")/ProgramRun.sh"
HELPER="$3"
STARTS=20
PARALLEL=8
cd "$ROOT" || exit 1
# The loader is done once the program has had 0.1 ms on a processor after it
# dropped the library cache. A sanitizer's runtime starts itself before any
# code of the program (20 to 50 ms on a processor measured here): in such a
# build the program needs 100 ms on a processor first.
TAIL_US=100
if ldd "$INTRO_PROGRAM" | grep -q 'libasan'; then
    TAIL_US=100000
    echo "sanitizer build: the times count from 100 ms on a processor after the loader"
fi
start()
{
    XDG_DOCUMENTS_DIR="$WORK/documents-$1-$2" "$HELPER" "$1" 15 "$TAIL_US" "$INTRO_PROGRAM" -skip_videos 2> /dev/null |
        tail -n 1 > "$WORK/result-$1-$2"
}
for DELAY_MS in 0 5 20 50; do
    for ((i = 0; i < STARTS; i += PARALLEL)); do
        for ((j = i; j < i + PARALLEL && j < STARTS; ++j)); do
            start $((DELAY_MS * 1000)) "$j" &
        done
        wait
    done
    FAILED=$(cat "$WORK"/result-$((DELAY_MS * 1000))-* | awk '$1 != 0' | wc -l)
    [ "$FAILED" -eq 0 ] || fail "$FAILED of $STARTS starts signalled $DELAY_MS ms after the load did not exit with 0: $(cat "$WORK"/result-$((DELAY_MS * 1000))-* | awk '{print $1}' | sort | uniq -c | tr '\n' ' ')"
done
cat "$WORK"/result-* | awk '{print $2}' | sort -n | awk '{v[NR] = $1} END {printf "loader time from the exec: min %.1f ms, median %.1f ms, max %.1f ms\n", v[1], v[int((NR + 1) / 2)], v[NR]}'
echo "quit after load ok"
