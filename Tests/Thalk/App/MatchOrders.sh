# Helpers that write lines of a match script (-match_script), sourced by the
# program tests that run from the project's root.
# fx_index <name>: the FX's number, its place in the FX list.
fx_index()
{
    local line
    line="$(grep -nxF "    <FX>$1</FX>" Data/FX/FX.xml | cut -d: -f1)"
    [ -n "$line" ] || fail "no FX $1 in the list"
    echo $((line - 3))
}

# expect <run> <log text>...: each text is in the log ($WORK/<run>.out) or
# the turn log ($WORK/<run>-turns.txt) of the run; what is missing is
# gathered in MISSING, to be told at the end for every run.
MISSING=()
expect()
{
    local run="$1" text
    shift
    for text in "$@"; do
        grep -qF -- "$text" "$WORK/$run.out" "$WORK/$run-turns.txt" || MISSING+=("$run: \"$text\"")
    done
}
