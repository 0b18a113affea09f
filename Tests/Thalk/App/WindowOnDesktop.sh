#!/usr/bin/env bash
# The game's window on an X desktop with a window manager, as a player
# starts it: windowed, in the one video mode the 1280 x 800 display offers,
# it covers the display from its top-left corner (not from where its first,
# tiny window was centred); moved by the window manager, it stays where it
# was put; the real pointer's motion moves the game's drawn cursor with it
# and lights the button under it (the desktop's own picture). With the game
# on one processor beside two busy loops, however long its frames then are,
# the pointer's instant clicks each count and keys typed at once after a
# click each reach the box it focused, in order: "?" and "Log in" act ten
# times in ten, and the account and password typed with no delay log the
# player in. On the options screen, Alt+Return switches to full screen and
# back: the window, the options file and the screen's full-screen box follow.
# Then the tutorial, launched from the Learn tab: one tap on its first box's
# OK takes the box away, and MENU opens the in-game menu at each tap, ten
# times in ten (the desktop's picture of it kept).
# Skipped (77) without openbox and xdotool.
# Usage: WindowOnDesktop.sh <program> <project root> <ScriptedGameCenter> <RootWindowShot> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
SHOT_TOOL="$4"
TOOL="$5"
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
# The login's, home's, the options' and learn-to-play's first-visit help
# seen already: the pointer's click finds the login's boxes free.
printf '<Config.xml><Options><Video><Resolution>(1280,800)</Resolution><Fullscreen>0</Fullscreen></Video>%s</Options></Config.xml>\n' \
    '<PanelHelp><LOGIN>1</LOGIN><HOME>1</HOME><OPTION>1</OPTION><LEARNTOPLAY>1</LEARNTOPLAY></PanelHelp>' > "$USER_FOLDER/Config.xml"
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
# The real pointer moved, no button pressed: the desktop's own picture
# shows the game's drawn cursor where the pointer is, and the button under
# it lit. At 1280 x 800 the login's text panel covers the window's (300,
# 300), its "Log in" button (1050, 585); the window's corner is at (30, 40).
root_share() { region_share "$TOOL" "$WORK/root.png" "$1"; }
root_shot() { rm -f "$WORK/root.png" && "$SHOT_TOOL" "$WORK/root.png" > /dev/null; }
cursor_share() { root_share "$(($1 - 2)),$(($2 - 2)),10,12:255,255,255"; }
# The button's face right of its text, below the cursor: lit or not.
BUTTON=1110,655,40,10
pointer_seen_in_panel() { root_shot && [ "$(cursor_share 330 340)" -ge 10 ] && [ "$(root_share $BUTTON:65,45,32)" -ge 50 ]; }
pointer_seen_on_button()
{
    root_shot && [ "$(cursor_share 1080 625)" -ge 10 ] && [ "$(cursor_share 330 340)" -eq 0 ] &&
        [ "$(root_share $BUTTON:145,108,72)" -ge 50 ]
}
# until_seen <check> <what>: the desktop shot until the check holds.
until_seen()
{
    while in_time; do
        "$1" && return 0
        sleep 0.1
    done
    cp "$WORK/root.png" "${SKARVEL_SCREENSHOT_DIR:-$WORK}/desktop-failed.png" 2> /dev/null
    fail "$2: cursor $(cursor_share 330 340)% and $(cursor_share 1080 625)%, button $(root_share $BUTTON:145,108,72)% lit"
}
xdotool mousemove 330 340
until_seen pointer_seen_in_panel "the drawn cursor did not come to the pointer over the text panel"
xdotool mousemove 1080 625
until_seen pointer_seen_on_button "the drawn cursor did not follow the pointer onto the Log in button, lit"
cp "$WORK/root.png" "${SKARVEL_SCREENSHOT_DIR:-$WORK}/desktop-hover.png" 2> /dev/null
# The pointer's instant clicks (press and release about 1 ms apart, a
# touchpad's tap) and keys typed at once each count, with the game on one
# processor beside two busy loops: "?" shows the login's help and its box's
# OK takes it away, "Log in" with empty boxes asks for both, ten times each.
# The sanitized build (SKARVEL_SANITIZED=1), several times slower, is not
# starved on one processor: its help box still took a tap before it could.
WIN_X=30 WIN_Y=40
at() { echo $((WIN_X + $1)) $((WIN_Y + $2)); }
tap() { xdotool mousemove $(at "$1" "$2") click 1; }
HELP_X=1245 HELP_Y=64 OK_X=640 OK_Y=476 LOGIN_X=1050 LOGIN_Y=585
boxes_out() { grep -c "Start menus: box $1" "$WORK/out"; }
if [ "${SKARVEL_SANITIZED:-0}" != 1 ]; then
CORE="$(taskset -pc $$ | sed 's/.*: //' | cut -d, -f1 | cut -d- -f1)"
taskset -apc "$CORE" "$PID" > /dev/null || fail "cannot pin the game to processor $CORE"
for _ in 1 2; do taskset -c "$CORE" bash -c 'while :; do :; done' & done
HELP_BEFORE="$(boxes_out TITLE_HELP_LOGIN)"
for i in $(seq 10); do
    tap $HELP_X $HELP_Y
    until_out "Start menus: box TITLE_HELP_LOGIN" $((HELP_BEFORE + i)) ||
        fail "the tap on \"?\" showed the help $(($(boxes_out TITLE_HELP_LOGIN) - HELP_BEFORE)) times in $i"
    tap $OK_X $OK_Y
done
for i in $(seq 10); do
    tap $LOGIN_X $LOGIN_Y
    until_out "Start menus: box TITLE_ENTERLOGINPASS" "$i" ||
        fail "the tap on \"Log in\" acted $(boxes_out TITLE_ENTERLOGINPASS) times in $i"
    tap $OK_X $OK_Y
done
fi
# A player logs in with the real pointer and keyboard where the window now
# is: the account box's place (793, 304 of 1024 x 768) tapped, the account
# and password typed at once right after it, Tab between them, and Return.
# The login request carries both whole (24 bytes), and home opens.
tap $((793 * 1280 / 1024)) $((304 * 800 / 768))
xdotool type --delay 0 alice
xdotool key Tab
xdotool type --delay 0 secret
xdotool key Return
until_out "Game-center request LoginRequest sent" ||
    fail "no login was sent: the boxes Log in showed $(boxes_out TITLE_ENTERLOGINPASS) times"
grep -q "Game-center request LoginRequest sent (24 bytes" "$WORK/out" ||
    fail "the typed login lost or moved keys: $(grep "Game-center request LoginRequest sent" "$WORK/out")"
until_out "Start menus: screen HOME after LOGIN" ||
    fail "the login with the pointer after the move did not reach home: $(grep -c "request LoginRequest" "$WORK/server.out") login requests"
# The screens cross-fade and take no click before a fade ends: as a player
# would, tap_until <check> <x> <y> taps again after a while until the check
# holds; tap_until <check> <taps> runs the taps. tap_until_logged <text> ...
# waits for the text logged once more than before the first tap.
menu_lines() { grep -c "Match HUD: menu $1" "$WORK/out"; }
tap_until()
{
    local check="$1" tries
    shift
    for tries in $(seq 20); do
        if [ $# -eq 1 ]; then "$1"; else tap "$1" "$2"; fi
        SECONDS_BEFORE=$SECONDS
        while in_time && [ $((SECONDS - SECONDS_BEFORE)) -lt 2 ]; do
            "$check" && return 0
            sleep 0.05
        done
    done
    return 1
}
logged_again() { [ "$(grep -cF -- "$LOGGED_TEXT" "$WORK/out")" -gt "$LOGGED_BEFORE" ]; }
tap_until_logged()
{
    LOGGED_TEXT="$1"
    LOGGED_BEFORE="$(grep -cF -- "$1" "$WORK/out")"
    shift
    tap_until logged_again "$@"
}
# Alt+Return switches to full screen and back, from the options screen's
# audio-video tab, whose full-screen box shows the mode each time (lit when
# full screen), and the options file keeps it. At 1280 x 800
# (Tools/GuiData/OptionLayouts.py at 1024 x 768, scaled): the top menu's
# options tab (576, 31), the audio-video tab (757, 168), the full-screen
# box's face (756..778, 318..324). Full screen covers the display from its
# corner, where the window had been moved away; windowed, the window is
# placed again (centred: on a display of its size, at the corner) and the
# window manager's full-screen state is gone.
tap_until_logged "Start menus: screen OPTION after HOME" 576 31 || fail "the options screen did not open"
# The audio-video tab's face lit (window 640..680 x 158..164): its list shown.
av_tab_selected() { root_shot && [ "$(root_share $((WIN_X + 640)),$((WIN_Y + 158)),40,6:122,86,52)" -ge 80 ]; }
tap_until av_tab_selected 757 168 || fail "the audio-video tab did not open"
xdotool mousemove 1200 760
option_is() { tr -d ' \n\r\t' < "$USER_FOLDER/Config.xml" | grep -q "<Fullscreen>$1</Fullscreen>"; }
full_screen() { xprop -id "$(window_id)" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
windowed() { ! full_screen; }
BOX=756,318,22,6:208,138,48
box_lit() { root_shot && [ "$(root_share $BOX)" -ge 80 ]; }
box_dark() { root_shot && [ "$(root_share $BOX)" -eq 0 ]; }
# alt_return <mode> <its window-manager state> <its option> <its box> <picture>:
# Alt+Return, then the mode ("F" full screen, "W" windowed) everywhere.
alt_return()
{
    # Alt held while Return is struck, as a hand does it.
    xdotool keydown alt
    xdotool key Return
    xdotool keyup alt
    until_out "Video mode switched : $1 (1280x0800x32)" || fail "Alt+Return did not switch to the mode $1"
    eventually "$2"
    geometry_is 0 0 1280 800 || fail "the window of the mode $1 is at $(xdotool getwindowgeometry "$(window_id)")"
    option_is "$3" || fail "the options file does not keep the mode $1"
    until_seen "$4" "the options screen's box does not show the mode $1"
    cp "$WORK/root.png" "${SKARVEL_SCREENSHOT_DIR:-$WORK}/$5" 2> /dev/null
}
alt_return F full_screen 1 box_lit desktop-options-full-screen.png
alt_return W windowed 0 box_dark desktop-options-windowed.png
# Windowed again, the window lies at the display's corner.
WIN_X=0 WIN_Y=0
# In a match (the tutorial, launched from the Learn tab as a player does),
# the HUD's MENU opens the in-game menu at each tap, ten times in ten, and
# Escape closes it again, with the game still starved on one processor.
tap_until_logged "Start menus: screen LEARNTOPLAY after OPTION" $((740 * 1280 / 1024)) $((29 * 800 / 768)) ||
    fail "the Learn tab did not open its screen"
# Its launch asks first (a box not logged): Yes creates the tutorial's game.
launch_tutorial()
{
    tap $((614 * 1280 / 1024)) $((630 * 800 / 768))
    sleep 0.5
    tap $((420 * 1280 / 1024)) $((457 * 800 / 768))
}
tap_until_logged "Game-center request CreateGameRequest sent" launch_tutorial || fail "the tutorial's launch created no game"
until_out "TIME_TO_GO" || fail "the tutorial did not start"
# The level's first box: its OK's face (the desktop's 580..600 x 465..473)
# shows, and one tap on it takes the box away.
level_box_shown() { root_shot && [ "$(root_share 580,465,20,8:89,62,42)" -ge 50 ]; }
level_box_gone() { root_shot && [ "$(root_share 580,465,20,8:89,62,42)" -lt 50 ]; }
until_shot() { while in_time; do "$1" && return 0; sleep 0.1; done; return 1; }
until_shot level_box_shown || fail "the tutorial's first box did not show"
tap $((512 * 1280 / 1024)) $((456 * 800 / 768))
until_shot level_box_gone || fail "the tap on OK did not close the tutorial's first box"
# A second press on the same button within the multi-click time (0.18 s)
# is a double click, which a button does not take: the taps on MENU, with
# only Escape between them, come at least that far apart, as a person's do.
for i in $(seq 10); do
    sleep 0.2
    tap 51 20
    until_out "Match HUD: menu open" "$i" || fail "the tap on MENU opened the menu $(menu_lines open) times in $i"
    xdotool key Escape
    until_out "Match HUD: menu closed" "$i" || fail "Escape closed the menu $(menu_lines closed) times in $i"
done
# The menu once more, in the desktop's picture: its golden frame and its
# first button over the scene.
sleep 0.2
tap 51 20
menu_shown()
{
    root_shot && [ "$(root_share 454,187,3,396:200,160,80)" -ge 50 ] && [ "$(root_share 525,245,225,26:95,65,40)" -ge 50 ]
}
until_shot menu_shown || fail "the tapped menu does not show"
cp "$WORK/root.png" "${SKARVEL_SCREENSHOT_DIR:-$WORK}/desktop-menu.png" 2> /dev/null
stop "$PID" TERM > /dev/null || fail "the program did not end normally"
