#!/usr/bin/env bash
# Two or four programs play one online game from the screens, as so many
# machines would (or, with "lan", two play one on the local network):
# each runs from a copy of the game's data whose game port is its own, both
# log in to the scripted server's game table and reach the NAT facilitator on
# 127.0.0.1. Alice creates a game on the first map and enters her waiting
# room as its host, which registers her session with the facilitator; Bob
# finds her game on the join screen and joins it (then Carol and Dan, one
# after the other): the facilitator puts each through to her, and Bob's room
# shows the players as her session tells them, Alice (and Carol) in the
# first team, Bob (and Dan) in the second (his screenshot: the players'
# names in their slots). The others tick their ready boxes; Alice's Launch,
# refused until then, asks the server to start the game, and all count
# down from 5 over the room (screenshots) and load the match, which they
# play in lockstep (the same checksum every step) to the script's end. Each
# then sees the statistics of that match with the gains the server gave.
# Alice keeps the replay under a new name, goes home and plays it from the
# replays screen: the same checksum every step again.
# On the local network the programs still log in to the server, but each
# runs off the platform ("PlayOnline" off in its own start script) and no
# game goes through the server or the facilitator: the host is found by the
# join screen's question to the game port, the statistics show no gains and
# the replays tab is opened from them.
# The test waits for what one program shows before it acts in the other:
# the later keys and clicks go to the programs' input feeds.
# Usage: NetworkGame.sh <program> <project root> <ScriptedGameCenter> <Facilitator> <GuiRegionPixels> [2|4] [lan]
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
FACILITATOR="$4"
TOOL="$5"
# The joining players in their order, each with its game port and, in the
# room, the slot the host gives it: the first slot of the second team, then
# the second slot of the first and of the second team. TEXT_AT is where the
# slot's player name stands (its title line), READY_AT its ready box.
JOINING=(bob)
[ "${6:-2}" = 4 ] && JOINING=(bob carol dan)
declare -A PORT=([alice]=2152 [bob]=2162 [carol]=2172 [dan]=2182)
declare -A TEXT_AT=([alice]=241,140 [bob]=538,140 [carol]=241,201 [dan]=538,201)
declare -A READY_AT=([bob]="730 132" [carol]="433 192" [dan]="730 192")
PLAYERS=(alice "${JOINING[@]}")
LAN=false
if [ "${7:-}" = lan ]; then
    # The clients ask the host's port and take any port of their own.
    LAN=true
    PORT=([alice]=2152 [bob]=2152 [carol]=2152 [dan]=2152)
fi
with_scripted_game_center "$SERVER" table 200
if ! $LAN; then
    "$FACILITATOR" 190 > "$WORK/facilitator.out" 2> "$WORK/facilitator.err" &
    wait_for "$WORK/facilitator.out" "port " || fail "the facilitator did not start: $(cat "$WORK/facilitator.err")"
    sed -i "0,/<Port>12227<\/Port>/s||<Port>$(sed -n 's/^port //p' "$WORK/facilitator.out")</Port>|" Data/Config.xml
fi

# The match ends at its 200th step (ten seconds), the same on both machines.
printf '200 end\n' > "$WORK/match.txt"
# Each room's first-visit help answered. DIK: 0x1C Return.
# A screenshot of Alice's create-game screen once its first map is chosen,
# and of each join screen once its row is selected (before their buttons).
{
    create_game_keys alice
    shot_keys 1010
    key 1300 0x1C
} > "$WORK/alice.events"
for player in "${JOINING[@]}"; do
    {
        join_game_keys "$player"
        shot_keys 1160
    } > "$WORK/$player.events"
done

# start_player <name> <game port>: the program in a folder of its own, on a
# game port away from the default one, which other tests may hold.
start_player()
{
    mkdir -p "$WORK/$1"
    : > "$WORK/$1.feed"
    cp -r Data "$WORK/$1/" || fail "cannot copy the data"
    if $LAN; then
        mkdir -p "$WORK/$1/Documents/Skarvel/Scripts"
        printf 'function PreInit()\n    Set("PlayOnline", "0")\nend\n\nfunction PostInit()\nend\n' \
            > "$WORK/$1/Documents/Skarvel/Scripts/Init.lua"
    fi
    sed -i "0,/<Port>2132<\/Port>/s||<Port>$2</Port>|" "$WORK/$1/Data/Config.xml"
    (cd "$WORK/$1" && XDG_DOCUMENTS_DIR="$WORK/$1/Documents" SKARVEL_DIRECTINPUT=script \
        SKARVEL_DIRECTINPUT_SCRIPT="$WORK/$1.events" SKARVEL_DIRECTINPUT_FEED="$WORK/$1.feed" \
        SDL_VIDEODRIVER=offscreen exec "$PROGRAM" -match_script "$WORK/match.txt" \
        -match_checksums "$WORK/$1/checksums" -match_stay_in_menus > "$WORK/$1/out" 2> "$WORK/$1/err") &
}
screens() { grep -o "Start menus: screen [A-Z]* after [A-Z]*" "$(player_log "$1")" | sed 's/Start menus: screen //'; }
share() { region_share "$TOOL" "$1" "$2"; }
# The replays screen lists two rows: their names and their delete crosses.
replays_listed()
{
    [ "$(share "$1" 252,174,60,26:$TEXT)" -ge 3 ] && [ "$(share "$1" 927,174,30,26:210,60,50)" -ge 20 ]
}
TEXT=232,216,176

declare -A PID
start_player alice "${PORT[alice]}"
PID[alice]=$!
until_in_log alice "screen HOST after CREATEGAME" 60 || fail "Alice's game did not open her host room"
$LAN || wait_for "$WORK/facilitator.out" "session table-" || fail "Alice's session did not reach the facilitator"
# Her create-game screen: the chosen map's thumbnail (its floor's colour),
# both maps' names in their rows, no third row.
SHOT="$(shots alice | head -n 1)"
[ -n "$SHOT" ] || fail "Alice's create-game screen was not shot"
cp "$SHOT" "$WORK/alice-create.png"
"$TOOL" "$SHOT" Thumbnail=750,232,60,100:150,60,80:60 FirstMap=246,213,60,10:$TEXT:3 SecondMap=246,229,60,10:$TEXT:3 ||
    fail "Alice's create-game screen does not show its maps and the thumbnail"
[ "$(share "$SHOT" 246,245,60,10:$TEXT)" -eq 0 ] || fail "Alice's create-game screen lists a third map"
for player in "${JOINING[@]}"; do
    start_player "$player" "${PORT[$player]}"
    PID[$player]=$!
    until_in_log "$player" "screen TEAM after JOIN" 60 || fail "$player did not enter Alice's game: $(screens "$player")"
done
# Bob's join screen, its row selected: Alice's game (her name, the map) in
# the first row, nothing under it.
SHOT="$(shots bob | head -n 1)"
[ -n "$SHOT" ] || fail "Bob's join screen was not shot"
cp "$SHOT" "$WORK/bob-join.png"
"$TOOL" "$SHOT" Creator=246,242,30,10:$TEXT:3 Map=366,242,60,10:$TEXT:3 || fail "Bob's join screen does not list Alice's game"
[ "$(share "$SHOT" 246,258,200,10:$TEXT)" -eq 0 ] || fail "Bob's join screen lists a second game"

# Bob's room, once Alice's session has told him the players: each player's
# name in its slot (40 x 14 from TEXT_AT), the other slots empty.
in_its_slot() { [ "$(share "$1" "${TEXT_AT[$2]}",40,14:$TEXT)" -ge 3 ]; }
all_in_their_slots()
{
    local player
    for player in "${PLAYERS[@]}"; do
        in_its_slot "$1" "$player" || return 1
    done
}
for _ in $(seq 30); do
    sleep 1
    shoot bob
    SHOT="$(last_shot bob)"
    all_in_their_slots "$SHOT" && break
done
for player in "${PLAYERS[@]}"; do
    in_its_slot "$SHOT" "$player" || fail "Bob's room does not show $player in its slot"
done
# His room's first-visit help answered: the level's picture (its floor's
# colour) beside its description.
feed bob "$(key 1 0x1C)"
sleep 1
shoot bob
SHOT="$(last_shot bob)"
"$TOOL" "$SHOT" Thumbnail=548,470,18,50:150,60,80:60 || fail "Bob's room does not show the level's picture"
if [ "${#JOINING[@]}" -eq 1 ]; then
    in_its_slot "$SHOT" carol || in_its_slot "$SHOT" dan && fail "Bob's room shows more players than the two"
fi
cp "$SHOT" "$WORK/bob-room.png"

# Alice's Launch stays refused while Bob is not ready: the button is
# disabled and a click on it sends nothing.
LAUNCH="$(click 1 722 630)"
feed alice "$LAUNCH"
sleep 2
grep -q "LaunchGame" "$(player_log alice)" && fail "Alice launched before the others were ready"
# Each ticks its ready box; the host's room enables Launch once its next
# refresh sees them all ready.
for player in "${JOINING[@]}"; do
    [ "$player" = bob ] || feed "$player" "$(key 1 0x1C)"
    # shellcheck disable=SC2086 # the box's x and y
    feed "$player" "$(click 20 ${READY_AT[$player]})"
done
for _ in $(seq 20); do
    sleep 1
    feed alice "$LAUNCH"
    until_in_log alice "LaunchGame..." 1 && break
done
until_in_log alice "LaunchGame..." 1 || fail "Alice's Launch did not start the game once the others were ready"

# The countdown over every room, a second in: the pop-up's title and its
# digit (4 or 3) over each room.
sleep 1.5
for player in "${PLAYERS[@]}"; do
    shoot "$player"
done
for player in "${PLAYERS[@]}"; do
    cp "$(last_shot "$player")" "$WORK/$player-countdown.png"
    "$TOOL" "$WORK/$player-countdown.png" Title=330,258,200,20:$TEXT:3 Digit=328,306,20,20:$TEXT:3 ||
        fail "$player's room shows no countdown"
done
for player in "${PLAYERS[@]}"; do
    until_in_log "$player" "screen ENDSTAT" 120 || fail "$player's match did not end on the statistics: $(screens "$player")"
done
# The statistics' first-visit help answered, the server's gains shown under
# each team (ten for each of the two heroes to the first, five to the
# second) where "Waiting for the server..." stood; on the local network
# that text stays, as no server gives gains there.
sleep 2
for player in "${PLAYERS[@]}"; do
    feed "$player" "$(key 1 0x1C)"
done
sleep 1
for player in "${PLAYERS[@]}"; do
    shoot "$player"
    SHOT="$(last_shot "$player")"
    cp "$SHOT" "$WORK/$player-stats.png"
    if $LAN; then
        [ "$(share "$SHOT" 262,560,140,24:$TEXT)" -ge 3 ] && [ "$(share "$SHOT" 657,560,140,24:$TEXT)" -ge 3 ] ||
            fail "$player's statistics on the local network do not say they wait for no server"
        continue
    fi
    [ "$(share "$SHOT" 229,564,20,16:$TEXT)" -ge 3 ] && [ "$(share "$SHOT" 624,564,16,16:$TEXT)" -ge 3 ] ||
        fail "$player's statistics show no gains"
    [ "$(share "$SHOT" 262,560,140,24:$TEXT)" -eq 0 ] && [ "$(share "$SHOT" 657,560,140,24:$TEXT)" -eq 0 ] ||
        fail "$player's statistics still wait for the server"
done

# Alice keeps the replay under a name of her own (the pop-up's box takes the
# keys), goes home (on the local network the statistics' Back leads to the
# login screen: the Replays tab straight away) and plays it from the
# replays screen.
feed alice "$(click 1 510 573)"
sleep 1
feed alice "$(type_text 1 Duel_1)"
sleep 1
shoot alice
cp "$(last_shot alice)" "$WORK/alice-save.png"
feed alice "$(click 1 512 423)"
for _ in $(seq 100); do
    [ -s "$WORK/alice/Documents/Skarvel/Replay/Duel_1.skv" ] && break
    sleep 0.05
done
[ -s "$WORK/alice/Documents/Skarvel/Replay/Duel_1.skv" ] || fail "Alice's replay was not kept: $(ls "$WORK/alice/Documents/Skarvel/Replay")"
sleep 2
shoot alice
cp "$(last_shot alice)" "$WORK/alice-kept.png"
if $LAN; then
    feed alice "$(click 1 670 29)"
    until_in_log alice "screen REPLAY after ENDSTAT" 20 || fail "Alice did not open the replays: $(screens alice)"
else
    feed alice "$(click 1 906 573)"
    until_in_log alice "screen HOME after ENDSTAT" 20 || fail "Alice did not go home: $(screens alice)"
    sleep 1
    shoot alice
    cp "$(last_shot alice)" "$WORK/alice-home.png"
    feed alice "$(click 1 670 29)"
    until_in_log alice "screen REPLAY after HOME" 20 || fail "Alice did not open the replays: $(screens alice)"
fi
sleep 1
feed alice "$(key 1 0x1C)"
sleep 1
# Duel_1 is the second row, under the match's own recording.
feed alice "$(click 1 400 193)"
sleep 1
shoot alice
cp "$(last_shot alice)" "$WORK/alice-replays.png"
replays_listed "$WORK/alice-replays.png" || fail "the replays screen does not list the match's and Alice's replays"
feed alice "$(click 1 614 565)"
for _ in $(seq 1200); do
    [ "$(wc -l < "$WORK/alice/checksums")" -ge 400 ] && break
    sleep 0.05
done
[ "$(wc -l < "$WORK/alice/checksums")" -ge 400 ] || fail "Alice's replay did not play: $(wc -l < "$WORK/alice/checksums") steps"
# The menus come back on the replays screen (the game's log is written in
# bursts: the picture tells): both rows again, each with its delete cross.
for _ in $(seq 20); do
    sleep 1
    shoot alice
    replays_listed "$(last_shot alice)" && break
done
cp "$(last_shot alice)" "$WORK/alice-replays-again.png"
replays_listed "$WORK/alice-replays-again.png" || fail "the replays screen did not come back after the replay"
# The others stay to the end: their leaving is a network error in Alice's
# menus.
for player in "${PLAYERS[@]}"; do
    feed "$player" "$(quit_at 1)"
done
for pid in "${PID[@]}"; do
    ended_within "$pid" 30 || fail "a program did not end within 30 s of its Alt+F4"
    wait "$pid" || fail "a program ended with $?"
done
requests() { sed -n 's/^request //p' "$WORK/server.out" | tr '\n' ' '; }
count() { sed -n 's/^request //p' "$WORK/server.out" | grep -cx "$1"; }
screens alice | grep -qx "HOST after CREATEGAME" || fail "Alice did not host: $(screens alice)"
grep -q "Replay Duel_1 plays back: ${#PLAYERS[@]} players" "$(player_log alice)" || fail "Alice's kept replay was not the one played"
if $LAN; then
    # Nothing of the game went through the game center.
    for request in RequestSearchGame CreateGameRequest GameParticipationRequest UpdateGameStatusRequest \
        RequestGameSetStatistics; do
        [ "$(count $request)" -eq 0 ] || fail "the local network's game sent $request: $(requests)"
    done
else
    # The host's launch and its report of the end.
    [ "$(count UpdateGameStatusRequest)" -eq 2 ] || fail "not the launch and the end: $(requests)"
    [ "$(count RequestGameSetStatistics)" -eq "${#PLAYERS[@]}" ] || fail "not one statistics each: $(requests)"
fi
# Every machine played the same match, step for step, and Alice's replay
# played it again.
for player in "${JOINING[@]}"; do
    [ "$(wc -l < "$WORK/$player/checksums")" -eq 200 ] ||
        fail "$player's match played $(wc -l < "$WORK/$player/checksums") steps"
    head -n 200 "$WORK/alice/checksums" | cmp -s - "$WORK/$player/checksums" || fail "$player's match differs from Alice's"
done
sed -n 201,400p "$WORK/alice/checksums" | cmp -s - "$WORK/bob/checksums" || fail "the replay differs from the match"
echo "network game ok: ${#PLAYERS[@]} programs$($LAN && echo " on the local network")"
