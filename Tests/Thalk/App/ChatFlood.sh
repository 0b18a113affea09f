#!/usr/bin/env bash
# Two programs logged in to the scripted server's flood mode, driven through
# their input feeds: Alice says one world line and the server sends it back
# to both as a flood, 2,000 numbered lines then 20 lines of 10 KB. Once the
# flood is sent, Bob's answer typed at his chat reaches the server within
# seconds (each received line costs what it adds, not a rebuild of the logs
# in the frame it arrives); his world log holds the whole flood, the long
# lines cut to the chat's bound; both programs end with 0 on SIGTERM.
# Usage: ChatFlood.sh <program> <project root> <ScriptedGameCenter>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
# What a quiet machine takes is under two seconds; before the lines' cost was
# bounded, the flood stalled the chat's frames for over 40 s.
ANSWER_SECONDS=20
with_scripted_game_center "$SERVER" flood

login_keys bob > "$WORK/bob.events"
login_keys alice > "$WORK/alice.events"
folder() { echo "$WORK/$1/Documents/Skarvel"; }
relays() { grep -cx "relay NotificationChatMessage from $1 to $2" "$WORK/server.out"; }
declare -A PID
for player in bob alice; do
    start_fed_player $player
    PID[$player]=$!
done
answer_home_help bob alice
# Alice's line, then the whole flood, sent to Bob.
FLOOD=$((1 + 2000 + 20))
feed alice "$(type_text 1 "spam"; key 40 0x1C)"
while in_time && [ "$(relays 7 8)" -lt "$FLOOD" ]; do sleep 0.05; done
[ "$(relays 7 8)" -ge "$FLOOD" ] || fail "the server sent Bob $(relays 7 8) of the flood's $FLOOD lines"
SENT_AT=$SECONDS
feed bob "$(type_text 1 "still here"; key 40 0x1C)"
while in_time && [ "$(relays 8 7)" -lt 1 ]; do sleep 0.05; done
[ "$(relays 8 7)" -ge 1 ] || fail "Bob's answer never reached the server"
ANSWERED=$((SECONDS - SENT_AT))
[ "$ANSWERED" -le "$ANSWER_SECONDS" ] || fail "Bob's answer took $ANSWERED s after the flood"
echo "Bob answered $ANSWERED s after the flood"
# His screen draws the flood's end and his answer.
shoot bob
cp "$(last_shot bob)" "$WORK/bob-flood.png"
# Bob's world log: the flood's last short line and every long one, cut.
LOG="$(folder bob)/ChatW.txt"
eventually grep -qF -- "spam 2020" "$LOG" || fail "Bob's world log lacks the flood's end"
grep -qF -- "spam 2000" "$LOG" || fail "Bob's world log lacks the flood's last short line"
[ "$(grep -c "spam [0-9]*x" "$LOG")" -eq 20 ] || fail "Bob's world log holds $(grep -c "spam [0-9]*x" "$LOG") long lines"
LONGEST="$(awk '{ if (length($0) > n) n = length($0) } END { print n }' "$LOG")"
[ "$LONGEST" -le 1100 ] || fail "a line of $LONGEST bytes in Bob's world log"
for player in bob alice; do
    stop "${PID[$player]}" TERM 30 || fail "$player's program did not end well on SIGTERM"
done
echo "chat flood ok"
