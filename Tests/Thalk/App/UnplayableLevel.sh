#!/usr/bin/env bash
# A level given at start that cannot be played (no such level, a name that
# is not a plain name) goes through the match unload, then ends the run with a
# non-zero code and says so in the log and on standard error.
# Usage: UnplayableLevel.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1
for level in No_Such_Level ../Demo_Tokyo; do
    within_deadline "$PROGRAM" -level_name "$level" > "$WORK/out" 2> "$WORK/err"
    status=$?
    [ "$status" -ne 124 ] || fail "$level: the program did not end"
    [ "$status" -ne 0 ] || fail "$level: exit code 0"
    grep -qF -- "The level $level cannot be played: the run ends" "$WORK/out" ||
        fail "$level: the log does not say the level cannot be played"
    grep -qF -- "the level \"$level\" cannot be played" "$WORK/err" ||
        fail "$level: standard error does not say the level cannot be played"
    grep -qF -- "+- CStateGameMatchUnloadEnd" "$WORK/out" || fail "$level: the unload did not run"
    grep -qF -- "Enter CStateGameMenus" "$WORK/out" && fail "$level: the menus came after a failed direct launch"
done
exit 0
