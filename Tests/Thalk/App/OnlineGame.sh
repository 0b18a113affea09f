#!/usr/bin/env bash
# Two programs in one online game, as two machines would play it: each runs
# from a copy of the game's data whose game port is its own, both log in to
# the scripted server's game table and reach the NAT facilitator on
# 127.0.0.1. Alice creates a game on the first map and enters her waiting
# room as its host, which registers her session with the facilitator; Bob
# finds her game on the join screen and joins it: the facilitator puts him
# through to her, and his room shows both players as her session tells them,
# Alice in the first team and Bob in the second (his screenshot: the
# players' names in their slots).
# Usage: OnlineGame.sh <program> <project root> <ScriptedGameCenter> <Facilitator> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
FACILITATOR="$4"
TOOL="$5"
with_scripted_game_center "$SERVER" table 200
"$FACILITATOR" 190 > "$WORK/facilitator.out" 2> "$WORK/facilitator.err" &
wait_for "$WORK/facilitator.out" "port " || fail "the facilitator did not start: $(cat "$WORK/facilitator.err")"
sed -i "0,/<Port>12227<\/Port>/s||<Port>$(sed -n 's/^port //p' "$WORK/facilitator.out")</Port>|" Data/Config.xml

# Each room's first-visit help answered; Bob's screenshot once he is in.
# DIK: 0x1C Return.
{
    create_game_keys alice
    key 1300 0x1C
} > "$WORK/alice.events"
{
    join_game_keys bob
    key 1450 0x1C
    shot_keys 2000
    quit_at 2300
} | sort -n -s > "$WORK/bob.events"

# start_player <name> <game port>: the program in a folder of its own, on a
# game port away from the default one, which other tests may hold.
start_player()
{
    mkdir -p "$WORK/$1"
    cp -r Data "$WORK/$1/" || fail "cannot copy the data"
    sed -i "0,/<Port>2132<\/Port>/s||<Port>$2</Port>|" "$WORK/$1/Data/Config.xml"
    (cd "$WORK/$1" && XDG_DOCUMENTS_DIR="$WORK/$1/Documents" SKARVEL_DIRECTINPUT=script \
        SKARVEL_DIRECTINPUT_SCRIPT="$WORK/$1.events" SDL_VIDEODRIVER=offscreen exec "$PROGRAM" \
        > "$WORK/$1/out" 2> "$WORK/$1/err") &
}
shots() { ls "$WORK/$1/Documents/Skarvel"/*.png 2> /dev/null; }
start_player alice 2152
ALICE=$!
until_in_log alice "screen HOST after CREATEGAME" 60 || fail "Alice's game did not open her host room"
wait_for "$WORK/facilitator.out" "session table-" || fail "Alice's session did not reach the facilitator"
start_player bob 2162
BOB=$!
for _ in $(seq 2400); do
    kill -0 "$BOB" 2> /dev/null || break
    sleep 0.05
done
kill -0 "$BOB" 2> /dev/null && fail "Bob's program did not end within 120 s"
wait "$BOB"
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "Bob's program ended with $STATUS"
stop "$ALICE" TERM || fail "Alice's program did not end well on SIGTERM"
screens() { grep -o "Start menus: screen [A-Z]* after [A-Z]*" "$(player_log "$1")" | sed 's/Start menus: screen //'; }
screens alice | grep -qx "HOST after CREATEGAME" || fail "Alice did not host: $(screens alice)"
screens bob | grep -qx "TEAM after JOIN" || fail "Bob did not enter Alice's game: $(screens bob)"
SHOT="$(shots bob | head -n 1)"
[ -n "$SHOT" ] || fail "Bob's program wrote no screenshot"
share() { region_share "$TOOL" "$SHOT" "$1"; }
TEXT=232,216,176
# The first team's first slot names Alice (241..281 x 164..178), the second
# team's first slot Bob (538..578), the second slots stay empty (300..314).
[ "$(share 241,164,40,14:$TEXT)" -ge 3 ] || fail "Bob's room does not show Alice in the first team"
[ "$(share 538,164,40,14:$TEXT)" -ge 3 ] || fail "Bob's room does not show himself in the second team"
[ "$(share 241,300,40,14:$TEXT)" -eq 0 ] && [ "$(share 538,300,40,14:$TEXT)" -eq 0 ] ||
    fail "Bob's room shows more players than the two"
echo "online game ok"
