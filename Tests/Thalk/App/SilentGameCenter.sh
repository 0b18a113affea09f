#!/usr/bin/env bash
# A game-center server that takes the TCP connection but never answers the
# TLS handshake, for four attempts: each attempt times out into one Offline
# entry, the attempts come at the retry period (the 6 s time-out of
# Connecting, then 5 s spent offline, which the first retry does not wait
# for), and a quit signal still ends the program with code 0 within 5 s: its
# 2 s end clip, and no wait for the handshake.
# Usage: SilentGameCenter.sh <program> <project root> <silent listener program>
source "$(dirname "$0")/ProgramRun.sh"
LISTENER="$3"
ATTEMPTS_WANTED=4
TIMEOUT_MS=6000
RETRY_MS=11000

"$LISTENER" "$TEST_SECONDS" > "$WORK/listener" &
LISTENER_PID=$!
wait_for "$WORK/listener" "port " || fail "the listener did not start"
PORT="$(sed -n 's/^port //p' "$WORK/listener")"

# A copy of the game's data whose "GameCenter" settings name the listener.
mkdir -p "$WORK/game"
cp -r "$ROOT/Data" "$WORK/game/" || fail "cannot copy the data"
sed -i -e "s|<ServerName>[^<]*</ServerName>|<ServerName>127.0.0.1</ServerName>|" \
    -e "s|<ServerPort>[^<]*</ServerPort>|<ServerPort>$PORT</ServerPort>|" "$WORK/game/Data/Config.xml"
cd "$WORK/game" || exit 1

"$PROGRAM" > "$WORK/out" 2> "$WORK/err" &
PID=$!
wait_for "$WORK/out" "Frame loop running : fixed step of 50 ms" || fail "no frame loop"
# The attempts the listener saw, the program still running between them.
attempts_seen()
{
    kill -0 "$PID" 2> /dev/null || fail "the program ended early: $(tail -n 5 "$WORK/err")"
    [ "$(grep -c '^accept ' "$WORK/listener")" -ge "$ATTEMPTS_WANTED" ] ||
        fail "$(grep -c '^accept ' "$WORK/listener") attempts seen, $ATTEMPTS_WANTED wanted"
}
eventually attempts_seen

stop "$PID" TERM 5
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "exit code $STATUS, expected 0"

LOG="$(game_logs | head -n 1)"
mapfile -t ACCEPTS < <(sed -n 's/^accept //p' "$WORK/listener")
ATTEMPTS="$(grep -c "Init CStateGameCenterConnecting" "$LOG")"
OFFLINE="$(grep -c "Init CStateGameCenterOffline" "$LOG")"
echo "attempts ${#ACCEPTS[@]} (${ACCEPTS[*]} ms), Connecting entries $ATTEMPTS, Offline entries $OFFLINE"
[ "${#ACCEPTS[@]}" -eq "$ATTEMPTS" ] || fail "the listener saw ${#ACCEPTS[@]} attempts, the log $ATTEMPTS"
# The last attempt may still be connecting when the signal comes.
[ "$OFFLINE" -eq "$ATTEMPTS" ] || [ "$OFFLINE" -eq $((ATTEMPTS - 1)) ] ||
    fail "$OFFLINE Offline entries for $ATTEMPTS attempts"
for ((i = 1; i < ${#ACCEPTS[@]}; ++i)); do
    GAP=$((ACCEPTS[i] - ACCEPTS[i - 1]))
    EXPECTED=$((i == 1 ? TIMEOUT_MS : RETRY_MS))
    # The listener stamps an attempt when it gets round to accepting it: on a
    # loaded machine that can lag the client's connect by several hundred ms.
    # The first connect also lags the time-out's start while the program is
    # still starting up (over a second under the sanitizers), which shortens
    # the first gap only.
    LOW=$((i == 1 ? 2500 : 1000))
    [ "$GAP" -ge $((EXPECTED - LOW)) ] && [ "$GAP" -le $((EXPECTED + 1500)) ] ||
        fail "attempts $GAP ms apart, expected about $EXPECTED ms"
done
[ "$(last_log_line)" = "Exit" ] || fail "the log does not end with Exit"
kill "$LISTENER_PID" && wait "$LISTENER_PID" 2> /dev/null
echo "silent game center ok"
