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
source "$(dirname "$0")/NetworkRoom.sh"
network_game "$3" "$4" "$5" 200 "$([ "${7:-}" = lan ] && echo lan || echo online)" \
    bob $([ "${6:-2}" = 4 ] && echo carol dan)

# The match ends at its 200th step (ten seconds), the same on both machines.
printf '200 end\n' > "$WORK/match.txt"
# The replays screen lists two rows: their names and their delete crosses.
replays_listed()
{
    [ "$(share "$1" 252,174,60,26:$TEXT)" -ge 3 ] && [ "$(share "$1" 927,174,30,26:210,60,50)" -ge 20 ]
}

host_game
# Her create-game screen: the chosen map's thumbnail (its floor's colour),
# both maps' names in their rows, no third row.
SHOT="$(shots alice | head -n 1)"
[ -n "$SHOT" ] || fail "Alice's create-game screen was not shot"
cp "$SHOT" "$WORK/alice-create.png"
"$TOOL" "$SHOT" Thumbnail=750,232,60,100:150,60,80:60 FirstMap=246,213,60,10:$TEXT:3 SecondMap=246,229,60,10:$TEXT:3 ||
    fail "Alice's create-game screen does not show its maps and the thumbnail"
[ "$(share "$SHOT" 246,245,60,10:$TEXT)" -eq 0 ] || fail "Alice's create-game screen lists a third map"
join_game
# Bob's join screen, its row selected: Alice's game (her name, the map) in
# the first row, nothing under it.
SHOT="$(shots bob | head -n 1)"
[ -n "$SHOT" ] || fail "Bob's join screen was not shot"
cp "$SHOT" "$WORK/bob-join.png"
"$TOOL" "$SHOT" Creator=246,242,30,10:$TEXT:3 Map=366,242,60,10:$TEXT:3 || fail "Bob's join screen does not list Alice's game"
[ "$(share "$SHOT" 246,258,200,10:$TEXT)" -eq 0 ] || fail "Bob's join screen lists a second game"

# Bob's room, once Alice's session has told him the players: each player's
# name in its slot (40 x 14 from TEXT_AT), the other slots empty.
until_bob_sees_everybody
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
feed alice "$LAUNCH"
sleep 2
grep -q "LaunchGame" "$(player_log alice)" && fail "Alice launched before the others were ready"
# Each ticks its ready box (Bob's room help is answered).
ready_and_launch "${JOINING[@]:1}"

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
    gains_shown "$SHOT" || fail "$player's statistics show no gains, or still wait for the server"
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
quit_players "${PLAYERS[@]}"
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
