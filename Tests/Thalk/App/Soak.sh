#!/usr/bin/env bash
# Four programs play ten short online matches in a row, each program in one
# session that is never restarted: Alice creates the game on the first map
# and hosts it, Bob, Carol and Dan find it on their join screens and join,
# tick their ready boxes, and all play the match script's few seconds in
# lockstep to its end. From the statistics all four go home, and Alice
# creates the next game, which the others join, as players do.
# What is checked: every program plays every match to its script's end, the
# four write the same checksum every step of every match, the server sees
# ten games launched, ended and reported by each, every program ends with
# code 0 on its Alt+F4 and no sanitizer reports on its standard error, and
# the resident memory of each on the statistics of the tenth match is within
# 5% of what it was on the statistics of the second.
# Usage: Soak.sh <program> <project root> <ScriptedGameCenter> <Facilitator> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
source "$(dirname "$0")/NetworkRoom.sh"
MATCHES=10
# Three seconds of play: the soak counts matches, not minutes.
STEPS=60
# A sanitized build keeps freed blocks in its quarantine (256 MB by default)
# before it gives them out again: a small one is full early in the first
# match, so that the memory after the tenth tells growth, not quarantine.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16"
# The server and the facilitator outlive the slowest (sanitized) run.
network_game "$3" "$4" "$5" online bob carol dan
printf '%d end\n' "$STEPS" > "$WORK/match.txt"

# seen <player> <text>: how many lines of the player's log hold the text.
# The log goes on in a next numbered file after so many lines, long before
# the tenth match: the program's standard output, which holds every line,
# serves.
seen()
{
    local count
    count="$(grep -cF -- "$2" "$WORK/$1/out" 2> /dev/null)"
    echo "${count:-0}"
}
# until_seen <player> <text> <count>: waits until the player's log
# holds the text that many times; fails at once when a program ended.
until_seen()
{
    local player
    while in_time; do
        [ "$(seen "$1" "$2")" -ge "$3" ] && return 0
        for player in "${PLAYERS[@]}"; do
            kill -0 "${PID[$player]}" 2> /dev/null ||
                fail "$player's program ended (waiting for $1's \"$2\" $3): $(tail -n 5 "$WORK/$player/err")"
        done
        sleep 0.05
    done
    fail "$1's output did not show \"$2\" $3 times by the deadline (it did $(seen "$1" "$2")): $(screens "$1" | tail -n 4)"
}
sessions() { grep -c "^session table-" "$WORK/facilitator.out"; }
rss() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/${PID[$1]}/status"; }

# play_again <match>: from home, Alice creates the next game on the first
# map (the screens' first-visit help answered in the first match) and hosts
# it; the others open their join screens, one after the other, select its
# row once the search has listed it and enter its room.
play_again()
{
    feed alice "$(click 1 902 22)"
    until_seen alice "screen CREATEGAME after HOME" "$1"
    feed alice "$(await 1; click 1 300 216; click 50 614 630)"
    until_seen alice "screen HOST after CREATEGAME" "$1"
    while in_time; do
        [ "$(sessions)" -ge "$1" ] && break
        sleep 0.05
    done
    [ "$(sessions)" -ge "$1" ] || fail "Alice's session of match $1 did not reach the facilitator"
    local player
    for player in "${JOINING[@]}"; do
        feed "$player" "$(click 1 822 22)"
        until_seen "$player" "screen JOIN after HOME" "$1"
        until_seen "$player" "Join: 1 game(s) listed" "$1"
        feed "$player" "$(await 1; click 1 300 244; click 50 614 630)"
        until_seen "$player" "screen TEAM after JOIN" "$1"
    done
}

declare -A RSS_SERIES=()
START=$SECONDS
for match in $(seq "$MATCHES"); do
    if [ "$match" -eq 1 ]; then
        host_game
        join_game
        # The joined rooms' first-visit help answered.
        ready_and_launch "${JOINING[@]}"
    else
        play_again "$match"
        ready_and_launch
    fi
    for player in "${PLAYERS[@]}"; do
        until_seen "$player" "screen ENDSTAT after" "$match"
    done
    for player in "${PLAYERS[@]}"; do
        steps="$(wc -l < "$WORK/$player/checksums")"
        [ "$steps" -eq $((match * STEPS)) ] || fail "$player wrote $steps checksums by the end of match $match"
    done
    # The statistics' first-visit help answered; the memory read once the
    # screen has settled: sixty frames drawn (the server's gains come in its
    # first ones).
    if [ "$match" -eq 1 ]; then
        for player in "${PLAYERS[@]}"; do
            until_seen "$player" "Start menus: box TITLE_HELP_ENDSTAT" 1
            feed "$player" "$(await 1; key 1 0x1C)"
        done
    fi
    for player in "${PLAYERS[@]}"; do
        frames_pass "$player" 60
    done
    for player in "${PLAYERS[@]}"; do
        RSS_SERIES[$player]="${RSS_SERIES[$player]:-} $(rss "$player")"
    done
    echo "match $match ended on the four statistics, $((SECONDS - START)) s in"
    [ "$match" -eq "$MATCHES" ] && break
    for player in "${PLAYERS[@]}"; do
        feed "$player" "$(click 1 906 573)"
    done
    for player in "${PLAYERS[@]}"; do
        until_seen "$player" "screen HOME after ENDSTAT" "$match"
    done
done

# Every program leaves on its Alt+F4, as after any evening of play.
for player in "${PLAYERS[@]}"; do
    feed "$player" "$(quit_at 1)"
done
for player in "${PLAYERS[@]}"; do
    until_ended "${PID[$player]}" || fail "$player's program did not end after its Alt+F4"
    wait "${PID[$player]}" || fail "$player's program ended with $?: $(tail -n 20 "$WORK/$player/err")"
    ! grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$WORK/$player/err" ||
        fail "$player's program reported: $(grep -m 3 -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$WORK/$player/err")"
done

count() { sed -n 's/^request //p' "$WORK/server.out" | grep -cx "$1"; }
[ "$(count LoginRequest)" -eq 4 ] || fail "not one login each: $(count LoginRequest)"
[ "$(count CreateGameRequest)" -eq "$MATCHES" ] || fail "not one game a match: $(count CreateGameRequest)"
[ "$(count GameParticipationRequest)" -eq $((3 * MATCHES)) ] || fail "not three joins a match"
[ "$(count UpdateGameStatusRequest)" -eq $((2 * MATCHES)) ] || fail "not a launch and an end each match"
[ "$(count RequestGameSetStatistics)" -eq $((4 * MATCHES)) ] || fail "not four statistics each match"

# Each match's steps one after the other to the script's end, the same on
# the four machines.
seq "$STEPS" > "$WORK/steps"
for match in $(seq "$MATCHES"); do
    sed -n "$(((match - 1) * STEPS + 1)),$((match * STEPS))p" "$WORK/alice/checksums" > "$WORK/match-$match"
    cut -d ' ' -f 1 "$WORK/match-$match" | cmp -s - "$WORK/steps" || fail "match $match did not play steps 1 to $STEPS"
done
for player in "${JOINING[@]}"; do
    for match in $(seq "$MATCHES"); do
        sed -n "$(((match - 1) * STEPS + 1)),$((match * STEPS))p" "$WORK/$player/checksums" |
            cmp -s - "$WORK/match-$match" || fail "$player's match $match differs from Alice's"
    done
done

# The resident memory after the tenth match against that after the second:
# the second match still takes 7 to 14 MB more than the first (a second
# game's rows and pools), after which it goes up and down by a few MB from
# one match to the next; against the first, that step and that noise came
# to 5.1% once, without any growth from the second match on.
grown=""
for player in "${PLAYERS[@]}"; do
    read -r -a series <<< "${RSS_SERIES[$player]:-}"
    [ "${#series[@]}" -eq "$MATCHES" ] || fail "$player's memory was not read after every match"
    first="${series[1]}"
    last="${series[MATCHES - 1]}"
    echo "$player: $first kB after match 2, $last kB after match $MATCHES" \
        "($(awk "BEGIN { printf \"%+.1f\", ($last - $first) * 100 / $first }")%), after each: ${series[*]}"
    [ $((last * 100)) -le $((first * 105)) ] || grown="$grown $player"
done
[ -z "$grown" ] || fail "the memory grew by more than 5% in$grown"
echo "soak ok: $MATCHES matches of $STEPS steps with four programs in $((SECONDS - START)) s"
