#!/usr/bin/env bash
# The game started from a copy of its data whose intro clip is a named pipe
# and whose end clip a link to /dev/zero, to its start menus; then
# Demo_Tokyo launched directly, headless, from a copy of the game's data whose
# level file or match script floods the match: a link whose actions request
# its own condition's state again and make a spawn zone spawn (their lines
# thinned, the logs in the user folder within their bounds of files and
# bytes), a spawn zone without timer and with a huge count, a spawn zone
# whose timer is "nan" (with shaders that would hang or exhaust the GL
# compiler), a crate zone without timer making 64 crates a step, the game's
# SQL script ending in an endless query (with the player's options nested
# 2,000,000 deep), a script placing 2,000 monsters.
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
# Each case in bounded memory, stepping without a stall, quitting at once on
# SIGTERM: the sanitized build (SKARVEL_SANITIZED=1) takes more of each. A
# quit takes about half a second (each case tells its own); the bound holds
# it on a machine loaded with other tests.
if [ "${SKARVEL_SANITIZED:-0}" = 1 ]; then
    MAX_RSS_KB=$((3 * 1024 * 1024)) MAX_STALL_MS=6000 QUIT_SECONDS=10
else
    MAX_RSS_KB=$((1024 * 1024)) MAX_STALL_MS=2000 QUIT_SECONDS=3
fi
# rss_kb <pid>: the resident memory of the process (/proc writes a tab and
# spaces after the key).
rss_kb() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$1/status" 2> /dev/null; }
now_ms() { date +%s%3N; }

set_state() { printf '<Action><Name>SetState</Name><Target>%s</Target><ParamList><Param>%s</Param></ParamList></Action>' "$1" "$2"; }
# A link asking its own condition's state twice (its queue fills) and setting
# the first monster zone to spawn 14 times: about 800 state changes and
# spawns of the zone a step.
ECHO_LINK="<Link><On><Name>Switch</Name><State>Switch_Off</State></On><ActionList>$(set_state Switch Switch_Off)$(set_state Switch Switch_Off)$(for i in $(seq 14); do set_state MonsterSpawn_1 SpawnZone_Spawn; done)</ActionList></Link>"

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
        # The first crate's zone every step, 64 crates a request, without end.
        crates) perl -0pi -e 's|(<Name>Crate_1</Name>\s*<State>SpawnZone_Active</State>\s*)<ReSpawn>0</ReSpawn>(\s*<InitSpawn>1</InitSpawn>\s*)<MaxSpawn>0</MaxSpawn>(\s*<SpawnList>\s*<Case>\s*<Name>Crate</Name>\s*)<Number>1</Number>|$1<Timer>0</Timer><ReSpawn>1</ReSpawn>$2<MaxSpawn>100000</MaxSpawn>$3<Number>64</Number>|' "$LEVEL" ;;
    esac
    cmp -s "$LEVEL" "$WORK/level.xmd" && [ "$1" != script ] && [ "$1" != sql ] && fail "$1: the level file was not changed"
}

# run_case <case> <line> [<steps>]: the case's match runs until its log holds
# the line and 100 steps more (or the steps given), in bounded memory and
# without a stall between steps; SIGTERM ends it with 0 within the quit's
# bound. Its peak memory and times are told.
run_case()
{
    local steps rss status game count last started changed stall=0 peak=0 more="${3:-100}"
    : > "$WORK/checksums.txt"
    started="$(now_ms)"
    # The program's own process takes the signal: timeout hands it on.
    timeout "$(left_seconds)" "$PROGRAM" -level_name Demo_Tokyo -match_script "$WORK/script.txt" -match_seed 3 \
        -match_checksums "$WORK/checksums.txt" > "$WORK/out" 2> "$WORK/err" &
    PID=$!
    steps="" last=0 changed=""
    while in_time; do
        kill -0 "$PID" 2> /dev/null || fail "$1: the program ended (waiting for \"$2\")"
        # The game is the child of timeout (its starter script execs it).
        game="$(pgrep -P "$PID" | head -n 1)"
        rss="$(rss_kb "${game:-$PID}")"
        [ "${rss:-0}" -gt "$peak" ] && peak="$rss"
        [ "${rss:-0}" -le "$MAX_RSS_KB" ] || fail "$1: the program holds ${rss} kB (bound ${MAX_RSS_KB} kB)"
        count="$(wc -l < "$WORK/checksums.txt")"
        # The stall is measured from the first step on (the load comes before).
        if [ "$count" -gt "$last" ]; then
            [ -n "$changed" ] && [ $(($(now_ms) - changed)) -gt "$stall" ] && stall=$(($(now_ms) - changed))
            last="$count" changed="$(now_ms)"
        fi
        [ -n "$changed" ] && [ $(($(now_ms) - changed)) -gt "$MAX_STALL_MS" ] &&
            fail "$1: no step for $(($(now_ms) - changed)) ms after step $count"
        if [ -z "$steps" ] && grep -qF -- "$2" "$WORK/out"; then
            steps="$count"
        fi
        [ -n "$steps" ] && [ "$count" -ge $((steps + more)) ] && break
        sleep 0.05
    done
    [ -n "$steps" ] || fail "$1: the log does not say \"$2\""
    [ "$(wc -l < "$WORK/checksums.txt")" -ge $((steps + more)) ] || fail "$1: the match stopped stepping"
    kill -s TERM "$PID"
    changed="$(now_ms)"
    ended_within "$PID" "$QUIT_SECONDS" || fail "$1: the program did not quit on SIGTERM within $QUIT_SECONDS s"
    wait "$PID"
    status=$?
    [ "$status" -eq 0 ] || fail "$1: exit code $status after SIGTERM"
    echo "$1: peak ${peak} kB, longest step gap ${stall} ms, quit in $(($(now_ms) - changed)) ms," \
        "run $(($(now_ms) - started)) ms"
}

# start_menus <case> <line...>: the game started as a player starts it, until
# its start menus, in bounded memory; the log holds the lines; SIGTERM ends it
# with 0 within the quit's bound. Its peak memory and times are told.
start_menus()
{
    local case="$1" started entered rss peak=0 status
    shift
    started="$(now_ms)"
    timeout "$(left_seconds)" "$INTRO_PROGRAM" > "$WORK/out" 2> "$WORK/err" &
    PID=$!
    while in_time && ! grep -qF "Enter CStateGuiStart" "$WORK/out"; do
        kill -0 "$PID" 2> /dev/null || fail "$case: the program ended before its start menus"
        rss="$(rss_kb "$(pgrep -P "$PID" | head -n 1)")"
        [ "${rss:-0}" -gt "$peak" ] && peak="$rss"
        [ "${rss:-0}" -le "$MAX_RSS_KB" ] || fail "$case: the program holds ${rss} kB (bound ${MAX_RSS_KB} kB)"
        sleep 0.05
    done
    grep -qF "Enter CStateGuiStart" "$WORK/out" || fail "$case: the start menus never came"
    entered="$(now_ms)"
    log_shows "$WORK/out" "$@"
    kill -s TERM "$PID"
    ended_within "$PID" "$QUIT_SECONDS" || fail "$case: the program did not quit on SIGTERM within $QUIT_SECONDS s"
    wait "$PID"
    status=$?
    [ "$status" -eq 0 ] || fail "$case: exit code $status after SIGTERM"
    echo "$case: peak ${peak} kB, start menus after $((entered - started)) ms, quit in $(($(now_ms) - entered)) ms"
}

# The intro clip a named pipe without writer and the end clip a link to
# /dev/zero: neither is opened, and the start goes on to the menus.
mv Data/Video/Intro.avi "$WORK/Intro.avi" && mkfifo Data/Video/Intro.avi || fail "cannot make the pipe"
mv Data/Video/End.avi "$WORK/End.avi" && ln -s /dev/zero Data/Video/End.avi || fail "cannot make the link"
start_menus clips "Warning : File ./Data/Video/Intro.avi is no regular file: it is not opened"
rm Data/Video/Intro.avi Data/Video/End.avi && mv "$WORK/Intro.avi" "$WORK/End.avi" Data/Video/

printf 'player 1 Thief 1\nplayer 2 Executioner 2\n' > "$WORK/script.txt"
# The echo link runs until the zone has changed state and spawned 131,584
# times each (a line of each kind a time would be 26 files of the game's log,
# above its bound of 16): all of the first 256 lines of a kind are written,
# then one as the count doubles.
level links
run_case links "(spawn 131584: written as the count doubles)" 20
log_shows "$WORK/out" "MecaLinks : the queue is full at 4096 actions" \
    "MecaManager : MonsterSpawn_1 SpawnZone_Active -> SpawnZone_Spawn at step"
[ "$(grep -c "MecaLinks : the queue is full" "$WORK/out")" -le 40 ] || fail "links: the cut is told too often"
# Every mechanism's lines of both kinds on standard output, thinned.
state_lines="$(grep -c "MecaManager : .* -> .* at step " "$WORK/out")"
spawn_lines="$(grep -c "MecaSpawnZone .* : spawns .* at step " "$WORK/out")"
[ "$state_lines" -le 512 ] || fail "links: $state_lines state lines on standard output"
[ "$spawn_lines" -le 512 ] || fail "links: $spawn_lines spawn lines on standard output"
# Each log of the user folder (its files numbered from 000) within its bound
# of files and bytes; the game's own log took the lines.
grep -qF "(spawn 131584: written as the count doubles)" "$USER_FOLDER"/Skarvel*.log ||
    fail "links: the game's log files do not hold the thinned spawn line"
logs="$(cd "$USER_FOLDER" && for file in *.log; do echo "${file%.log}" "$(stat -c %s "$file")"; done |
    sed 's/^\(.*\)[0-9]\{3\} /\1 /' | awk '{ files[$1]++; bytes[$1] += $2 } END { for (name in files) print name, files[name], bytes[name] }')"
while read -r log files bytes; do
    [ "$files" -le 16 ] || fail "links: $files files of the log $log (bound 16)"
    [ "$bytes" -le $((32 * 1024 * 1024)) ] || fail "links: $bytes bytes in the log $log (bound 32 MB)"
done <<< "$logs"
echo "links: $state_lines state lines and $spawn_lines spawn lines on standard output ($(wc -c < "$WORK/out") bytes)," \
    "$(ls "$USER_FOLDER" | grep -c '\.log$') log files of $(cat "$USER_FOLDER"/*.log | wc -c) bytes"

level spawns
run_case spawns "Match : 512 monsters already, the monster "
[ "$(grep -c "Match : 512 monsters already" "$WORK/out")" -le 40 ] || fail "spawns: the refusals are told too often"

# The same run finds shaders the GL compiler or the pixels would spend
# without bound on: 16 functions each calling the one before twice, a loop
# of 100,000,000 rounds, a valid body of 3.9 MB. Each file is refused, as a
# missing one, with a line.
hostile_shader()
{
    local body
    case "$2" in
        calls)
            body="float f0(float x) { return x * 0.5; }"
            for i in $(seq 16); do body="$body float f$i(float x) { return f$((i - 1))(x) + f$((i - 1))(x); }"; done
            body="$body void main() { oColour = vec4(f16(1.0)); }" ;;
        loop) body="void main() { float s = 0.0; for (int i = 0; i < 100000000; ++i) { s += 1.0; } oColour = vec4(s); }" ;;
        huge) body="void main() { oColour = vec4(0.0); } $(head -c 3900000 /dev/zero | tr '\0' ' ')" ;;
    esac
    cp "Data/3d/Shaders/$1" "$WORK/$1"
    printf '\npixelshader HostilePS\n{\nout vec4 oColour;\n%s\n}\n' "$body" >> "Data/3d/Shaders/$1"
}
hostile_shader Mk_Character.fx calls
hostile_shader GroundMaterial.fx loop
hostile_shader FxMaterial.fx huge
level nan
run_case nan 'Data: Timer "nan" is not a finite number, 30 used'
grep -qF 'MecaBreakableDoor Gate_BreakDoor: HP "-300" is not a finite number of 0 or more, 10.000000 kept' "$WORK/out" ||
    fail "nan: the gate's negative hit points were taken silently"
log_shows "$WORK/err" "shader 'HostilePS': its code with every call inlined is above the bound" \
    "shader 'HostilePS': a loop of 100000000 rounds, above the bound of 1024" "shader 'HostilePS': its body of "
cp "$WORK/Mk_Character.fx" "$WORK/GroundMaterial.fx" "$WORK/FxMaterial.fx" Data/3d/Shaders/

level crates
run_case crates "Match : 512 throwables already, the object Crate is not made"
[ "$(grep -c "Match : 512 throwables already" "$WORK/out")" -le 40 ] || fail "crates: the refusals are told too often"


# The game's SQL script with an endless recursive query at its end.
level sql
cp Data/DB/Main.sql "$WORK/Main.sql"
echo "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c;" >> Data/DB/Main.sql
# The same run finds the player's options nested 2,000,000 deep (14 MB).
mkdir -p "$USER_FOLDER"
perl -e 'print "<Config.xml>", "<a>" x 2000000, "</a>" x 2000000, "</Config.xml>\n"' > "$USER_FOLDER/Config.xml"
deep_bytes="$(stat -c %s "$USER_FOLDER/Config.xml")"
run_case sql "SQL : the statement ran past 20000 thousand steps and is stopped (WITH RECURSIVE c(x)"
cp "$WORK/Main.sql" Data/DB/Main.sql
log_shows "$WORK/out" "Malformed Data document: elements nested deeper than 256"
# The player's file is kept beside, and the one written back is the defaults'.
cmp -s <(perl -e 'print "<Config.xml>", "<a>" x 2000000, "</a>" x 2000000, "</Config.xml>\n"') "$USER_FOLDER/Config.xml.bak" ||
    fail "config: the player's deep file is not kept beside"
[ "$(stat -c %s "$USER_FOLDER/Config.xml")" -lt 65536 ] ||
    fail "config: Config.xml written back at $(stat -c %s "$USER_FOLDER/Config.xml") bytes (read $deep_bytes)"

level script
for i in $(seq 2000); do
    echo "1 monster Gunter_Melee $((20 + i % 10)) $((20 + i % 7)).5"
done >> "$WORK/script.txt"
run_case script "Match : 512 monsters already, the monster Gunter_Melee is not made"
grep -qF "Match script: the monster" "$WORK/out" && fail "script: each refused monster is told"
exit 0
