#!/usr/bin/env bash
# Two programs logged in to the scripted server's flood mode, driven through
# their input feeds: Alice says one world line and the server sends it back
# to both as a flood, 10,000 numbered lines then 20 lines of 10 KB. Once the
# flood is sent, Bob's own line comes back to his chat, and his whisper to a
# name no account holds is answered there, each within seconds: neither waits
# behind the flood, whose lines beyond what a person reads are dropped and
# told in his log. Alice's world log holds the whole flood, her own lines,
# the long ones cut to the chat's bound; both programs end with 0 on SIGTERM.
# Usage: ChatFlood.sh <program> <project root> <ScriptedGameCenter>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
# What a quiet machine takes is about a second; when the flood was read 32
# frames a step and every line of it shown, both came 15 s after it.
ANSWER_SECONDS=6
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
# Alice's line, then the whole flood, sent to both.
FLOOD=$((1 + 10000 + 20))
feed alice "$(type_text 1 "spam"; key 40 0x1C)"
while in_time && [ "$(relays 7 8)" -lt "$FLOOD" ]; do sleep 0.05; done
[ "$(relays 7 8)" -ge "$FLOOD" ] || fail "the server sent Bob $(relays 7 8) of the flood's $FLOOD lines"
SENT_AT=$SECONDS
LOG="$(folder bob)/ChatW.txt"
feed bob "$(type_text 1 "still here"; key 40 0x1C; type_text 60 "@dan hi"; key 100 0x1C)"
while in_time && [ "$(relays 8 7)" -lt 1 ]; do sleep 0.05; done
[ "$(relays 8 7)" -ge 1 ] || fail "Bob's line never reached the server"
echo "Bob's line reached the server $((SECONDS - SENT_AT)) s after the flood"
# His own line back and the server's answer to his whisper, in his chat.
while in_time && ! grep -qF -- "still here" "$LOG"; do sleep 0.05; done
grep -qF -- "still here" "$LOG" || fail "Bob's own line never came back to his chat"
ECHOED=$((SECONDS - SENT_AT))
while in_time && ! grep -qF -- "dan does not exist" "$LOG"; do sleep 0.05; done
grep -qF -- "dan does not exist" "$LOG" || fail "the answer to Bob's whisper never reached his chat"
ANSWERED=$((SECONDS - SENT_AT))
echo "Bob's own line back $ECHOED s and the answer to his whisper $ANSWERED s after the flood"
[ "$ECHOED" -le "$ANSWER_SECONDS" ] || fail "Bob's own line came back $ECHOED s after the flood"
[ "$ANSWERED" -le "$ANSWER_SECONDS" ] || fail "the answer to Bob's whisper came $ANSWERED s after the flood"
# His screen draws the flood's start and his lines.
shoot bob
cp "$(last_shot bob)" "$WORK/bob-flood.png"
# Bob's world log: the flood's start, far from all of it, and the drop told.
grep -qF -- "spam 0001" "$LOG" || fail "Bob's world log lacks the flood's start"
SHOWN="$(grep -c "spam [0-9]" "$LOG")"
[ "$SHOWN" -lt 2000 ] || fail "Bob's world log holds $SHOWN of the flood's lines"
eventually grep -q "received chat lines dropped in a flood" "$(player_log bob)" ||
    fail "Bob's log does not tell the flood's dropped lines"
grep "received chat lines dropped in a flood" "$(player_log bob)" | head -n 3
# Alice's own lines all reach her chat: the flood's end and every long line, cut.
LOG="$(folder alice)/ChatW.txt"
eventually grep -qF -- "spam 10020" "$LOG" || fail "Alice's world log lacks the flood's end"
grep -qF -- "spam 10000" "$LOG" || fail "Alice's world log lacks the flood's last short line"
[ "$(grep -c "spam [0-9]*x" "$LOG")" -eq 20 ] || fail "Alice's world log holds $(grep -c "spam [0-9]*x" "$LOG") long lines"
LONGEST="$(awk '{ if (length($0) > n) n = length($0) } END { print n }' "$LOG")"
[ "$LONGEST" -le 1100 ] || fail "a line of $LONGEST bytes in Alice's world log"
for player in bob alice; do
    stop "${PID[$player]}" TERM 30 || fail "$player's program did not end well on SIGTERM"
done
echo "chat flood ok"
