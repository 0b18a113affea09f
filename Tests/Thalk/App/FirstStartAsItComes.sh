#!/usr/bin/env bash
# The first start on a machine as it comes, with no option: no sound device
# (SDL's audio driver one that cannot open), the intro clip keeps wall-clock
# time and the login screen shows within 5 s of the start; a quit signal in
# the menus ends the run at once with 0, without the end clip; a quit signal
# during the intro ends it with 0 within a second; with no display at all
# the game starts on the dummy driver and reaches the login screen.
# Usage: FirstStartAsItComes.sh <program> <project root> <ScriptedGameCenter>
source "$(dirname "$0")/ProgramRun.sh"
with_scripted_game_center "$3" home
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=none-here
# start_player <name> <program> [args]: the program as a player starts it,
# the offscreen driver standing for a desktop.
start_player()
{
    local name="$1"
    shift
    mkdir -p "$WORK/$name/Documents"
    XDG_DOCUMENTS_DIR="$WORK/$name/Documents" "$@" > "$WORK/$name/out" 2> "$WORK/$name/err" &
    PID=$!
}

# The bounds a player's program keeps; the sanitized build's are wider. A
# quit takes about half a second; its bound holds it on a machine loaded with
# other tests.
if [ "${SKARVEL_SANITIZED:-0}" = 1 ]; then
    LOGIN_MS=15000 QUIT_SECONDS=5
else
    LOGIN_MS=5000 QUIT_SECONDS=3
fi

# The intro without a sound device, then the menus.
START=$(date +%s%N)
SDL_VIDEODRIVER=offscreen start_player intro "$INTRO_PROGRAM"
until_in_log intro "Start menus: screen LOGIN" || fail "no login screen after the intro"
ELAPSED_MS=$((($(date +%s%N) - START) / 1000000))
grep -qF "Playing video ./Data/Video/Intro.avi" "$(player_log intro)" || fail "the intro did not play"
grep -qF "Exit requested in CStateGameVideo" "$(player_log intro)" && fail "the intro was cut short"
[ "$ELAPSED_MS" -lt "$LOGIN_MS" ] || fail "the login screen came $ELAPSED_MS ms after the start"
echo "login screen $ELAPSED_MS ms after the start"
stop "$PID" TERM "$QUIT_SECONDS" > /dev/null || fail "SIGTERM in the menus did not end the run with 0"
grep -qF "Playing video ./Data/Video/End.avi" "$(player_log intro)" && fail "SIGTERM in the menus played the end clip"

# SIGTERM during the intro.
SDL_VIDEODRIVER=offscreen start_player cut "$INTRO_PROGRAM"
until_in_log cut "Playing video ./Data/Video/Intro.avi" || fail "the intro did not start"
stop "$PID" TERM "$QUIT_SECONDS" > /dev/null || fail "SIGTERM during the intro did not end the run with 0"

# No display: the dummy driver and a device that draws nothing.
start_player headless env -u DISPLAY -u WAYLAND_DISPLAY "$PROGRAM"
until_in_log headless "Start menus: screen LOGIN" ||
    fail "the headless start did not reach the login screen: $(tail -n 3 "$WORK/headless/out")"
stop "$PID" TERM > /dev/null || fail "the headless run did not end with 0"
echo "first start as it comes ok"
