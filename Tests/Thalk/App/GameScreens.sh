#!/usr/bin/env bash
# Two or four programs logged in to the scripted server's game table at once,
# driven by scripted mouse and keys: Alice creates a game on the first map of
# the create-game screen and enters her waiting room as its host; then Bob
# (and Carol and Dan, at once) open the join screen, find her game in the
# list the server's search gives, select it and launch: the server counts
# each in and their menus open the joined waiting room.
# Usage: GameScreens.sh <program> <project root> <ScriptedGameCenter> <2|4>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
JOINING=(bob)
[ "${4:-2}" = 4 ] && JOINING=(bob carol dan)

# Two programs one after the other: the server lives for both.
with_scripted_game_center "$SERVER" table 150

# DIK scan codes: 0x1C Return, 0x0F Tab, 0x38 left Alt, 0x3E F4. The window
# is 1024 x 768: the account box at 793, 304; the top menu's create-game
# button at 942, 61 and join button at 829, 61; the create-game screen's
# first map row at 250, 241 and its create button at 512, 691; the join
# screen's first game row at 300, 272 and its launch button at 512, 691.
quit_at() { printf '%d KeyDown 0x38\n%d KeyDown 0x3E\n%d KeyUp 0x3E\n%d KeyUp 0x38\n' "$1" $(($1 + 2)) $(($1 + 4)) $(($1 + 5)); }
login() {
    key 150 0x1C
    click 200 793 304
    type_text 240 "$1"
    key 280 0x0F
    type_text 300 secret
    key 340 0x1C
    key 800 0x1C
}
{
    login alice
    click 850 942 61
    key 950 0x1C
    click 1000 250 241
    click 1050 512 691
} > "$WORK/alice.events"
for player in "${JOINING[@]}"; do
    {
        login "$player"
        click 850 829 61
        key 950 0x1C
        click 1150 300 272
        click 1200 512 691
        quit_at 1400
    } > "$WORK/$player.events"
done

# start_player <name>: the program in a user folder of the player's own.
start_player()
{
    mkdir -p "$WORK/$1"
    XDG_DOCUMENTS_DIR="$WORK/$1/Documents" SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/$1.events" \
        SDL_VIDEODRIVER=offscreen "$PROGRAM" > "$WORK/$1/out" 2> "$WORK/$1/err" &
}
log() { ls "$WORK/$1/Documents/Skarvel"/Skarvel*000.log 2> /dev/null | head -n 1; }
# until_in_log <name> <text> <seconds>
until_in_log()
{
    for _ in $(seq $(($3 * 20))); do
        [ -n "$(log "$1")" ] && grep -qF -- "$2" "$(log "$1")" && return 0
        sleep 0.05
    done
    return 1
}
# The others start once Alice's game is on the table and she waits in her
# room; she leaves when they are done.
start_player alice
ALICE=$!
until_in_log alice "screen HOST after CREATEGAME" 60 || fail "Alice's game did not open her host room"
declare -A PIDS
for player in "${JOINING[@]}"; do
    start_player "$player"
    PIDS[$player]=$!
done
for player in "${JOINING[@]}"; do
    for _ in $(seq 1200); do
        kill -0 "${PIDS[$player]}" 2> /dev/null || break
        sleep 0.05
    done
    kill -0 "${PIDS[$player]}" 2> /dev/null && fail "$player's program did not end within 60 s"
    wait "${PIDS[$player]}"
    STATUS=$?
    [ "$STATUS" -eq 0 ] || fail "$player's program ended with $STATUS"
done
stop "$ALICE" TERM || fail "Alice's program did not end well on SIGTERM"
screens() { grep -o "Start menus: screen [A-Z]* after [A-Z]*" "$(log "$1")" | sed 's/Start menus: screen //'; }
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
[ "$(count GameParticipationRequest)" -eq "${#JOINING[@]}" ] || fail "not one participation each: $(requests)"
[ "$(count LoginRequest)" -eq $((${#JOINING[@]} + 1)) ] || fail "not one login each: $(requests)"
for player in alice "${JOINING[@]}"; do
    grep -q "secret" "$(log "$player")" && fail "a password reached $player's log"
done
echo "game screens ok: $((${#JOINING[@]} + 1)) programs"
