#!/usr/bin/env bash
# The program's friends and search screens against the scripted game-center
# server, driven by scripted mouse and keys: the login (as StartMenus.sh),
# the home screen's help answered, the friends tab (home saves the hero
# first: its four answers), its help answered, "Dave7" typed into the add
# box and the Add button (Return goes to the chat), the answer's box
# answered; then the search tab, its help answered, "Dave" typed into the search box and the
# search button, a picture of the players found; Alt+F4 ends the run with 0.
# Usage: SocialScreens.sh <program> <project root> <ScriptedGameCenter> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
TOOL="$4"

with_scripted_game_center "$SERVER" normal

# DIK scan codes: 0x1C Return, 0x0F Tab, 0x38 left Alt, 0x3E F4. The window
# is 1024 x 768: the account box at 793, 304; the top menu's friends tab at
# 252, 30 and search tab at 600, 30; the add box at 604, 653 and its
# button at 809, 653; the search box at 670, 162 and its button at 854, 162.
{
    home_keys alice
    click 850 252 30
    await 950 "Start menus: box TITLE_HELP_FRIEND"
    key 950 0x1C
    await 990
    click 1000 604 653
    type_text 1020 Dave7
    click 1060 809 653
    await 1150 "Start menus: box TITLE_ADD_FRIEND"
    key 1150 0x1C
    await 1190
    click 1200 600 30
    await 1300 "Start menus: box TITLE_HELP_SEARCH"
    key 1300 0x1C
    await 1340
    click 1350 670 162
    type_text 1370 Dave
    click 1400 854 162
    # The players found, their status in its colour.
    await 1500 "Search: "
    shot_keys 1500
    printf '1600 KeyDown 0x38\n1602 KeyDown 0x3E\n1604 KeyUp 0x3E\n1605 KeyUp 0x38\n'
} > "$WORK/events"
export SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events"
SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" > "$WORK/out" 2> "$WORK/err"
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "exit code $STATUS, expected 0"
LOG="$(game_logs | head -n 1)"
screens() { grep -o "Start menus: screen [A-Z]* after [A-Z]*" "$LOG" | sed 's/Start menus: screen //'; }
sent() { grep -c "Game-center request $1 sent" "$LOG"; }
screens | grep -qx "FRIEND after HOME" || fail "the friends screen was not reached: $(screens)"
[ "$(sent RequestUpdateRelationship)" -eq 1 ] || fail "not one relationship request: $(grep 'Game-center request' "$LOG")"
screens | grep -qx "SEARCH after FRIEND" || fail "the search screen was not reached: $(screens)"
[ "$(sent RequestSearchUsers)" -eq 2 ] || fail "not the count and one search: $(grep 'Game-center request' "$LOG")"
# The first player found is online: his status in green, in its column of
# the first row (Tools/GuiData/SocialLayouts.py), no markup shown as text.
take_png_shots 1
[ "$(region_share "$TOOL" "${SHOTS[0]}" "736,268,60,14:70,154,30")" -ge 5 ] ||
    fail "the first player's status is not shown in green"
echo "social screens ok"
