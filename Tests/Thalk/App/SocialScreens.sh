#!/usr/bin/env bash
# The program's friends and search screens against the scripted game-center
# server, driven by scripted mouse and keys: the login (as StartMenus.sh),
# the home screen's help answered, the friends tab (home saves the hero
# first: its four answers), its help answered, "Dave7" typed into the add
# box and the Add button (Return goes to the chat), the answer's box
# answered; then the search tab, its help answered, "Dave" typed into the search box and the
# search button; Alt+F4 ends the run with 0.
# Usage: SocialScreens.sh <program> <project root> <ScriptedGameCenter>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"

with_scripted_game_center "$SERVER" normal

# DIK scan codes: 0x1C Return, 0x0F Tab, 0x38 left Alt, 0x3E F4. The window
# is 1024 x 768: the account box at 793, 304; the top menu's friends tab at
# 252, 30 and search tab at 600, 30; the add box at 604, 653 and its
# button at 809, 653; the search box at 670, 162 and its button at 854, 162.
{
    alice_login_keys
    key 800 0x1C
    click 850 252 30
    key 950 0x1C
    click 1000 604 653
    type_text 1020 Dave7
    click 1060 809 653
    key 1150 0x1C
    click 1200 600 30
    key 1300 0x1C
    click 1350 670 162
    type_text 1370 Dave
    click 1400 854 162
    printf '1700 KeyDown 0x38\n1702 KeyDown 0x3E\n1704 KeyUp 0x3E\n1705 KeyUp 0x38\n'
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
echo "social screens ok"
