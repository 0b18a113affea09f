#!/usr/bin/env bash
# Demo_Tokyo launched directly, headless, from a copy of the game's data whose
# level file or match script floods the match: a link whose actions request
# its own condition's state again, a spawn zone without timer and with a huge
# count, a spawn zone whose timer is "nan", a script placing 2,000 monsters.
# Each run says what its bound cuts, keeps on stepping in bounded memory and
# ends with 0 on SIGTERM. (The FX are read from the compiled-in copy only, so
# no FX file of the data can loop its pieces; the load's cut of such a loop
# is a unit test.)
# Usage: HostileLevel.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
mkdir -p "$WORK/game" && cp -r "$ROOT/Data" "$WORK/game/" || fail "cannot copy the data"
cd "$WORK/game" || exit 1
LEVEL=Data/3d/Level/Demo_Tokyo/Demo_Tokyo.xmd
cp "$LEVEL" "$WORK/level.xmd"
# A memory no bounded match comes near (a sanitized one neither).
MAX_RSS_KB=$((3 * 1024 * 1024))

set_state() { printf '<Action><Name>SetState</Name><Target>%s</Target><ParamList><Param>%s</Param></ParamList></Action>' "$1" "$2"; }
ECHO_LINK="<Link><On><Name>Switch</Name><State>Switch_Off</State></On><ActionList>$(set_state Switch Switch_Off)$(set_state Switch Switch_Off)</ActionList></Link>"

# level <case>: the level file of the case in place of the game's.
level()
{
    cp "$WORK/level.xmd" "$LEVEL"
    case "$1" in
        links) sed -i "s|<MecaLinks>|<MecaLinks>$ECHO_LINK|" "$LEVEL" ;;
        # The first spawn zone every step, 1,000 monsters a request, without end.
        spawns) sed -i -e '0,/<Timer>30<\/Timer>/s||<Timer>0</Timer>|' -e '0,/<MaxSpawn>3<\/MaxSpawn>/s||<MaxSpawn>100000</MaxSpawn>|' \
            -e '0,/<Number>2<\/Number>/s||<Number>1000</Number>|' "$LEVEL" ;;
        # And the gate's hit points below nothing.
        nan) sed -i -e '0,/<Timer>30<\/Timer>/s||<Timer>nan</Timer>|' -e 's|<HP>300</HP>|<HP>-300</HP>|' "$LEVEL" ;;
    esac
    cmp -s "$LEVEL" "$WORK/level.xmd" && [ "$1" != script ] && fail "$1: the level file was not changed"
}

# run_case <case> <line>: the case's match runs until its log holds the line
# and 100 steps more, in bounded memory; SIGTERM ends it with 0, its HUD of
# the monsters' bound torn down within the quit's watchdog.
run_case()
{
    local steps rss status game
    : > "$WORK/checksums.txt"
    # The program's own process takes the signal: timeout hands it on.
    timeout "$(left_seconds)" "$PROGRAM" -level_name Demo_Tokyo -match_script "$WORK/script.txt" -match_seed 3 \
        -match_checksums "$WORK/checksums.txt" > "$WORK/out" 2> "$WORK/err" &
    PID=$!
    steps=""
    while in_time; do
        kill -0 "$PID" 2> /dev/null || fail "$1: the program ended (waiting for \"$2\")"
        # The game is the child of timeout (its starter script execs it).
        game="$(pgrep -P "$PID" | head -n 1)"
        rss="$(sed -n 's/^VmRSS: *\([0-9]*\) kB/\1/p' "/proc/${game:-$PID}/status" 2> /dev/null)"
        [ "${rss:-0}" -le "$MAX_RSS_KB" ] || fail "$1: the program holds ${rss} kB"
        if [ -z "$steps" ] && grep -qF -- "$2" "$WORK/out"; then
            steps="$(wc -l < "$WORK/checksums.txt")"
        fi
        [ -n "$steps" ] && [ "$(wc -l < "$WORK/checksums.txt")" -ge $((steps + 100)) ] && break
        sleep 0.05
    done
    [ -n "$steps" ] || fail "$1: the log does not say \"$2\""
    [ "$(wc -l < "$WORK/checksums.txt")" -ge $((steps + 100)) ] || fail "$1: the match stopped stepping"
    kill -s TERM "$PID"
    ended_within "$PID" 30 || fail "$1: the program did not quit on SIGTERM within 30 s"
    wait "$PID"
    status=$?
    [ "$status" -eq 0 ] || fail "$1: exit code $status after SIGTERM"
}

printf 'player 1 Thief 1\nplayer 2 Executioner 2\n' > "$WORK/script.txt"
level links
run_case links "MecaLinks : the queue is full at 4096 actions"
[ "$(grep -c "MecaLinks : the queue is full" "$WORK/out")" -le 40 ] || fail "links: the cut is told too often"

level spawns
run_case spawns "Match : 512 monsters already, the monster "
[ "$(grep -c "Match : 512 monsters already" "$WORK/out")" -le 40 ] || fail "spawns: the refusals are told too often"

level nan
run_case nan 'Data: Timer "nan" is not a finite number, 30 used'
grep -qF 'MecaBreakableDoor Gate_BreakDoor: HP "-300" is not a finite number of 0 or more, 10.000000 kept' "$WORK/out" ||
    fail "nan: the gate's negative hit points were taken silently"


level script
for i in $(seq 2000); do
    echo "1 monster Gunter_Melee $((20 + i % 10)) $((20 + i % 7)).5"
done >> "$WORK/script.txt"
run_case script "Match : 512 monsters already, the monster Gunter_Melee is not made"
grep -qF "Match script: the monster" "$WORK/out" && fail "script: each refused monster is told"
exit 0
