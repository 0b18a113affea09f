#!/usr/bin/env bash
# The frames a player sees on the friends screen with 2,000 friends and
# 2,000 ignored users (the scripted server's "crowd:2000" mode): three sort
# clicks and three page turns, each shown in the frame of its click, within
# 100 ms from the click to the end of that frame and no frame of the ten
# after it longer than 100 ms; then three times home and back, no frame
# from the click to the new screen and a while after it longer than 100 ms.
# The best of the three of each counts, so that another program's burst on
# a loaded machine does not fail the run; the sanitized build, several times
# slower, checks the screens and pages only. The time from each click to its
# screen, which waits for the game center's answers (the home screen's saves,
# the hero list), and the options screen after the friends are told.
# Usage: FriendsFrames.sh <program> <project root> <ScriptedGameCenter>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
BOUND_MS=100

with_scripted_game_center "$SERVER" crowd:2000

# DIK scan code 0x1C Return. The window is 1024 x 768: the top menu's
# friends tab at 252, 30, its options tab at 461, 30, its home tab at
# 113, 30; the header's user name sort buttons (down 435, up 445) and
# status up button (893) at y 198; the pager's buttons (back 778, next
# 946) at y 550. Each screen's click waits for the stillness 40 frames on,
# all of them kept, then for its screen's line (seen from the first visit
# on: it goes on at once).
SORTS=(1000 1050 1100)
PAGES=(1150 1200 1250)
HOMES=(1300 1384 1468)
OPENS=(1342 1426 1510)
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
    for frame in "${HOMES[@]}"; do
        click "$frame" 113 30
        await $((frame + 40))
        await $((frame + 41)) "Start menus: screen HOME after FRIEND"
        click $((frame + 42)) 252 30
        await $((frame + 82))
        await $((frame + 83)) "Start menus: screen FRIEND after HOME"
    done
    click 1560 461 30
    await 1630 "Start menus: box TITLE_HELP_OPTION"
    key 1630 0x1C
    await 1670
    click 1680 113 30
    await 1760 "Start menus: screen HOME after OPTION"
    await 1800
    quit_at 1810
} > "$WORK/events"
export SKARVEL_DIRECTINPUT_TIMES="$WORK/times"
run_menu_events
VISITS="HOME after FRIEND;FRIEND after HOME;"
[ "$(screens | tr '\n' ';')" = "LOGIN after UNDEFINED;HOME after LOGIN;FRIEND after HOME;$VISITS$VISITS${VISITS}OPTION after FRIEND;HOME after OPTION;" ] ||
    fail "not the screens asked for: $(screens | tr '\n' ' ')"
pages() { grep -o "Friends: [a-z]* page [0-9]* of [0-9]*, [0-9]* row(s)" "$LOG" | sed 's/Friends: //' | tr '\n' ';'; }
FIRST="friends page 1 of 10, 200 row(s);"
BOTH="${FIRST}ignored page 1 of 10, 200 row(s);"
[ "$(pages)" = "$BOTH$FIRST$FIRST${FIRST}friends page 2 of 10, 200 row(s);friends page 3 of 10, 200 row(s);friends page 2 of 10, 200 row(s);$BOTH$BOTH$BOTH" ] ||
    fail "not the pages asked for: $(pages)"

# times_of <frame> [frames]: the milliseconds from the start of the frame
# that took the click's release (its 5th frame) to the end of that frame,
# and the longest of the frames from it (10, or as many as given: a screen's
# click waits a few frames for the game center), "<ms> <ms>".
times_of()
{
    awk -v up=$(($1 + 4)) -v frames="${2:-10}" '
        $1 == "frame" && !(($3) in start) { start[$3] = $2 }
        END {
            longest = 0
            for (f = up; f < up + frames; ++f)
                if ((f in start) && ((f + 1) in start) && start[f + 1] - start[f] > longest)
                    longest = start[f + 1] - start[f]
            if (!(up in start) || !((up + 1) in start)) { print "none"; exit }
            printf "%.0f %.0f\n", start[up + 1] - start[up], longest
        }' "$WORK/times"
}
# A screen's click: its new screen's first frame is among the 30 after it.
screen_times_of() { times_of "$1" 30; }
# best_of <action> <measure> <frames...>: the click's times, as the measure
# (times_of or screen_times_of) writes them, with the shortest longest
# frame; fails on a click whose frames were not written.
best_of()
{
    local action="$1" measure="$2" best="" frame times
    shift 2
    for frame in "$@"; do
        times="$("$measure" "$frame")"
        [ "$times" != none ] || fail "no frame times for the $action at frame $frame"
        echo "$action at frame $frame: $times ms"
        if [ -z "$best" ] || [ "${times#* }" -lt "${best#* }" ]; then best="$times"; fi
    done
    BEST="$best"
}
best_of "sort (shown, longest frame)" times_of "${SORTS[@]}"
SORT="$BEST"
best_of "page turn (shown, longest frame)" times_of "${PAGES[@]}"
PAGE="$BEST"
best_of "home screen (click's frame, longest frame)" screen_times_of "${HOMES[@]}"
HOME_FRAME="${BEST#* }"
best_of "friends screen (click's frame, longest frame)" screen_times_of "${OPENS[@]}"
OPEN_FRAME="${BEST#* }"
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
echo "friends after home, first visit: $(leave_of 850 "Start menus: screen FRIEND after HOME")"
echo "home after the friends, first time: $(leave_of 1300 "Start menus: screen HOME after FRIEND")"
echo "options after the friends: $(leave_of 1560 "Start menus: box TITLE_HELP_OPTION")"
if [ "${SKARVEL_SANITIZED:-0}" != 1 ]; then
    for kind in SORT PAGE; do
        read -r shown longest <<< "${!kind}"
        [ "$shown" -le "$BOUND_MS" ] && [ "$longest" -le "$BOUND_MS" ] ||
            fail "the $kind click was shown after $shown ms, its longest frame $longest ms (bound $BOUND_MS ms)"
    done
    [ "$HOME_FRAME" -le "$BOUND_MS" ] || fail "the home screen's longest frame was $HOME_FRAME ms (bound $BOUND_MS ms)"
    [ "$OPEN_FRAME" -le "$BOUND_MS" ] || fail "the friends screen's longest frame was $OPEN_FRAME ms (bound $BOUND_MS ms)"
fi
echo "friends frames ok"
