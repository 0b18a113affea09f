# Helpers of the program's tests, sourced by them: each test works in its own
# temporary documents folder and starts the program from the project's root.
# Usage of the sourcing script: <script> <program> <project root> ...
set -u
set -m # job control: a background program keeps the default SIGINT action
PROGRAM="$1"
ROOT="$2"
WORK="$(mktemp -d)"
trap 'kill -KILL $(jobs -p) 2> /dev/null; rm -rf "$WORK"' EXIT
export XDG_DOCUMENTS_DIR="$WORK/Documents"
USER_FOLDER="$XDG_DOCUMENTS_DIR/Skarvel"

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
    exit 1
}

# wait_for <file> <text>: up to 10 s until the file holds the text.
wait_for()
{
    for _ in $(seq 200); do
        grep -qF -- "$2" "$1" 2> /dev/null && return 0
        sleep 0.05
    done
    return 1
}

# stop <pid> <signal> [seconds]: sends the signal and answers the exit code
# (fails after the seconds given, 10 by default).
stop()
{
    kill -s "$2" "$1"
    for _ in $(seq $((${3:-10} * 20))); do
        kill -0 "$1" 2> /dev/null || break
        sleep 0.05
    done
    kill -0 "$1" 2> /dev/null && fail "the program did not quit on SIG$2 within ${3:-10} s"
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

# run_script_twice <level> <script> <seed> <seconds>: the level launched
# directly twice at once with the match script and seed, each in its own
# user folder, writing $WORK/<first|second>/{out,checksums.txt,turns.txt};
# fails when a run fails or outlasts the seconds.
run_script_twice()
{
    local out name pids=()
    out="$(realpath --relative-to="$ROOT" "$WORK")"
    for name in first second; do
        mkdir -p "$WORK/$name"
        XDG_DOCUMENTS_DIR="$WORK/$name/Documents" timeout "$4" "$PROGRAM" -level_name "$1" -match_script "$2" \
            -match_checksums "$out/$name/checksums.txt" -match_turn_log "$out/$name/turns.txt" -match_seed "$3" \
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
