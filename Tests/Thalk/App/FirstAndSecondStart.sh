#!/usr/bin/env bash
# A first start on an empty documents folder makes the user folder with every
# file the player keeps, opens the twenty-one systems in order and runs the
# user scripts' PreInit and PostInit; a second start with nothing changed
# leaves every one of those files' bytes and date as they were.
# Usage: FirstAndSecondStart.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

SYSTEMS=("Working directory" "Data & Big files" "Product" "Languages" "UserData" "Command-line"
    "Window properties" "Random generators" "Process properties" "Scripting" "Database" "Localization"
    "Inputs" "Sound" "Renderer" "Gui" "Game-Center" "Net" "Actors" "Post-init script" "Timing")
KEPT_FILES=("Config.xml" "Scripts/Init.lua" "Scripts/Shutdown.lua" "Replay/ReplayList.xml"
    "Replay/MatchStats.xml" "Inputs/Inputs.xml" "Inputs/UserInputs.xml" "Inputs/UserInputsDefault.xml")

# run_once <output file> <line>: starts the program, waits for its frame loop
# and the line, and ends it with SIGTERM; fails unless it ends with code 0.
# The first start waits for the login screen's first-visit help, which the
# player's file remembers, the second for the login screen without it.
run_once()
{
    "$PROGRAM" > "$1" 2>&1 &
    local pid=$!
    wait_for "$1" "Frame loop running : fixed step of 50 ms" || fail "no frame loop: $(tail -n 5 "$1")"
    wait_for "$1" "$2" || fail "no \"$2\": $(tail -n 5 "$1")"
    stop "$pid" TERM
    local status=$?
    [ "$status" -eq 0 ] || fail "exit code $status, expected 0"
}

# The kept files' names, sizes, contents and modification times.
snapshot()
{
    local name
    for name in "${KEPT_FILES[@]}"; do
        stat -c '%n %s %Y.%y' "$USER_FOLDER/$name"
        md5sum < "$USER_FOLDER/$name"
    done
}

[ ! -e "$USER_FOLDER" ] || fail "the user folder exists before the first start"
run_once "$WORK/first" "Start menus: box TITLE_HELP_LOGIN"
for name in "${KEPT_FILES[@]}"; do
    [ -s "$USER_FOLDER/$name" ] || fail "the first start did not make $name"
done
for function in PreInit PostInit; do
    grep -qx "function $function()" "$USER_FOLDER/Scripts/Init.lua" || fail "Init.lua has no $function"
done
grep -qx "function Release()" "$USER_FOLDER/Scripts/Shutdown.lua" || fail "Shutdown.lua has no Release"

# Each system's block, once and in order, every one closed with " : Ok".
LOG="$(game_logs | head -n 1)"
OPENED="$(sed -n 's/^[ |]*+- Init \(.*\)$/\1/p' "$LOG" | grep -v ' : Ok$')"
CLOSED="$(sed -n 's/^[ |]*+- Init \(.*\) : Ok$/\1/p' "$LOG")"
for system in "${SYSTEMS[@]}"; do
    [ "$(grep -cxF -- "$system" <<< "$OPENED")" -ge 1 ] || fail "no Init block of $system"
done
ORDER="$(grep -xF -f <(printf '%s\n' "${SYSTEMS[@]}") <<< "$CLOSED")"
[ "$ORDER" = "$(printf '%s\n' "${SYSTEMS[@]}")" ] || fail "the systems did not open in order: $ORDER"
grep -q "FAILED !" "$LOG" && fail "a system failed: $(grep "FAILED !" "$LOG")"
for entry in PreInit PostInit; do
    grep -q "Run script : $entry" "$LOG" || fail "the user scripts' $entry did not run"
done
grep -q "User pre-initialization script" "$LOG" || fail "PreInit wrote nothing"
grep -q "User post-initialization script" "$LOG" || fail "PostInit wrote nothing"

# The dates to the nanosecond: a rewrite by the second start would show.
BEFORE="$(snapshot)"
run_once "$WORK/second" "Start menus: screen LOGIN after"
AFTER="$(snapshot)"
[ "$BEFORE" = "$AFTER" ] || fail "the second start changed the player's files: $(diff <(echo "$BEFORE") <(echo "$AFTER"))"
[ -z "$(find "$USER_FOLDER" -name '*.bak' -o -name '*.tmp')" ] || fail "files were kept aside: $(find "$USER_FOLDER" -name '*.bak' -o -name '*.tmp')"
echo "first and second start ok"
