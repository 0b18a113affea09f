#!/usr/bin/env bash
# A quit always ends: a player's script blocked in a library call holds the
# start-up, and the quit signal ends the process a few seconds later with a
# non-zero code and the reason on standard error and last in the game log.
# Usage: QuitOverdue.sh <program> <project root> <case> <signal name>
source "$(dirname "$0")/ProgramRun.sh"
declare -A BODIES=(
    [execute]='os.execute("sleep 30")'
    [find]='string.find(string.rep("a", 40), string.rep("a*", 40) .. "b")'
)
REASON="The run has not ended 8000 ms after the quit signal: the process ends with exit code 3"
cd "$ROOT" || exit 1
# The first start writes the default scripts; the second keeps the player's
# change to one (its headers stay).
"$PROGRAM" > "$WORK/out" 2> "$WORK/err" &
wait_for "$WORK/out" "Frame loop running" || fail "the first start did not run"
stop $! TERM || fail "the first start did not quit with 0"
# The second start writes a log of its own, whatever its instance index.
rm -f "$USER_FOLDER"/Skarvel*.log
sed -i "s|Log(\"User post-initialization script\")|${BODIES[$3]}|" "$USER_FOLDER/Scripts/Init.lua"
grep -qF -- "${BODIES[$3]}" "$USER_FOLDER/Scripts/Init.lua" || fail "the script was not changed"
# The first start's lines go before the second starts: the wait below would
# find its "Run script" line and signal a program not yet running, which the
# signal then ends at once.
: > "$WORK/out"
: > "$WORK/err"
"$PROGRAM" > "$WORK/out" 2> "$WORK/err" &
PID=$!
# The script's "sleep" is a child of the program: the whole group goes at the end.
trap 'kill -KILL -- -$PID 2> /dev/null; rm -rf "$WORK"' EXIT
wait_for "$WORK/out" "Run script : PostInit" || fail "the script did not start"
# The shell the script started, a child of the program's: the script is blocked.
[ "$3" != execute ] || eventually pgrep -P "$PID" > /dev/null
START=$(date +%s%N)
stop "$PID" "$4" 15
STATUS=$?
ELAPSED_MS=$((($(date +%s%N) - START) / 1000000))
[ "$STATUS" -eq 3 ] || fail "exit code $STATUS, expected 3"
[ "$ELAPSED_MS" -ge 7900 ] || fail "ended after $ELAPSED_MS ms, before the limit"
grep -qxF -- "$REASON" "$WORK/err" || fail "the reason is not on standard error"
[ "$(last_log_line)" = "$REASON" ] || fail "the game log ends with '$(last_log_line)'"
echo "overdue quit ($3, SIG$4) ended after $ELAPSED_MS ms"
