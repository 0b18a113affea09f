#!/usr/bin/env bash
# A start-up that fails says why on standard error and ends with a non-zero
# code: a window that cannot be made, a folder without the game's data.
# Usage: FailedStartUp.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
expect_failure()
{
    local message="$1"
    shift
    within_deadline "$@" > "$WORK/out" 2> "$WORK/err"
    local status=$?
    [ "$status" -ne 0 ] || fail "'$message': exit code 0"
    [ "$status" -ne 124 ] || fail "'$message': the program did not end"
    grep -qF -- "$message" "$WORK/err" || fail "'$message' is not on standard error"
}
cd "$ROOT" || exit 1
expect_failure "Cannot create window" env SDL_VIDEODRIVER=nonsense "$PROGRAM"
expect_failure "Could not create the user folder" env XDG_DOCUMENTS_DIR=/proc/no/such "$PROGRAM"
mkdir -p "$WORK/elsewhere/Data"
cd "$WORK/elsewhere" || exit 1
expect_failure "Invalid working directory !" "$PROGRAM"
echo "<Game><Product></Game>" > Data/Config.xml
expect_failure "Could not load configuration file : ./Data/Config.xml !" "$PROGRAM"
cd "$ROOT" || exit 1
# "embedded_xml" ends the process at once with 1234 (210 once cut to a byte).
within_deadline "$PROGRAM" -embedded_xml > /dev/null 2>&1
STATUS=$?
[ "$STATUS" -eq 210 ] || fail "embedded_xml: exit code $STATUS, expected 210"
echo "failures ok"
