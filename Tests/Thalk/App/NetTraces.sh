#!/usr/bin/env bash
# The level Demo_Tokyo launched directly, headless, for a few seconds at net
# debug level 2 (set by the player's start script with the console command
# "NetDebug"): the net log traces the
# making and the execution of the script's go-to order, the sending and the
# processing of every turn and each executed command's turn and type, but no
# message of level 3; the turn log brackets the execution of every turn; at
# level 3, the dropped turn messages. The
# network manager's console commands are registered by the time the start
# script's second function runs.
# Usage: NetTraces.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1
OUT="$(realpath --relative-to="$ROOT" "$WORK")"
mkdir -p "$USER_FOLDER/Scripts"
cat > "$USER_FOLDER/Scripts/Init.lua" << 'EOF'
function PreInit()
end

function PostInit()
    NetDebug(2)
    print("console commands: " .. type(LaunchSolo) .. " " .. type(HFM) .. " " .. type(SendReadyState))
end
EOF
printf 'player 1 Thief 1\n2 0 goto 29.25 4.25\n60 quit\n' > "$WORK/orders.txt"
within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script "$OUT/orders.txt" -match_turn_log "$OUT/turns.txt" \
    > "$WORK/out" 2> "$WORK/err"
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "exit code $STATUS, expected 0"
grep -qxF "console commands: function function function" "$WORK/out" ||
    fail "LaunchSolo, HFM and SendReadyState are not all registered"
# The net log is a file of the user folder of its own.
LOG="$(ls "$USER_FOLDER"/NetSkarvel*.log 2> /dev/null | head -n 1)"
[ -n "$LOG" ] || fail "no net log was written"
grep -qF "Net debug level : Turns" "$LOG" || fail "the start script did not set the net debug level"
# found <extended regular expression> <what>: a line of the net log.
found() { grep -qE -- "$1" "$LOG" || fail "the net log does not show $2"; }
found 'Net: T\([0-9]{4}\) Cmd\.Make\(0002\)' "the go-to order made"
found 'Net: T\([0-9]{4}\) Cmd\.Recv\(0002\)' "the go-to order executed"
found 'Net: T\([0-9]{4}\) TurnRecv\([0-9]{4}\) CMD\(02\)' "the go-to order's turn"
found 'Net\(T [0-9]{4}\): Send turn [0-9]{4}' "the turns sent"
found 'Net\(T [0-9]{4}\): Processing Turn [0-9]{4}' "the turns processed"
# Each turn is processed as the one after the current turn, one after the other.
sed -nE 's/.*Net\(T ([0-9]{4})\): Processing Turn ([0-9]{4}).*/\1 \2/p' "$LOG" > "$WORK/processed"
[ "$(wc -l < "$WORK/processed")" -ge 10 ] || fail "only $(wc -l < "$WORK/processed") turns were processed"
awk '{ if ($2 + 0 != $1 + 1 || (NR > 1 && $2 + 0 != last + 1)) exit 1; last = $2 + 0 }' "$WORK/processed" ||
    fail "the processed turns do not follow one another: $(head -n 5 "$WORK/processed" | tr '\n' ' ')"
# Each go-to order made is executed once.
[ "$(grep -cE 'Cmd\.Make\(0002\)' "$LOG")" -eq "$(grep -cE 'Cmd\.Recv\(0002\)' "$LOG")" ] ||
    fail "not every go-to order made was executed"
for line in "Using PassTurn" "Using Classic Batch Send" "In SendHostTurnMessage" "not yet received from all" \
    "[erase from m_vecPendingTurnMessagesReceive]" "[m_vecPendingTurnMessagesReceive.clear]"; do
    grep -qF "$line" "$LOG" && fail "level 2 traces the level 3 line \"$line\""
done
TURNS="$WORK/turns.txt"
BEGINS="$(grep -c 'Begin netcommand processing for next turn' "$TURNS")"
ENDS="$(grep -c 'End netcommand processing for next turn' "$TURNS")"
[ "$BEGINS" -ge 10 ] && [ "$BEGINS" -eq "$ENDS" ] || fail "the turn log brackets $BEGINS turns with $ENDS ends"
grep -qxE '\[Turn +[0-9]+\] \*{17} Begin netcommand processing for next turn \*{17}' "$TURNS" ||
    fail "the turn log's bracket is not the whole line"
# The hero's order runs inside its turn's brackets.
awk '/Begin netcommand processing/ { open = 1 } /End netcommand processing/ { open = 0 }
    /ReceiveCommandGotoPos/ { if (!open) exit 1; seen = 1 } END { exit !seen }' "$TURNS" ||
    fail "the go-to order did not run between its turn's brackets"
# At level 3, each processed turn's messages are dropped by name, and the
# pending messages are cleared when the lockstep stops.
sed -i 's/NetDebug(2)/NetDebug(3)/' "$USER_FOLDER/Scripts/Init.lua"
rm -f "$USER_FOLDER"/NetSkarvel*.log
within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script "$OUT/orders.txt" > "$WORK/out" 2> "$WORK/err" ||
    fail "the run at level 3 failed"
LOG="$(ls "$USER_FOLDER"/NetSkarvel*.log 2> /dev/null | head -n 1)"
found 'Net\(T [0-9]{4}\): \[erase from m_vecPendingTurnMessagesReceive\] turn [0-9]{4} from player [0-9]{4}' \
    "the processed turns' messages dropped"
found 'Net\(T [0-9]{4}\): \[m_vecPendingTurnMessagesReceive\.clear\]' "the pending messages cleared"
echo "net traces ok"
