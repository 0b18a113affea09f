#!/usr/bin/env bash
# Two programs play one online game (Alice hosts, Bob joins, as in
# NetworkGame.sh) in the classic lockstep, whose first checksum mismatch is
# declared at once. A few steps in, Bob's debug console runs "Desync()",
# which draws one number from his synchronised random generator: at the
# next checksum both programs find the other's record different. Each
# writes the failure report (its game log and its own SyncFailure_000.log),
# freezes its match under the desynchronisation box (a screenshot: the
# box's title and text) and sends the report to the game center, which
# receives it whole. Each answers the box: its match ends (the host tells
# the game center it was cancelled by a sync failure), its menus come back
# on the statistics, and Alt+F4 ends it with 0. Nothing is lost: each
# replay is listed and written, each game log is kept from its first line
# to "Exit", and every file the user folder held before the match is still
# there.
# Usage: ForcedDesync.sh <program> <project root> <ScriptedGameCenter> <Facilitator> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
source "$(dirname "$0")/NetworkRoom.sh"
network_game "$3" "$4" "$5" online bob
grep -q '<HPMode>1</HPMode>' Data/Config.xml || fail "the game's settings name no host-pulsed mode"
sed -i 's|<HPMode>1</HPMode>|<HPMode>0</HPMode>|' Data/Config.xml
# The script's end lies far beyond the desynchronisation.
printf '2400 end\n' > "$WORK/match.txt"
steps() { { wc -l < "$WORK/$1/checksums"; } 2> /dev/null || echo 0; }
user_folder() { echo "$WORK/$1/Documents/Skarvel"; }
# files <player>: the user folder's files, one a line.
files() { (cd "$(user_folder "$1")" && find . -type f | sort); }
# The desynchronisation box's title and text (the OK box of
# Tools/GuiData/DialogLayouts.py).
BOX_TITLE="440,300,150,18:$TEXT"
BOX_TEXT="330,340,360,14:$TEXT"
box_shown() { [ "$(share "$1" "$BOX_TITLE")" -ge 5 ] && [ "$(share "$1" "$BOX_TEXT")" -ge 5 ]; }
count() { sed -n 's/^request //p' "$WORK/server.out" | grep -cx "$1"; }
# report_line <type> <account>: the server's line of that report.
report_line() { grep "^report $1 account $2 " "$WORK/server.out"; }

BEGIN=$SECONDS
host_game
join_game
until_bob_sees_everybody
ready_and_launch bob
for player in "${PLAYERS[@]}"; do
    files "$player" > "$WORK/$player-files-before"
done
while in_time; do
    [ "$(steps bob)" -ge 20 ] && [ "$(steps alice)" -ge 20 ] && break
    sleep 0.1
done
[ "$(steps bob)" -ge 20 ] || fail "the match did not start: $(steps bob) steps"
echo "the match runs $((SECONDS - BEGIN)) s in"
shoot alice
box_shown "$(last_shot alice)" && fail "Alice's match shows a box before the desynchronisation"

# Bob's console runs the line.
feed bob "$(console_line_events 'Desync()')"
START=$SECONDS
for player in "${PLAYERS[@]}"; do
    until_in_log "$player" "Net: Sync Failure. Turn(" || fail "$player's program did not find the desynchronisation"
done
echo "both found it $((SECONDS - START)) s after the console line, at step $(steps alice) and $(steps bob)"
for account in 7 8; do
    while in_time; do
        report_line RequestReportSyncFailure $account > /dev/null && break
        sleep 0.1
    done
done

# Both matches stand still under the box.
declare -A FROZEN=()
for player in "${PLAYERS[@]}"; do
    FROZEN[$player]="$(steps "$player")"
done
# Forty frames later in each, which a running match fills with steps.
for player in "${PLAYERS[@]}"; do
    shoot "$player" "" 40
    cp "$(last_shot "$player")" "$WORK/$player-desync.png"
    # Bob's console, whose fade stops with the frozen time, hides his box's title.
    [ "$player" = bob ] || box_shown "$WORK/$player-desync.png" || fail "$player's program shows no desynchronisation box"
    [ "$(steps "$player")" -eq "${FROZEN[$player]}" ] || fail "$player's match went on under the box"
done

# What each program reported: its own file and its game log hold the
# report, the game center received the same text, whose two checksum lines
# differ in the random word alone.
declare -A ACCOUNT=([alice]=7 [bob]=8)
for player in "${PLAYERS[@]}"; do
    REPORT="$(user_folder "$player")/SyncFailure_000.log"
    [ -s "$REPORT" ] || fail "$player's program wrote no failure report"
    LINE="$(report_line RequestReportSyncFailure "${ACCOUNT[$player]}")" ||
        fail "the game center received no report from $player: $(requests)"
    echo "$LINE"
    cmp -s "$REPORT" "$WORK/server/$(sed -n 's/.* file //p' <<< "$LINE")" ||
        fail "the game center's copy of $player's report differs from the file"
    head -n 1 "$REPORT" | grep -qx "Net: Sync Failure. Turn([0-9]*)" || fail "$player's report does not begin with its turn"
    grep -qF -- "$(head -n 1 "$REPORT")" "$(player_log "$player")" || fail "$player's game log lacks the report"
done
cmp -s <(head -n 1 "$(user_folder alice)/SyncFailure_000.log") <(head -n 1 "$(user_folder bob)/SyncFailure_000.log") ||
    fail "the two programs reported different turns"
# The records in Alice's report: Bob's random word one draw ahead, every
# other word the same.
crc_line() { grep -m 1 -F " $1 CRC -> Random=" "$(user_folder alice)/SyncFailure_000.log"; }
random_of() { crc_line "$1" | sed 's/.* CRC -> Random=\([0-9]*\) .*/\1/'; }
words_of() { crc_line "$1" | sed 's/.* CRC -> Random=[0-9]* //'; }
[ -n "$(random_of Alice)" ] && [ "$(random_of Bob)" = $(($(random_of Alice) + 1)) ] ||
    fail "Bob's random word is not one draw ahead: $(random_of Alice) $(random_of Bob)"
[ -n "$(words_of Alice)" ] && [ "$(words_of Alice)" = "$(words_of Bob)" ] || fail "the records differ beyond the random word"
[ "$(count RequestReportSyncFailure)" -eq 2 ] || fail "not one report from each program: $(requests)"

# Each answers its box (Return): Bob first, so that his match does not end
# by losing its host; the host tells the game center why the game ended.
for player in bob alice; do
    feed "$player" "$(key 1 0x1C)"
    until_in_log "$player" "screen ENDSTAT" || fail "$player's match did not end on the statistics: $(screens "$player")"
done
while in_time; do
    report_line GameCancelParticipationRequest 7 > /dev/null && break
    sleep 0.1
done
report_line GameCancelParticipationRequest 7 | grep -q " syncfailure 1 " ||
    fail "the host did not cancel the game for its sync failure: $(report_line GameCancelParticipationRequest 7)"
report_line GameCancelParticipationRequest 8 && fail "Bob cancelled the game, which only the host does"
echo "both on the statistics $((SECONDS - BEGIN)) s in"
for player in "${PLAYERS[@]}"; do
    shoot "$player"
    cp "$(last_shot "$player")" "$WORK/$player-stats.png"
done

quit_players "${PLAYERS[@]}"

# Nothing lost: the replay listed and written, the game log whole, every
# earlier file kept.
for player in "${PLAYERS[@]}"; do
    REPLAYS="$(user_folder "$player")/Replay"
    NAME="$(sed -n 's:.*<Replay>\(.*\)</Replay>.*:\1:p' "$REPLAYS/ReplayList.xml" 2> /dev/null | head -n 1)"
    [ -n "$NAME" ] && [ -s "$REPLAYS/$NAME.skv" ] || fail "$player's replay is not kept: $(ls "$REPLAYS")"
    cat "$(user_folder "$player")"/NetSkarvel*.log | grep -qF "Replay $NAME written" || fail "$player's replay was not written"
    # The log runs from its start's banner through the report to "Exit".
    LOG="$(player_log "$player")"
    BANNER="$(grep -n -m 1 '^Skarvel - ' "$LOG" | cut -d: -f1)"
    REPORTED="$(grep -n -m 1 -F 'Net: Sync Failure. Turn(' "$LOG" | cut -d: -f1)"
    [ -n "$BANNER" ] && [ -n "$REPORTED" ] && [ "$BANNER" -lt "$REPORTED" ] || fail "$player's game log lost its start"
    [ "$(grep -v '^[ |]*$' "$LOG" | tail -n 1 | sed 's/^[ |]*//')" = Exit ] || fail "$player's game log does not end with Exit"
    files "$player" > "$WORK/$player-files-after"
    LOST="$(comm -23 "$WORK/$player-files-before" "$WORK/$player-files-after")"
    [ -z "$LOST" ] || fail "$player's user folder lost $LOST"
done
echo "forced desynchronisation reported, nothing lost"
