#!/usr/bin/env bash
# The home screen of the program against the scripted game-center server in
# "homefail" mode (the home roster, heroes 12, 5 and 9 with 9 played last,
# whose statistics and story saves the server refuses), driven by scripted
# mouse and keys on an off-screen GL device:
# - the statistics tab asks once for hero 9's statistics; the failed answer
#   fills the panel's 38 rows with zeros;
# - the options tab leaves home: the story save is refused with its error
#   box, and the options screen opens all the same.
# Usage: HomeRefusals.sh <program> <project root> <ScriptedGameCenter>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"

with_scripted_game_center "$SERVER" homefail

# DIK scan codes: 0x1C Return, 0x0F Tab, 0x38 left Alt, 0x3E F4. The window
# is 1024 x 768: the account box at 793, 304, home's statistics tab at 768,
# 99, the top menu's options tab at 461, 30.
{
    printf '150 KeyDown 0x1C\n152 KeyUp 0x1C\n200 CursorTo 793 304\n202 MouseButton 0 1\n204 MouseButton 0 0\n'
    for c in a l i c e; do printf '240 Char %d\n' "'$c"; done
    printf '280 KeyDown 0x0F\n282 KeyUp 0x0F\n'
    for c in s e c r e t; do printf '300 Char %d\n' "'$c"; done
    # The login, then home's first-visit help answered.
    printf '340 KeyDown 0x1C\n342 KeyUp 0x1C\n700 KeyDown 0x1C\n702 KeyUp 0x1C\n'
    printf '800 CursorTo 768 99\n802 MouseButton 0 1\n804 MouseButton 0 0\n'
    printf '1000 CursorTo 461 30\n1002 MouseButton 0 1\n1004 MouseButton 0 0\n'
    printf '1300 KeyDown 0x38\n1302 KeyDown 0x3E\n1304 KeyUp 0x3E\n1305 KeyUp 0x38\n'
} > "$WORK/events"
export SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events"
SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
LOG="$(game_logs | head -n 1)"
requests() { sed -n 's/^request //p' "$WORK/server.out" | tr '\n' ' '; }
screens() { grep -o "Start menus: screen [A-Z]* after [A-Z]*" "$LOG" | sed 's/Start menus: screen //'; }
screens | grep -qx "HOME after LOGIN" || fail "the home screen was not reached: $(screens)"
[ "$(requests | tr ' ' '\n' | grep -c RequestHeroStatistics)" -eq 1 ] || fail "not one statistics request: $(requests)"
grep -qF "Home statistics of hero 9: failed, 38 rows" "$LOG" ||
    fail "the failed statistics did not fill 38 rows: $(grep -F "Home statistics" "$LOG")"
requests | grep -qw RequestHeroUpdateHistory || fail "leaving home saved no story: $(requests)"
screens | grep -qx "OPTION after HOME" || fail "the options screen did not follow the refused story: $(screens)"
echo "home refusals ok"
