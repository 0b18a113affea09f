#!/usr/bin/env bash
# The program's friends screen with 100,000 friends and 100,000 ignored
# users, as the scripted game-center server's "crowd" mode sends them at the
# login: the friends tab (home saves the hero first), its help answered; the
# first page of each list is made at once (a picture), the pager's next
# button shows the second page (a picture), the right button on a name of
# that page opens the right-click menu on that user (a picture), and the
# ignored tab shows its own first page (a picture). Alt+F4 ends the run with 0.
# Usage: FriendsCrowd.sh <program> <project root> <ScriptedGameCenter> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
TOOL="$4"

with_scripted_game_center "$SERVER" crowd

# DIK scan code 0x1C Return. The window is 1024 x 768: the top menu's
# friends tab at 252, 30; the ignored tab at 622, 159; the pager's next
# button at 946, 550; the second row's user name at 330, 245; an empty part
# of the screen at 900, 720.
{
    home_keys alice
    click 850 252 30
    await 950 "Start menus: box TITLE_HELP_FRIEND"
    key 950 0x1C
    await 990 "Friends: ignored page 1 of 500, 200 row(s)"
    shot_keys 1000
    click 1030 946 550
    await 1060 "Friends: friends page 2 of 500, 200 row(s)"
    shot_keys 1070
    right_click 1100 330 245
    await 1130
    shot_keys 1130
    click 1160 900 720
    click 1190 622 159
    await 1220
    shot_keys 1220
    quit_at 1300
} > "$WORK/events"
run_menu_events
screens | grep -qx "FRIEND after HOME" || fail "the friends screen was not reached: $(screens)"
pages() { grep -o "Friends: [a-z]* page [0-9]* of [0-9]*, [0-9]* row(s)" "$LOG" | sed 's/Friends: //' | tr '\n' ';'; }
[ "$(pages)" = "friends page 1 of 500, 200 row(s);ignored page 1 of 500, 200 row(s);friends page 2 of 500, 200 row(s);" ] ||
    fail "not the pages asked for: $(pages)"
take_png_shots 4
FIRST="${SHOTS[0]}" SECOND="${SHOTS[1]}" MENU="${SHOTS[2]}" IGNORED="${SHOTS[3]}"
share() { region_share "$TOOL" "$@"; }
# An online user's status in green in its column (Tools/GuiData/SocialLayouts.py):
# the second row of the friends' first and second pages (Carol, Pal000200),
# the fourth of the ignored users' first page (Pest000004), whose second is
# playing.
ROW2="755,240,60,10:70,154,30" ROW4="755,272,60,10:70,154,30"
[ "$(share "$FIRST" "$ROW2")" -ge 5 ] || fail "the friends' first page does not show Carol online"
[ "$(share "$SECOND" "$ROW2")" -ge 5 ] || fail "the friends' second page does not show its second row online"
[ "$(share "$IGNORED" "$ROW4")" -ge 5 ] && [ "$(share "$IGNORED" "$ROW2")" -eq 0 ] ||
    fail "the ignored users' first page is not shown"
# The right-click menu's entries, buttons of its face colour, right of and
# under the name clicked; none before.
FACE="360,275,130,12:95,67,44"
[ "$(share "$MENU" "$FACE")" -ge 30 ] && [ "$(share "$SECOND" "$FACE")" -eq 0 ] ||
    fail "no right-click menu on a row of the second page"
echo "friends crowd ok"
