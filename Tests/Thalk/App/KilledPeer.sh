#!/usr/bin/env bash
# A peer of a running online match is killed (SIGKILL: no goodbye, its
# connection just falls silent) and the others carry on as the match's
# networking says.
# "client": Alice hosts, Bob and Carol join and the three play; Carol's
# program is killed two seconds into the match. Once the host's session
# times her out, every remaining peer removes her at the same turn and the
# match goes on to its script's end in lockstep (the same checksum every
# step on Alice's and Bob's machines); both see the statistics, and
# Alice's replay of the match is kept.
# "host": Alice hosts and Bob joins; Alice's program is killed two seconds
# into the match. Once Bob's session times the host out, his match ends
# (he plays in the game center's game: its state ends the match, with no
# box of the match's own) and his menus come back on its statistics, his
# replay kept.
# "lanroom": Alice hosts a game on the local network and Bob joins it; both
# are ready, and in the countdown of the launch Alice quits (Alt+F4). Bob is
# told at once: his room and its countdown close, the host-lost box shows
# over his menus, no match loads, and he quits cleanly.
# Usage: KilledPeer.sh <program> <project root> <ScriptedGameCenter> <Facilitator> <GuiRegionPixels> client|host|lanroom
source "$(dirname "$0")/ProgramRun.sh"
source "$(dirname "$0")/NetworkRoom.sh"
MODE="$6"
case "$MODE" in
client) network_game "$3" "$4" "$5" online bob carol ;;
host) network_game "$3" "$4" "$5" online bob ;;
lanroom) network_game "$3" "$4" "$5" lan bob ;;
*) fail "no such mode: $MODE" ;;
esac
if [ "$MODE" = lanroom ]; then
    host_game
    join_game
    until_bob_sees_everybody
    ready_and_launch bob
    until_in_log bob "Start menus: the game starts in" || fail "Bob's countdown did not start"
    feed alice "$(quit_at 1)"
    until_ended "${PID[alice]}" || fail "Alice's program did not end after her Alt+F4"
    wait "${PID[alice]}" || fail "Alice's program ended with $?"
    unset "PID[alice]"
    START=$SECONDS
    until_in_log bob "Start menus: box TITLE_HOSTLOST" || fail "Bob's room showed no host-lost box: $(screens bob)"
    echo "Bob told $((SECONDS - START)) s after Alice quit"
    shoot bob
    cp "$(last_shot bob)" "$WORK/bob-hostlost.png"
    screens bob | tail -n 1 | grep -qv "^TEAM" || fail "Bob's room stayed open: $(screens bob)"
    grep -q "Init CStateGameMatchLoad" "$WORK/bob/out" && fail "Bob's program loaded a match without its host"
    quit_players bob
    echo "lanroom: the host's quit in the countdown closed the joined room with its box"
    exit 0
fi
# A silent peer is lost after a minute when the host pulses the turns (the
# game's own mode, which the lost host's case plays), after ten seconds with
# the classic lockstep turns, which keep the three programs' run short.
[ "$MODE" = client ] && sed -i 's|<HPMode>1</HPMode>|<HPMode>0</HPMode>|' Data/Config.xml
# Long enough for the lost peer's time-out and some play after it.
STEPS=400
printf '%d end\n' "$STEPS" > "$WORK/match.txt"
steps() { { wc -l < "$WORK/$1/checksums"; } 2> /dev/null || echo 0; }

host_game
join_game
until_bob_sees_everybody
ready_and_launch "${JOINING[@]}"
while in_time; do
    [ "$(steps bob)" -ge 40 ] && break
    sleep 0.1
done
[ "$(steps bob)" -ge 40 ] || fail "the match did not start: $(steps bob) steps"
if [ "$MODE" = client ]; then
    LOST=carol
    STAYING=(alice bob)
else
    LOST=alice
    STAYING=(bob)
fi
kill -KILL "${PID[$LOST]}"
wait "${PID[$LOST]}" 2> /dev/null
unset "PID[$LOST]"
KILLED_AT="$(steps bob)"
START=$SECONDS
echo "killed $LOST at step $KILLED_AT, $SECONDS s in"
# stats_shown <player>: the statistics' first-visit help answered, the
# server's gains shown.
stats_shown()
{
    until_in_log "$1" "Start menus: box TITLE_HELP_ENDSTAT" || fail "$1's statistics showed no help"
    shoot "$1" "$(await 1)
$(key 1 0x1C)" 10
    # The gains come with the server's answer to the statistics.
    shoot_until "$1" gains_shown
    cp "$SHOT" "$WORK/$1-stats.png"
    gains_shown "$SHOT" || fail "$1's statistics show no gains, or still wait for the server"
}
count() { sed -n 's/^request //p' "$WORK/server.out" | grep -cx "$1"; }

if [ "$MODE" = host ]; then
    # Bob plays in the game center's game: his match ends at the loss
    # without a box of its own, and his menus come back on its statistics.
    until_in_log bob "screen ENDSTAT" || fail "Bob's match did not end when the host was lost: $(screens bob)"
    echo "Bob's menus back $((SECONDS - START)) s after the kill"
    grep -q "Net Event : Message of type CNetEventHostDisconnected received" "$(player_log bob)" ||
        fail "Bob was not told of the lost host"
    [ "$(steps bob)" -lt "$STEPS" ] || fail "Bob's match played on to its end without the host"
    stats_shown bob
    [ "$(count RequestGameSetStatistics)" -eq 1 ] || fail "not Bob's statistics alone: $(requests)"
    [ -n "$(ls "$WORK/bob/Documents/Skarvel/Replay/"*.skv 2> /dev/null)" ] || fail "Bob's replay was not kept"
else
    for player in "${STAYING[@]}"; do
        until_in_log "$player" "screen ENDSTAT" || fail "$player's match did not end on the statistics: $(screens "$player")"
    done
    echo "the statistics $((SECONDS - START)) s after the kill"
    grep -q "Remove player ( 3) Carol" "$(player_log alice)" || fail "Alice's session did not remove Carol"
    for player in "${STAYING[@]}"; do
        grep -q "Match HUD line: Carol (.*) left the game\." "$(player_log "$player")" ||
            fail "$player's HUD did not tell that Carol left"
    done
    # Alice and Bob played on to the script's end, step for step alike.
    for player in "${STAYING[@]}"; do
        [ "$(steps "$player")" -eq "$STEPS" ] || fail "$player's match played $(steps "$player") steps"
    done
    cmp -s "$WORK/alice/checksums" "$WORK/bob/checksums" || fail "Bob's match differs from Alice's"
    for player in "${STAYING[@]}"; do
        stats_shown "$player"
    done
    [ "$(count RequestGameSetStatistics)" -eq 2 ] || fail "not one statistics from each who stayed: $(requests)"
    [ -n "$(ls "$WORK/alice/Documents/Skarvel/Replay/"*.skv 2> /dev/null)" ] || fail "Alice's replay was not kept"
fi
quit_players "${STAYING[@]}"
echo "killed $MODE: the others carried on"
