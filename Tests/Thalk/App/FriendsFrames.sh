#!/usr/bin/env bash
# The frames a player sees on the friends screen with 2,000 friends and
# 2,000 ignored users (the scripted server's "crowd:2000" mode): three sort
# clicks and three page turns, each shown in the frame of its click, within
# 100 ms from the click to the end of that frame and no frame of the ten
# after it longer than 100 ms. The best of the three of each counts, so that
# another program's burst on a loaded machine does not fail the run; the
# sanitized build, several times slower, checks the pages and sorts only.
# Then the options screen, and back home, with their frames told.
# Usage: FriendsFrames.sh <program> <project root> <ScriptedGameCenter>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
BOUND_MS=100

with_scripted_game_center "$SERVER" crowd:2000

# DIK scan code 0x1C Return. The window is 1024 x 768: the top menu's
# friends tab at 252, 30, its options tab at 461, 30, its home tab at
# 113, 30; the header's user name sort buttons (down 435, up 445) and
# status up button (893) at y 198; the pager's buttons (back 778, next
# 946) at y 550.
SORTS=(1000 1050 1100)
PAGES=(1150 1200 1250)
{
    home_keys alice
    click 850 252 30
    await 950 "Start menus: box TITLE_HELP_FRIEND"
    key 950 0x1C
    await 990 "Friends: ignored page 1 of 10, 200 row(s)"
    click 1000 445 198
    await 1040
    click 1050 893 198
    await 1090
    click 1100 435 198
    await 1140
    click 1150 946 550
    await 1190
    click 1200 946 550
    await 1240
    click 1250 778 550
    await 1290
    click 1300 461 30
    await 1370 "Start menus: box TITLE_HELP_OPTION"
    key 1370 0x1C
    await 1410
    click 1420 113 30
    await 1500 "Start menus: screen HOME after"
    await 1540
    quit_at 1550
} > "$WORK/events"
export SKARVEL_DIRECTINPUT_TIMES="$WORK/times"
run_menu_events
[ "$(screens | tr '\n' ';')" = "LOGIN after UNDEFINED;HOME after LOGIN;FRIEND after HOME;OPTION after FRIEND;HOME after OPTION;" ] ||
    fail "not the screens asked for: $(screens | tr '\n' ' ')"
pages() { grep -o "Friends: [a-z]* page [0-9]* of [0-9]*, [0-9]* row(s)" "$LOG" | sed 's/Friends: //' | tr '\n' ';'; }
FIRST="friends page 1 of 10, 200 row(s);"
[ "$(pages)" = "${FIRST}ignored page 1 of 10, 200 row(s);$FIRST$FIRST${FIRST}friends page 2 of 10, 200 row(s);friends page 3 of 10, 200 row(s);friends page 2 of 10, 200 row(s);" ] ||
    fail "not the pages asked for: $(pages)"

# times_of <frame>: the milliseconds from the start of the frame that took
# the click's release (its 5th frame) to the end of that frame, and the
# longest of the ten frames from it, "<ms> <ms>".
times_of()
{
    awk -v up=$(($1 + 4)) '
        $1 == "frame" && !(($3) in start) { start[$3] = $2 }
        END {
            longest = 0
            for (f = up; f < up + 10; ++f)
                if ((f in start) && ((f + 1) in start) && start[f + 1] - start[f] > longest)
                    longest = start[f + 1] - start[f]
            if (!(up in start) || !((up + 1) in start)) { print "none"; exit }
            printf "%.0f %.0f\n", start[up + 1] - start[up], longest
        }' "$WORK/times"
}
# best_of <action> <frames...>: the click's times with the shortest longest
# frame; fails on a click whose frames were not written.
best_of()
{
    local action="$1" best="" frame times
    shift
    for frame in "$@"; do
        times="$(times_of "$frame")"
        [ "$times" != none ] || fail "no frame times for the $action at frame $frame"
        echo "$action at frame $frame: $times ms (shown, longest frame)"
        if [ -z "$best" ] || [ "${times#* }" -lt "${best#* }" ]; then best="$times"; fi
    done
    BEST="$best"
}
best_of sort "${SORTS[@]}"
SORT="$BEST"
best_of "page turn" "${PAGES[@]}"
PAGE="$BEST"
# What leaving the screen costs, told: the click to the next screen's line
# and the longest frame in between and the ten after it.
leave_of()
{
    awk -v click=$(($1 + 4)) -v text="$2" '
        $1 == "frame" && !(($3) in start) { start[$3] = $2; last = $3 }
        $1 == "seen" && index($0, text) && seen == "" { seen = $2; at = last }
        END {
            longest = 0
            for (f = click; f < at + 10; ++f)
                if ((f in start) && ((f + 1) in start) && start[f + 1] - start[f] > longest)
                    longest = start[f + 1] - start[f]
            for (f = at + 1; !(f in start) && f < at + 100; ++f) {}
            printf "%.0f ms to the screen, longest frame %.0f ms\n", start[f] - start[click], longest
        }' "$WORK/times"
}
echo "options after the friends: $(leave_of 1300 "Start menus: box TITLE_HELP_OPTION")"
if [ "${SKARVEL_SANITIZED:-0}" != 1 ]; then
    for kind in SORT PAGE; do
        read -r shown longest <<< "${!kind}"
        [ "$shown" -le "$BOUND_MS" ] && [ "$longest" -le "$BOUND_MS" ] ||
            fail "the $kind click was shown after $shown ms, its longest frame $longest ms (bound $BOUND_MS ms)"
    done
fi
echo "friends frames ok"
