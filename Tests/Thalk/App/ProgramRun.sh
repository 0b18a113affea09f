# Helpers of the program's tests, sourced by them: each test works in its own
# temporary documents folder and starts the program from the project's root.
# Usage of the sourcing script: <script> <program> <project root> ...
set -u
set -m # job control: a background program keeps the default SIGINT action
PROGRAM="$1"
ROOT="$2"
WORK="$(mktemp -d)"
# KEEP_WORK=<folder> keeps a copy of the work folder there, to look at.
trap 'kill -KILL $(jobs -p) 2> /dev/null; [ -n "${KEEP_WORK:-}" ] && cp -r "$WORK" "$KEEP_WORK"; rm -rf "$WORK"' EXIT
export XDG_DOCUMENTS_DIR="$WORK/Documents"
# The tests start the program without its intro clip, whose seconds would
# move every scripted frame; INTRO_PROGRAM starts it as a player does.
INTRO_PROGRAM="$PROGRAM"
PROGRAM="$WORK/Skarvel"
printf '#!/bin/sh\nexec "%s" -skip_videos "$@"\n' "$INTRO_PROGRAM" > "$PROGRAM" && chmod +x "$PROGRAM"
USER_FOLDER="$XDG_DOCUMENTS_DIR/Skarvel"
# Every wait of a test runs to one deadline, its whole time-out less a margin
# to tell what it waited for (SKARVEL_TEST_SECONDS, set where the test is
# registered): a slow machine stretches the waits, and never outruns them.
TEST_SECONDS="${SKARVEL_TEST_SECONDS:-280}"
# in_time: true until the deadline; left_seconds: the seconds left to it.
in_time() { [ "$SECONDS" -lt "$TEST_SECONDS" ]; }
left_seconds() { echo $((TEST_SECONDS - SECONDS > 1 ? TEST_SECONDS - SECONDS : 1)); }
# within_deadline <command...>: the command, ended at the deadline (started in
# the background, $! is a shell of the test's, not the command's process).
within_deadline() { timeout "$(left_seconds)" "$@"; }

fail()
{
    echo "$*"
    # What the program said last, so a failure far away can be read.
    for stream in out err; do
        if [ -s "$WORK/$stream" ]; then
            echo "--- last lines of the program's standard $stream:"
            tail -n 20 "$WORK/$stream"
        fi
    done
    # Again last, where a summary that keeps only the end of the output sees it.
    echo "FAILED: $*"
    exit 1
}

# log_shows <file> <text>...: fails unless the file holds every text.
log_shows()
{
    local file="$1" text
    shift
    for text in "$@"; do
        grep -qF -- "$text" "$file" || fail "the log does not show \"$text\""
    done
}

# start_display <width> <height>: an X server of its own whose one screen has
# that size, for the programs started after it (the off-screen driver offers
# 1024 x 768 only). The server ends with the test.
start_display()
{
    Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp 3> "$WORK/display" > "$WORK/xvfb.err" 2>&1 &
    # The server writes its display number once it takes clients.
    wait_for "$WORK/display" "" || fail "no X server: $(cat "$WORK/xvfb.err")"
    export DISPLAY=":$(head -n 1 "$WORK/display")" SDL_VIDEODRIVER=x11
    # A sanitized program's leak check leaves out what the bus library keeps.
    export LSAN_OPTIONS="suppressions=$ROOT/Tests/Support/X11LeakSuppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

# wait_for <file> <text>: until the file holds the text.
wait_for()
{
    while in_time; do
        grep -qF -- "$2" "$1" 2> /dev/null && return 0
        sleep 0.05
    done
    return 1
}

# eventually <check...>: runs the check, a command that fails (or calls
# fail) while what it looks for is not there yet, until it passes; at the
# deadline, the last attempt's words are the failure.
eventually()
{
    while ! ("$@") > "$WORK/eventually.out" 2>&1; do
        in_time && sleep 0.2 && continue
        fail "$(sed -n 's/^FAILED: //p' "$WORK/eventually.out" | tail -n 1): still so at the test's deadline"
    done
}

# ended_within <pid> <seconds>: true once the process has ended, false when
# it still runs after the seconds: for the quits whose time the game
# promises; until_ended <pid> waits for any other end.
ended_within()
{
    for _ in $(seq $(($2 * 20))); do
        kill -0 "$1" 2> /dev/null || return 0
        sleep 0.05
    done
    ! kill -0 "$1" 2> /dev/null
}
until_ended()
{
    while kill -0 "$1" 2> /dev/null; do
        in_time || return 1
        sleep 0.05
    done
}
# stop <pid> <signal> [seconds]: sends the signal and answers the exit code
# (fails after the seconds given, 10 by default).
stop()
{
    kill -s "$2" "$1"
    ended_within "$1" "${3:-10}" || fail "the program did not quit on SIG$2 within ${3:-10} s"
    wait "$1"
}

# The game logs of the user folder: "Skarvel<instance>000.log". The
# instance index counts every copy running on the machine, also those of
# other tests.
game_logs()
{
    ls "$USER_FOLDER"/Skarvel*000.log 2> /dev/null
}

# The last line of the one game log, without its indentation.
last_log_line()
{
    grep -v '^[ |]*$' "$(game_logs | head -n 1)" | tail -n 1 | sed 's/^[ |]*//'
}

# console_line_events <line>: the scripted input events that open the debug
# console with Alt+F1 ("ToggleConsole" of the "Gui" context), type the line
# into its edit box and run it with Return by frame 122.
console_line_events()
{
    # DIK scan codes: 0x38 left Alt, 0x3B F1, 0x1C Return.
    printf '10 KeyDown 0x38\n12 KeyDown 0x3B\n14 KeyUp 0x3B\n15 KeyUp 0x38\n'
    local i
    for ((i = 0; i < ${#1}; i++)); do
        printf '40 Char %d\n' "'${1:i:1}"
    done
    # The window hands on a few typed characters a frame: Return comes well after.
    printf '120 KeyDown 0x1C\n122 KeyUp 0x1C\n'
}

# run_script_twice <level> <script> <seed> [options]: the level launched
# directly twice at once with the match script, seed and further options,
# each in its own user folder, writing
# $WORK/<first|second>/{out,checksums.txt,turns.txt,crc.txt}; fails when a
# run fails or outlasts the deadline.
run_script_twice()
{
    local out name pids=()
    out="$(realpath --relative-to="$ROOT" "$WORK")"
    for name in first second; do
        mkdir -p "$WORK/$name"
        XDG_DOCUMENTS_DIR="$WORK/$name/Documents" within_deadline "$PROGRAM" -level_name "$1" -match_script "$2" \
            -match_checksums "$out/$name/checksums.txt" -match_turn_log "$out/$name/turns.txt" -match_seed "$3" \
            -match_crc_lines "$out/$name/crc.txt" "${@:4}" \
            > "$WORK/$name/out" 2> /dev/null &
        pids+=($!)
    done
    wait "${pids[0]}" || fail "the first run failed"
    wait "${pids[1]}" || fail "the second run failed"
}

# check_same_runs <steps>: the first run wrote one checksum a step, both runs
# wrote the same checksums and turn logs, and the first ended normally.
check_same_runs()
{
    [ "$(wc -l < "$WORK/first/checksums.txt")" -eq "$1" ] || fail "not one checksum a step"
    cmp -s "$WORK/first/checksums.txt" "$WORK/second/checksums.txt" || fail "the checksum files differ"
    cmp -s "$WORK/first/turns.txt" "$WORK/second/turns.txt" || fail "the turn logs differ"
    [ "$(grep -v '^[ |]*$' "$WORK/first/out" | tail -n 1 | sed 's/^[ |]*//')" = "Exit" ] ||
        fail "the run did not end normally"
}

# mark_runs_test: the player's pre-initialisation scripts of both runs of
# run_script_twice set "Test", which runs the match at the test time scale.
mark_runs_test()
{
    local name
    for name in first second; do
        mkdir -p "$WORK/$name/Documents/Skarvel/Scripts"
        printf 'function PreInit()\n    Set("Test", "1")\nend\n\nfunction PostInit()\nend\n' \
            > "$WORK/$name/Documents/Skarvel/Scripts/Init.lua"
    done
}

# first_turn <text>: the turn of the first run's first turn-log line holding the text.
first_turn()
{
    grep -m1 -F -- "$1" "$WORK/first/turns.txt" | sed -n 's/^\[Turn *\([0-9]*\)\].*/\1/p'
}

# check_event_start <event>: the first run's random event of that name was
# announced at 30 s of free time, counted down every 10 s and started 30 s
# later (a turn is 200 ms); sets $announced and $started to their turns.
check_event_start()
{
    announced=$(first_turn "RandomEventsManager::Step announces $1 at 30.")
    started=$(first_turn "RandomEventsManager::Step starts $1 for ")
    [ -n "$announced" ] || fail "the $1 game was not announced at 30 s of free time"
    [ -n "$started" ] || fail "the $1 game did not start"
    local previous=$announced at left
    for left in 30 20 10; do
        at=$(first_turn "RandomEventsManager::Step $1 in $left s")
        [ -n "$at" ] && [ "$at" -ge "$previous" ] && [ "$at" -le "$started" ] || fail "no countdown line at $left s"
        previous=$at
    done
    [ $((started - announced)) -ge 149 ] && [ $((started - announced)) -le 152 ] ||
        fail "the game started $((started - announced)) turns after its announcement, not 30 s"
}

# with_scripted_game_center <ScriptedGameCenter> <mode>: starts the scripted
# server up to the test's deadline, copies the game's data whose
# "GameCenter" settings name it into "$WORK/game" and goes there.
with_scripted_game_center()
{
    "$1" "$WORK/server" "$(left_seconds)" "$2" > "$WORK/server.out" 2> "$WORK/server.err" &
    wait_for "$WORK/server.out" "ca " || fail "the scripted server did not start: $(cat "$WORK/server.err")"
    local port ca
    port="$(sed -n 's/^port //p' "$WORK/server.out")"
    ca="$(sed -n 's/^ca //p' "$WORK/server.out")"
    mkdir -p "$WORK/game"
    cp -r "$ROOT/Data" "$WORK/game/" || fail "cannot copy the data"
    sed -i -e "0,/<ServerName>[^<]*<\/ServerName>/s||<ServerName>127.0.0.1</ServerName>|" \
        -e "0,/<ServerPort>[^<]*<\/ServerPort>/s||<ServerPort>$port</ServerPort>|" \
        -e "s|<TrustStore></TrustStore>|<TrustStore>$ca</TrustStore>|" "$WORK/game/Data/Config.xml"
    cd "$WORK/game" || exit 1
}

# with_facilitator <Facilitator>: the NAT facilitator on 127.0.0.1 up to the
# test's deadline, named in the game's data of the current folder.
with_facilitator()
{
    "$1" "$(left_seconds)" > "$WORK/facilitator.out" 2> "$WORK/facilitator.err" &
    wait_for "$WORK/facilitator.out" "port " || fail "the facilitator did not start: $(cat "$WORK/facilitator.err")"
    sed -i "0,/<Port>12227<\/Port>/s||<Port>$(sed -n 's/^port //p' "$WORK/facilitator.out")</Port>|" Data/Config.xml
}

# Scripted input events at a frame: type_text <frame> <text>, key <frame>
# <DIK code> (pressed and released), click <frame> <x> <y> (left button).
type_text() { local i; for ((i = 0; i < ${#2}; i++)); do printf '%d Char %d\n' "$1" "'${2:i:1}"; done; }
key() { printf '%d KeyDown %s\n%d KeyUp %s\n' "$1" "$2" $(($1 + 2)) "$2"; }
click() { printf '%d CursorTo %d %d\n%d MouseButton 0 1\n%d MouseButton 0 0\n' "$1" "$2" "$3" $(($1 + 2)) $(($1 + 4)); }
# right_click <frame> <x> <y>: the same with the right button.
right_click() { printf '%d CursorTo %d %d\n%d MouseButton 1 1\n%d MouseButton 1 0\n' "$1" "$2" "$3" $(($1 + 2)) $(($1 + 4)); }
# double_click <frame> <x> <y>: two presses of the left button within a few frames.
double_click()
{
    printf '%d CursorTo %d %d\n%d MouseButton 0 1\n%d MouseButton 0 0\n' "$1" "$2" "$3" $(($1 + 2)) $(($1 + 3))
    printf '%d MouseButton 0 1\n%d MouseButton 0 0\n' $(($1 + 4)) $(($1 + 5))
}

# drag <frame> <x> <y> <to x> <to y>: the left button pressed on the first
# point, the pointer moved past the drag's threshold and over to the second
# point, where the button is released.
drag()
{
    printf '%d CursorTo %d %d\n%d MouseButton 0 1\n' "$1" "$2" "$3" $(($1 + 2))
    printf '%d CursorTo %d %d\n%d CursorTo %d %d\n' $(($1 + 6)) $(($2 + 37)) $(($3 + 2)) $(($1 + 10)) $(($4 + 26)) $(($5 + 1))
    printf '%d CursorTo %d %d\n%d CursorTo %d %d\n' $(($1 + 14)) "$4" "$5" $(($1 + 18)) $(($4 + 1)) "$5"
    printf '%d MouseButton 0 0\n' $(($1 + 22))
}

# await <frame> [text]: the script holds before that frame (and with it every
# later event) until the program has logged the text and no fade runs; the
# frames after it count on from where it held.
await() { printf '%d Await %s\n' "$1" "${2:-}"; }

# login_keys <account> [help shown: yes|no, yes]: once the login screen is
# shown, its first box answered, the account and its password "secret"
# typed into their boxes and sent.
login_keys()
{
    if [ "${2:-yes}" = no ]; then
        await 150 "Start menus: screen LOGIN after"
    else
        await 150 "Start menus: box TITLE_HELP_LOGIN"
        key 150 0x1C
    fi
    await 190
    click 200 793 304
    type_text 240 "$1"
    key 280 0x0F
    type_text 300 secret
    key 340 0x1C
}
alice_login_keys() { login_keys alice; }
# At 1024 x 768, once logged in and home's first-visit help answered:
# create_game_keys <account> [rounds]: the top menu's create-game button
# (942, 61), its help, the first map row (250, 241), the round count when
# given (the rounds list opened at 972 x 558, its rows 31 apart from 1 at
# 900 x 588) and Create (512, 691);
# join_screen_keys <account>: the join button (829, 61) and its help;
# join_game_keys <account>: the same, once the server's one game is listed
# the first game row (300, 272) and Launch (512, 691).
home_keys()
{
    login_keys "$1"
    await 800 "Start menus: box TITLE_HELP_HOME"
    key 800 0x1C
    await 840
}
create_game_keys()
{
    home_keys "$1"
    click 850 902 22
    await 950 "Start menus: box TITLE_HELP_CREATEGAME"
    key 950 0x1C
    await 990
    click 1000 300 216
    if [ -n "${2:-}" ]; then
        click 1020 972 558
        click 1040 900 $((557 + 31 * $2))
    fi
    click 1050 614 630
}
join_screen_keys()
{
    home_keys "$1"
    click 850 822 22
    await 950 "Start menus: box TITLE_HELP_JOIN"
    key 950 0x1C
    await 990
}
join_game_keys()
{
    join_screen_keys "$1"
    await 1150 "Join: 1 game(s) listed"
    click 1150 300 244
    click 1200 614 630
}
# quit_at <frame>: Alt+F4.
quit_at() { printf '%d KeyDown 0x38\n%d KeyDown 0x3E\n%d KeyUp 0x3E\n%d KeyUp 0x38\n' "$1" $(($1 + 2)) $(($1 + 4)) $(($1 + 5)); }

# Several players' programs, each with a user folder of its own under
# $WORK/<name>: player_log <name> is its game log; until_in_log <name> <text>
# waits for the text in it.
player_log() { ls "$WORK/$1/Documents/Skarvel"/Skarvel*000.log 2> /dev/null | head -n 1; }
until_in_log()
{
    while in_time; do
        [ -n "$(player_log "$1")" ] && grep -qF -- "$2" "$(player_log "$1")" && return 0
        sleep 0.05
    done
    return 1
}

# A running player's input feed ($WORK/<name>.feed, which its program reads
# as SKARVEL_DIRECTINPUT_FEED): feed <name> <events> gives it events whose
# frames count from the frame that reads them (or from the last frame of the
# events fed before, when that is still to come: feeds never overlap), and
# returns once the program has read them (its "<feed>.read" count);
# shots <name> lists its PNG
# screenshots, shoot <name> [events] [frame, 2] takes one (Alt+P, P) at that
# frame, after the events, once no fade runs, and waits for it, last_shot
# <name> is the newest.
feed() { feed_file "$WORK/$1.feed" "$2"; }
# feed_file <feed> <events>: the same on a feed file of any name.
feed_file()
{
    local file="$1" lines taken last="" since=$SECONDS
    printf '%s\n' "$2" >> "$file"
    lines="$(wc -l < "$file")"
    # A program that has read none of its feed for 30 s has ended or
    # reads no more: it is left, and the caller's own checks tell what did
    # not happen. One that reads goes on being waited for.
    while in_time; do
        taken="$(cat "$file.read" 2> /dev/null)"
        [ "${taken:-0}" -ge "$lines" ] && return 0
        [ "$taken" != "$last" ] && last="$taken" && since=$SECONDS
        [ $((SECONDS - since)) -ge 30 ] && return 0
        sleep 0.05
    done
}
# start_fed_player <name>: the program in a user folder of the player's own,
# driven by $WORK/<name>.events and by its feed; answer_home_help <names...>:
# each player's home first-visit help, answered with Return once its box
# is shown and no fade runs, which gives the chat's input line the keys.
start_fed_player()
{
    mkdir -p "$WORK/$1"
    : > "$WORK/$1.feed"
    XDG_DOCUMENTS_DIR="$WORK/$1/Documents" SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/$1.events" \
        SKARVEL_DIRECTINPUT_FEED="$WORK/$1.feed" SDL_VIDEODRIVER=offscreen "$PROGRAM" > "$WORK/$1/out" 2> "$WORK/$1/err" &
}
answer_home_help()
{
    local player
    for player in "$@"; do
        until_in_log "$player" "screen HOME after LOGIN" || fail "$player did not reach home"
        until_in_log "$player" "Start menus: box TITLE_HELP_HOME" || fail "$player's home showed no help"
    done
    for player in "$@"; do
        feed "$player" "$(await 1)
$(key 1 0x1C)
$(await 10)"
    done
}
shots() { ls "$WORK/$1/Documents/Skarvel"/*.png 2> /dev/null; }
shoot()
{
    local before
    before="$(shots "$1" | wc -l)"
    feed "$1" "${2:-}${2:+$'\n'}$(await "${3:-2}")
$(shot_keys "${3:-2}")"
    while in_time; do
        [ "$(shots "$1" | wc -l)" -gt "$before" ] && return 0
        sleep 0.05
    done
    fail "$1's program wrote no screenshot"
}
last_shot() { shots "$1" | tail -n 1; }
# frames_pass <name> <frames>: returns once the player's program has drawn
# that many frames more (its screenshot of the last one, left out): what
# must not happen has had those frames, however long a loaded machine takes.
frames_pass() { shoot "$1" "" "$2" && rm -f "$(last_shot "$1")"; }
# shoot_until <name> <check...>: the player's program shot until the check
# passes on its newest picture (SHOT, given as the check's last word), for
# what comes in on the program's own time (a server's answer); false at the
# deadline.
shoot_until()
{
    local name="$1"
    shift
    while in_time; do
        SHOT="$(last_shot "$name")"
        [ -n "$SHOT" ] && "$@" "$SHOT" && return 0
        sleep 0.5
        shoot "$name"
    done
    return 1
}
# fed_program <name>: the program in the background on an off-screen GL
# device, driven by $WORK/events and by the feed of that name; PID is its
# process, $WORK/out its standard output (which holds its log, also while the
# log file cannot grow). until_out <text> [count, 1]: waits until the output
# holds the text that many times; fails once the program ended.
fed_program()
{
    : > "$WORK/$1.feed"
    # Emptied here, before the program starts: its own redirection empties
    # them only once it runs, and a wait for a line must not find a former
    # run's in the meantime.
    : > "$WORK/out"
    : > "$WORK/err"
    SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events" SKARVEL_DIRECTINPUT_FEED="$WORK/$1.feed" \
        SDL_VIDEODRIVER=offscreen "$PROGRAM" > "$WORK/out" 2> "$WORK/err" &
    PID=$!
}
until_out()
{
    while in_time; do
        [ "$(grep -cF -- "$1" "$WORK/out")" -ge "${2:-1}" ] && return 0
        kill -0 "$PID" 2> /dev/null || fail "the program ended: waiting for \"$1\""
        sleep 0.05
    done
    return 1
}

# run_menu_events: the program on an off-screen GL device, driven
# by the sorted events of $WORK/events, must exit with 0; then LOG is its game
# log, screens lists the start menus' screens as "<screen> after <screen>",
# boxes the boxes shown but the screens' first-visit help, requests the
# scripted server's requests.
run_menu_events()
{
    export SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events"
    SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" > "$WORK/out" 2> "$WORK/err"
    local status=$?
    [ "$status" -eq 0 ] || fail "exit code $status, expected 0"
    LOG="$(game_logs | head -n 1)"
}
screens() { grep -o "Start menus: screen [A-Z]* after [A-Z]*" "$LOG" | sed 's/Start menus: screen //'; }
boxes() { sed -n 's/.*Start menus: box //p' "$LOG" | grep -v '^TITLE_HELP_' | tr '\n' ' '; }
requests() { sed -n 's/^request //p' "$WORK/server.out" | tr '\n' ' '; }

# PNG screenshots: shot_keys <frame> (Alt+P, then P within the combo's
# time: one JPEG and one PNG); take_png_shots <count>: the user folder's
# PNG files into SHOTS (a failure unless there are that many), copied to
# $SKARVEL_SCREENSHOT_DIR when set; share <GuiRegionPixels> <picture>
# <x,y,w,h:r,g,b>: the per cent of the region's pixels near the colour.
shot_keys()
{
    printf '%d KeyDown 0x38\n%d KeyDown 0x19\n%d KeyUp 0x19\n%d KeyUp 0x38\n' $1 $(($1 + 2)) $(($1 + 4)) $(($1 + 5))
    printf '%d KeyDown 0x19\n%d KeyUp 0x19\n' $(($1 + 10)) $(($1 + 12))
}
take_png_shots()
{
    mapfile -t SHOTS < <(ls "$USER_FOLDER"/*.png 2> /dev/null)
    [ "${#SHOTS[@]}" -eq "$1" ] || fail "${#SHOTS[@]} screenshots, expected $1"
    cp "${SHOTS[@]}" "${SKARVEL_SCREENSHOT_DIR:-$WORK}/" 2> /dev/null
}
region_share() { "$1" "$2" "R=$3:1" | sed -n 's/^R: \([0-9]*\)%.*/\1/p'; }
# region_mean <GuiRegionPixels> <picture> <x> <y> <half size>: the mean colour
# of the square of pixels around the point, "<r>,<g>,<b>".
region_mean()
{
    local box
    box=$(awk -v x="$3" -v y="$4" -v s="$5" 'BEGIN { printf "%d,%d,%d,%d", x - s, y - s, 2 * s, 2 * s }')
    "$1" "$2" "mean=$box" | sed -n 's/^mean: mean //p'
}
