#!/usr/bin/env bash
# The program's friends and search screens against the scripted game-center
# server, driven by scripted mouse and keys: the login (as StartMenus.sh),
# the home screen's help answered, the friends tab (home saves the hero
# first: its four answers), its help answered, "Dave7" typed into the add
# box and the Add button (Return goes to the chat), the answer's box
# answered. The right button on Carol's name in the friends list opens the
# right-click menu (a picture) and its group invitation makes a players
# group of Alice and Carol, where the right button on Carol's row opens the
# menu again (a picture). Then the search tab, its help answered, "Dave"
# typed into the search box and the search button, a picture of the players
# found; the right button on the first hero found and the menu's hero entry
# open the hero's pop-up in front of the search (a picture); a click on the
# search's empty part brings the search in front (a picture), the pop-up's
# tab brings the pop-up back (a picture). Alt+F4 ends the run with 0.
# Usage: SocialScreens.sh <program> <project root> <ScriptedGameCenter> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
TOOL="$4"

with_scripted_game_center "$SERVER" normal

# DIK scan codes: 0x1C Return, 0x0F Tab, 0x38 left Alt, 0x3E F4. The window
# is 1024 x 768: the account box at 793, 304; the top menu's friends tab at
# 252, 30 and search tab at 600, 30; the add box at 604, 653 and its
# button at 809, 653; the search box at 670, 162 and its button at 854, 162.
# Carol's name in the friends list at 330, 245, her row in the players group
# at 100, 473; the first hero found at 480, 268. The right-click menu opens
# 20 pixels right of the pointer in the upper half, its entries a row of 24.5
# pixels each under the name (the group invitation the sixth, 159 pixels
# under the pointer, the hero the seventh, 183 under it), and ends at the
# pointer in the lower half. The pop-up's tab at 455, 90; the search's empty
# part at 800, 720.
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
    # The friends list's menu on Carol, then its group invitation.
    right_click 1200 330 245
    await 1230
    shot_keys 1230
    click 1260 426 404
    # The players group's menu on Carol.
    await 1300 "Players group: 2 player(s) listed"
    right_click 1310 100 473
    await 1340
    shot_keys 1340
    click 1370 900 720
    click 1400 600 30
    await 1500 "Start menus: box TITLE_HELP_SEARCH"
    key 1500 0x1C
    await 1540
    click 1550 670 162
    type_text 1570 Dave
    click 1600 854 162
    # The players found, their status in its colour.
    await 1700 "Search: "
    shot_keys 1700
    # The first hero found: its menu's hero entry opens its pop-up.
    right_click 1730 480 268
    click 1760 576 451
    await 1800 "Start menus: pop-up hero rewards received"
    shot_keys 1800
    click 1830 800 720
    await 1860
    shot_keys 1860
    click 1890 455 90
    await 1920
    shot_keys 1920
    printf '2000 KeyDown 0x38\n2002 KeyDown 0x3E\n2004 KeyUp 0x3E\n2005 KeyUp 0x38\n'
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
[ "$(sent RequestGroupInvitationToJoin)" -eq 1 ] || fail "the menu's group invitation was not sent"
[ "$(sent RequestHeroRewards)" -eq 1 ] || fail "the hero's pop-up did not ask for its rewards"
take_png_shots 6
FRIENDS_MENU="${SHOTS[0]}" GROUP_MENU="${SHOTS[1]}" FOUND="${SHOTS[2]}"
POP_UP="${SHOTS[3]}" SEARCH_AGAIN="${SHOTS[4]}" POP_UP_AGAIN="${SHOTS[5]}"
share() { region_share "$TOOL" "$@"; }
# The right-click menu's entries, buttons of its face colour: right of and
# under Carol's name in the friends list (its sixth, the invitation, at
# 360..490 x 398..410), and over her row in the players group, ending at the
# pointer (its first, at 130..260 x 308..318).
FACE=95,67,44
[ "$(share "$FRIENDS_MENU" "360,398,130,12:$FACE")" -ge 30 ] || fail "no right-click menu on the friends list"
[ "$(share "$GROUP_MENU" "130,308,130,10:$FACE")" -ge 30 ] || fail "no right-click menu on the players group"
# The first player found is online: his status in green, in its column of
# the first row (Tools/GuiData/SocialLayouts.py), no markup shown as text.
GREEN="736,268,60,14:70,154,30"
[ "$(share "$FOUND" "$GREEN")" -ge 5 ] || fail "the first player's status is not shown in green"
# The hero's pop-up over the search: the status hidden, the title of its
# story panel written where the search has nothing (700..800 x 212..226).
STORY="700,212,100,14:232,216,176"
[ "$(share "$POP_UP" "$GREEN")" -eq 0 ] && [ "$(share "$POP_UP" "$STORY")" -ge 2 ] ||
    fail "the hero's pop-up is not in front of the search"
[ "$(share "$SEARCH_AGAIN" "$GREEN")" -ge 5 ] && [ "$(share "$SEARCH_AGAIN" "$STORY")" -eq 0 ] ||
    fail "a click on the search did not bring it in front"
[ "$(share "$POP_UP_AGAIN" "$GREEN")" -eq 0 ] && [ "$(share "$POP_UP_AGAIN" "$STORY")" -ge 2 ] ||
    fail "the pop-up's tab did not bring it back in front"
echo "social screens ok"
