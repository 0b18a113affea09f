#!/usr/bin/env bash
# The game's window on an X desktop with a window manager, as a player
# starts it: windowed, in the one video mode the 1280 x 800 display offers,
# it covers the display from its top-left corner (not from where its first,
# tiny window was centred); moved by the window manager, it stays where it
# was put, and the real pointer's click on the login's account box there,
# with the account and password typed, logs the player in.
# Skipped (77) without openbox and xdotool.
# Usage: WindowOnDesktop.sh <program> <project root> <ScriptedGameCenter>
source "$(dirname "$0")/ProgramRun.sh"
command -v openbox > /dev/null && command -v xdotool > /dev/null || { echo "no openbox or xdotool here"; exit 77; }
with_scripted_game_center "$3" table
start_display 1280 800
openbox > "$WORK/openbox.out" 2>&1 &
# The window manager takes the display before the game maps its first
# window: one mapped while it starts may never be shown, and SDL waits for it.
until xdotool get_num_desktops > /dev/null 2>&1; do
    in_time || fail "openbox did not take the display: $(cat "$WORK/openbox.out")"
    sleep 0.05
done
mkdir -p "$USER_FOLDER"
# The login's and home's first-visit help seen already: the pointer's click
# finds the login's boxes free.
printf '<Config.xml><Options><Video><Resolution>(1280,800)</Resolution><Fullscreen>0</Fullscreen></Video>%s</Options></Config.xml>\n' \
    '<PanelHelp><LOGIN>1</LOGIN><HOME>1</HOME></PanelHelp>' > "$USER_FOLDER/Config.xml"
"$PROGRAM" > "$WORK/out" 2> "$WORK/err" &
PID=$!
until_out "Start menus: screen LOGIN after UNDEFINED" || fail "the login screen did not open"

# geometry_is <x> <y> <width> <height>: waits until the game's shown window is there.
window_id() { xdotool search --onlyvisible --name '^Skarvel$' 2> /dev/null | head -n 1; }
geometry_is()
{
    local id
    while in_time; do
        id="$(window_id)"
        if [ -n "$id" ] && xdotool getwindowgeometry "$id" | tr -d '\n' |
            grep -q "Position: $1,$2 (screen: 0)  Geometry: $3x$4"; then
            return 0
        fi
        sleep 0.05
    done
    return 1
}
geometry_is 0 0 1280 800 || fail "the window does not cover the display: $(xdotool getwindowgeometry "$(window_id)")"
xdotool windowmove "$(window_id)" 30 40
geometry_is 30 40 1280 800 || fail "the window did not stay where it was moved: $(xdotool getwindowgeometry "$(window_id)")"
# A player logs in with the real pointer and keyboard where the window now
# is: the account box's place (793, 304 of 1024 x 768) clicked on the screen
# takes the keys, the account and password typed at a player's pace (keys
# typed with the click lose their first letters to the box not yet
# active), and Return.
move_and_click() { xdotool mousemove "$1" "$2" sleep 0.1 click 1; }
move_and_click $((30 + 793 * 1280 / 1024)) $((40 + 304 * 800 / 768))
xdotool type --delay 150 alice
xdotool key Tab
xdotool type --delay 150 secret
xdotool key Return
until_out "Start menus: screen HOME after LOGIN" ||
    fail "the login with the pointer after the move did not reach home: $(grep -c "request LoginRequest" "$WORK/server.out") login requests"
stop "$PID" TERM > /dev/null || fail "the program did not end normally"
