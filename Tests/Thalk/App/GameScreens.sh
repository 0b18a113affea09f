#!/usr/bin/env bash
# Two or four programs logged in to the scripted server's game table at once,
# driven by scripted mouse and keys: Alice creates a game on the first map of
# the create-game screen and enters her waiting room as its host; then Bob
# (and Carol and Dan, at once) open the join screen, find her game in the
# list the server's search gives, select it and launch: the server counts
# each in and their menus open the joined waiting room. Alice quits her
# room once they are gone: the server answers her cancel, her home is as
# before.
# Usage: GameScreens.sh <program> <project root> <ScriptedGameCenter> <2|4>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
JOINING=(bob)
[ "${4:-2}" = 4 ] && JOINING=(bob carol dan)

# Two programs one after the other: the server lives for both.
with_scripted_game_center "$SERVER" table

# Alice creates the game, the others join it (ProgramRun.sh gives the keys).
create_game_keys alice > "$WORK/alice.events"
for player in "${JOINING[@]}"; do
    {
        join_game_keys "$player"
        quit_at 1400
    } > "$WORK/$player.events"
done

screens() { grep -o "Start menus: screen [A-Z]* after [A-Z]*" "$(player_log "$1")" | sed 's/Start menus: screen //'; }
# start_player <name>: the program in a user folder of the player's own.
start_player()
{
    mkdir -p "$WORK/$1"
    XDG_DOCUMENTS_DIR="$WORK/$1/Documents" SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/$1.events" \
        SDL_VIDEODRIVER=offscreen "$PROGRAM" > "$WORK/$1/out" 2> "$WORK/$1/err" &
}
# The others start once Alice's game is on the table and she waits in her
# room; she leaves when they are done.
start_fed_player alice
ALICE=$!
until_in_log alice "screen HOST after CREATEGAME" || fail "Alice's game did not open her host room"
declare -A PIDS
for player in "${JOINING[@]}"; do
    start_player "$player"
    PIDS[$player]=$!
done
for player in "${JOINING[@]}"; do
    until_ended "${PIDS[$player]}" || fail "$player's program did not end"
    wait "${PIDS[$player]}"
    STATUS=$?
    [ "$STATUS" -eq 0 ] || fail "$player's program ended with $STATUS"
done
# Alice answers her room's first-visit help, shown since it opened, and
# quits the room (its Quit at 547, 629): the server answers her
# cancel and her home is as before, its Create opening the create-game
# screen again.
feed alice "$(key 1 0x1C)
$(await 40)
$(click 41 547 629)"
until_in_log alice "screen HOME after HOST" || fail "Alice's Quit did not take her home: $(screens alice)"
feed alice "$(await 1)
$(click 40 902 22)"
created_twice() { [ "$(grep -c "Start menus: screen CREATEGAME after HOME" "$(player_log alice)")" -eq 2 ]; }
eventually created_twice || fail "Alice's home has no Create after her room: $(screens alice)"
stop "$ALICE" TERM || fail "Alice's program did not end well on SIGTERM"
requests() { sed -n 's/^request //p' "$WORK/server.out" | tr '\n' ' '; }
screens alice | grep -qx "CREATEGAME after HOME" || fail "Alice did not open the create-game screen: $(screens alice)"
screens alice | grep -qx "HOST after CREATEGAME" || fail "Alice's game did not open her host room: $(screens alice)"
for player in "${JOINING[@]}"; do
    screens "$player" | grep -qx "JOIN after HOME" || fail "$player did not open the join screen: $(screens "$player")"
    # The joined room opens only on the server's participation answer for
    # the game the player's list showed.
    screens "$player" | grep -qx "TEAM after JOIN" || fail "$player did not enter Alice's game: $(screens "$player")"
done
count() { sed -n 's/^request //p' "$WORK/server.out" | grep -cx "$1"; }
[ "$(count CreateGameRequest)" -eq 1 ] || fail "not one game created: $(requests)"
[ "$(count CancelGameRequest)" -eq 1 ] || fail "not one cancel of Alice's game: $(requests)"
[ "$(count GameParticipationRequest)" -eq "${#JOINING[@]}" ] || fail "not one participation each: $(requests)"
[ "$(count LoginRequest)" -eq $((${#JOINING[@]} + 1)) ] || fail "not one login each: $(requests)"
for player in alice "${JOINING[@]}"; do
    grep -q "secret" "$(player_log "$player")" && fail "a password reached $player's log"
done
echo "game screens ok: $((${#JOINING[@]} + 1)) programs"
