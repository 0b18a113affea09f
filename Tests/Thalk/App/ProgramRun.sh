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
