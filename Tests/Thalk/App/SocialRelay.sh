#!/usr/bin/env bash
# Three programs logged in to the scripted server's social mode at once,
# driven by scripted mouse and keys. Bob logs in and stays on his home
# screen; then Alice and Carol log in. Carol, whom Bob ignores, says a world
# line; Alice says one, tells Bob a private line ("/t Bob ..."), tells Dan
# (an account not logged in) one, opens the friends screen, adds Bob with
# the add box, selects his row and speaks to him through the speak button.
# Bob's chat logs show Alice's lines (the world line in the world filter,
# not in the group-search one; both private lines in his own filter) and
# nothing of Carol's, though the server relayed it to him; Alice's own
# filter explains that Dan is not connected.
# Usage: SocialRelay.sh <program> <project root> <ScriptedGameCenter>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"

with_scripted_game_center "$SERVER" social

# DIK scan codes: 0x1C Return, 0x0F Tab, 0x38 left Alt, 0x3E F4. The window
# is 1024 x 768: the account box at 793, 304; the top menu's friends tab at
# 252, 30; the friends screen's add box at 604, 653, its add button at
# 809, 653, its speak button at 942, 653 and the list's first row at 300, 229.
# login <account>: the login, then home's first-visit help answered; the
# chat's input line has the keys from then on.
login() {
    login_keys "$1"
    key 800 0x1C
}
# say <frame> <text>: the line typed into the chat and sent with Return.
say() { type_text "$1" "$2"; key $(($1 + 30)) 0x1C; }
login bob > "$WORK/bob.events"
{
    login carol
    say 850 "buy gold cheap"
    quit_at 1000
} > "$WORK/carol.events"
{
    login alice
    say 850 "hello bob"
    say 890 "/t Bob hi there"
    say 930 "/t Dan are you there"
    click 980 252 30
    key 1070 0x1C
    click 1110 604 653
    type_text 1130 Bob
    click 1160 809 653
    key 1240 0x1C
    click 1280 300 229
    click 1310 942 653
    say 1340 "from the list"
    quit_at 1450
} > "$WORK/alice.events"

# start_player <name>: the program in a user folder of the player's own.
start_player()
{
    mkdir -p "$WORK/$1"
    XDG_DOCUMENTS_DIR="$WORK/$1/Documents" SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/$1.events" \
        SDL_VIDEODRIVER=offscreen "$PROGRAM" > "$WORK/$1/out" 2> "$WORK/$1/err" &
}
folder() { echo "$WORK/$1/Documents/Skarvel"; }
# Bob is on his home screen, his ignored users known, before the others speak.
start_player bob
BOB=$!
until_in_log bob "screen HOME after LOGIN" || fail "Bob did not reach his home screen"
declare -A PIDS
for player in alice carol; do
    start_player "$player"
    PIDS[$player]=$!
done
for player in alice carol; do
    until_ended "${PIDS[$player]}" || fail "$player's program did not end"
    wait "${PIDS[$player]}"
    STATUS=$?
    [ "$STATUS" -eq 0 ] || fail "$player's program ended with $STATUS"
done
# What the server relayed to Bob has had time to be shown once his
# connection is idle; Alice's last line is relayed last.
relays() { sed -n 's/^relay //p' "$WORK/server.out"; }
while in_time; do
    grep -qF "from the list" "$(folder bob)/ChatP.txt" 2> /dev/null && break
    sleep 0.05
done
stop "$BOB" TERM || fail "Bob's program did not end well on SIGTERM"
count() { sed -n 's/^request //p' "$WORK/server.out" | grep -cx "$1"; }
has() { grep -qF -- "$3" "$(folder "$1")/$2" 2> /dev/null; }
screens() { grep -o "Start menus: screen [A-Z]* after [A-Z]*" "$(player_log "$1")" | sed 's/Start menus: screen //'; }
[ "$(count LoginRequest)" -eq 3 ] || fail "not one login each: $(sed -n 's/^request //p' "$WORK/server.out" | tr '\n' ' ')"
relays | grep -qx "NotificationChatMessage from 9 to 8" || fail "Carol's line was not relayed to Bob: $(relays | tr '\n' ';')"
# The chat names the sender as the server relayed it: Alice's account.
has bob ChatW.txt "#Alice#/user_id# : hello bob" || fail "Alice's world line is not in Bob's world log"
has bob ChatGS.txt "hello bob" && fail "Alice's world line is in Bob's group-search log"
has bob ChatW.txt "buy gold cheap" && fail "the line of Carol, whom Bob ignores, is in Bob's world log"
has bob ChatP.txt "#Alice#/user_id# : hi there" || fail "Alice's private line is not in Bob's own log"
has bob ChatP.txt "are you there" && fail "Alice's line to Dan reached Bob"
has alice ChatP.txt "Dan is not connected." || fail "Alice was not told that Dan is not connected"
screens alice | grep -qx "FRIEND after HOME" || fail "Alice did not open the friends screen: $(screens alice)"
[ "$(count RequestUpdateRelationship)" -eq 1 ] || fail "not one relationship request"
# The line spoken through the friends list's row: the row was Bob's.
has bob ChatP.txt "from the list" || fail "the line spoken from Alice's friends row did not reach Bob"
for player in alice bob carol; do
    grep -q "secret" "$(player_log "$player")" && fail "a password reached $player's log"
done
echo "social relay ok"
