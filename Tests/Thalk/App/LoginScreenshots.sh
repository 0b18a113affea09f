#!/usr/bin/env bash
# The login screen of the program over its animated background, in PNG
# screenshots (Alt+P, P) of an off-screen GL device, the first-visit help
# left open:
# - with the scripted game-center server up: the far layer's night sky above
#   the login box, the near layer's houses along the bottom of the screen, and
#   the login box's connection icon in its "connected" picture;
# - with the server gone (its port closed): the icon in its "failed" picture;
# - with a server that takes the connection and never answers: the icon in
#   its "connecting" picture while the connection is being made.
# Usage: LoginScreenshots.sh <program> <project root> <ScriptedGameCenter> <GuiRegionPixels> <SilentListener>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
TOOL="$4"
LISTENER="$5"

with_scripted_game_center "$SERVER" normal

# DIK scan codes: 0x38 left Alt, 0x19 P, 0x3E F4.
# shot_events <game-center state>: the picture once the login screen is shown
# and the game center's state entered (their lines), with no fade running
# when the keys come (an await holds until the screen is still), and the
# quit after it.
shot_events()
{
    {
        await 248 "Start menus: screen LOGIN after"
        await 249 "Init $1"
        printf '250 KeyDown 0x38\n252 KeyDown 0x19\n254 KeyUp 0x19\n255 KeyUp 0x38\n'
        await 259
        printf '260 KeyDown 0x19\n262 KeyUp 0x19\n'
        printf '320 KeyDown 0x38\n322 KeyDown 0x3E\n324 KeyUp 0x3E\n325 KeyUp 0x38\n'
    } > "$WORK/events"
}
export SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events"

# shot_of <run name>: runs the program; its one screenshot is kept as
# $WORK/<run name>.png.
shot_of()
{
    rm -f "$USER_FOLDER"/*.png
    SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" > "$WORK/out" 2> "$WORK/err" || fail "the $1 run failed"
    mapfile -t SHOTS < <(ls "$USER_FOLDER"/*.png 2> /dev/null)
    [ "${#SHOTS[@]}" -eq 1 ] || fail "the $1 run wrote ${#SHOTS[@]} screenshots, expected 1"
    mv "${SHOTS[0]}" "$WORK/$1.png"
    cp "$WORK/$1.png" "${SKARVEL_SCREENSHOT_DIR:-$WORK}/Login_$1.png" 2> /dev/null
}
# share <picture> <x,y,w,h:r,g,b>: the per cent of the region's pixels near the colour.
share() { "$TOOL" "$1" "R=$2:1" | sed -n 's/^R: \([0-9]*\)%.*/\1/p'; }

# At 1024 x 768 (Tools/GuiData/StartMenuLayouts.py): the sky between the top
# menu and the login box, right of the news; the houses' walls, door and
# windows below the news and the Connect button; the icon's middle in the
# login box (0.6, 0.3 of the screen; the icon at 0.8, 0.8 of its upper part).
SKY="570,85,450,140:55,52,68"
HOUSES="0,650,1024,110:50,45,42"
ICON="908,434,22,22"
CONNECTED=40,200,60
FAILED=210,40,40
CONNECTING=230,200,40
# The top menu's heroes' tab (its label's letters at their place: the
# moving background has brown in it, no letters), which the login screen
# does not show.
HEROES_TAB="18,22,50,14:232,216,176"
# The first news entry's date, left of its title, in the dates' light grey.
NEWS_DATE="70,104,86,14:168,164,172"

shot_events CStateGameCenterConnected
shot_of up
UP="$WORK/up.png"
grep -qF "Start menus: screen LOGIN after UNDEFINED" "$(game_logs | head -n 1)" || fail "the menus did not open on login"
grep -q "Init CStateGameCenterConnected" "$(game_logs | head -n 1)" || fail "the game center was not reached"
echo "server up: sky $(share "$UP" "$SKY") %, houses $(share "$UP" "$HOUSES") %," \
    "icon connected $(share "$UP" "$ICON:$CONNECTED") %, failed $(share "$UP" "$ICON:$FAILED") %"
[ "$(share "$UP" "$SKY")" -ge 80 ] || fail "no night sky behind the login screen"
[ "$(share "$UP" "$HOUSES")" -ge 60 ] || fail "no houses along the bottom of the login screen"
[ "$(share "$UP" "$HEROES_TAB")" -eq 0 ] || fail "the login screen shows the heroes' tab"
[ "$(share "$UP" "$NEWS_DATE")" -ge 5 ] || fail "the news date cannot be read on its ground"
[ "$(share "$UP" "$ICON:$CONNECTED")" -ge 50 ] && [ "$(share "$UP" "$ICON:$FAILED")" -eq 0 ] ||
    fail "the connection icon does not show the connection made"

# The server gone, its port closed: every attempt fails at once.
kill $(jobs -p) 2> /dev/null
wait 2> /dev/null
rm -f "$USER_FOLDER"/Skarvel*000.log
# On a busy machine the first attempts may still be failing at frame 250.
shot_events CStateGameCenterOffline
shot_of down
DOWN="$WORK/down.png"
grep -q "Init CStateGameCenterOffline" "$(game_logs | head -n 1)" || fail "the lost server did not take the game offline"
echo "server down: sky $(share "$DOWN" "$SKY") %, icon connected $(share "$DOWN" "$ICON:$CONNECTED") %," \
    "failed $(share "$DOWN" "$ICON:$FAILED") %"
[ "$(share "$DOWN" "$SKY")" -ge 80 ] || fail "no night sky behind the login screen without server"
[ "$(share "$DOWN" "$ICON:$FAILED")" -ge 50 ] && [ "$(share "$DOWN" "$ICON:$CONNECTED")" -eq 0 ] ||
    fail "the connection icon does not show the failed connection"
# A server that takes the connection and never answers the handshake: the
# attempt lasts the Connecting state's 6 s, so the picture comes early and
# the run quits before the attempt gives up (Escape skips the end clip).
"$LISTENER" 60 > "$WORK/listener" &
wait_for "$WORK/listener" "port " || fail "the listener did not start"
sed -i -e "0,/<ServerPort>[^<]*<\/ServerPort>/s||<ServerPort>$(sed -n 's/^port //p' "$WORK/listener")</ServerPort>|" \
    "$WORK/game/Data/Config.xml"
{
    await 48 "Start menus: screen LOGIN after"
    await 49 "Init CStateGameCenterConnecting"
    printf '50 KeyDown 0x38\n52 KeyDown 0x19\n54 KeyUp 0x19\n55 KeyUp 0x38\n'
    await 59
    printf '60 KeyDown 0x19\n62 KeyUp 0x19\n'
    printf '100 KeyDown 0x38\n102 KeyDown 0x3E\n104 KeyUp 0x3E\n105 KeyUp 0x38\n'
    for frame in 115 125 135 145; do key $frame 0x01; done
} > "$WORK/events"
rm -f "$USER_FOLDER"/Skarvel*000.log
shot_of connecting
MAKING="$WORK/connecting.png"
grep -q "Init CStateGameCenterConnecting" "$(game_logs | head -n 1)" || fail "no connection was attempted"
grep -q "Init CStateGameCenterOffline" "$(game_logs | head -n 1)" && fail "the attempt gave up before the picture"
echo "server silent: icon connecting $(share "$MAKING" "$ICON:$CONNECTING") %," \
    "connected $(share "$MAKING" "$ICON:$CONNECTED") %, failed $(share "$MAKING" "$ICON:$FAILED") %"
[ "$(share "$MAKING" "$ICON:$CONNECTING")" -ge 50 ] && [ "$(share "$MAKING" "$ICON:$FAILED")" -eq 0 ] &&
    [ "$(share "$MAKING" "$ICON:$CONNECTED")" -eq 0 ] || fail "the connection icon does not show the connection being made"
echo "login screenshots ok"
