#!/usr/bin/env bash
# A player's first start as scripts/run makes it, on an empty documents
# folder: the intro clip plays to its end before the menus; the login
# screen refuses a wrong password with its box and takes the mended one; the
# home screen lists the account's heroes; Alt+F4 plays the end clip and the
# run ends with 0. The second start plays the intro again, Escape skips it
# (and the end clip), and every file the player keeps is left as it was.
# Usage: FirstStartJourney.sh <program> <project root> <ScriptedGameCenter>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
with_scripted_game_center "$SERVER" home

KEPT_FILES=("Config.xml" "Scripts/Init.lua" "Scripts/Shutdown.lua" "Replay/ReplayList.xml"
    "Replay/MatchStats.xml" "Inputs/Inputs.xml" "Inputs/UserInputs.xml" "Inputs/UserInputsDefault.xml")
FOLDER="$WORK/player/Documents/Skarvel"
snapshot()
{
    local name
    for name in "${KEPT_FILES[@]}"; do
        stat -c '%n %s %y' "$FOLDER/$name"
        md5sum < "$FOLDER/$name"
    done
}
# start_run <run>: the program as a player starts it, with the intro, driven
# through its input feed; its log starts afresh.
start_run()
{
    mkdir -p "$WORK/player"
    : > "$WORK/player.feed"
    : > "$WORK/none.events"
    rm -f "$FOLDER"/Skarvel*000.log
    XDG_DOCUMENTS_DIR="$WORK/player/Documents" SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/none.events" \
        SKARVEL_DIRECTINPUT_FEED="$WORK/player.feed" SDL_VIDEODRIVER=offscreen "$INTRO_PROGRAM" \
        > "$WORK/player/out.$1" 2> "$WORK/player/err.$1" &
    PID=$!
}
log_lines() { grep -v '^[ |]*$' "$(player_log player)" | sed 's/^[ |]*//'; }
# line_of <text>: the number of the log's first line holding the text.
line_of() { log_lines | grep -n -m1 -F -- "$1" | cut -d: -f1; }
# end_run <run>: Alt+F4 in the menus plays the end clip, then the run ends with 0.
end_run()
{
    feed player "$(quit_at 1)"
    until_in_log player "Playing video ./Data/Video/End.avi" || fail "run $1: no end clip on the quit"
    [ "${2:-}" = skip ] && feed player "$(key 1 0x01)"
    until_ended "$PID" || fail "run $1 did not end after its end clip"
    wait "$PID"
    local status=$?
    [ "$status" -eq 0 ] || fail "run $1 ended with $status"
}

[ ! -e "$FOLDER" ] || fail "the user folder exists before the first start"
start_run 1
until_in_log player "Playing video ./Data/Video/Intro.avi" || fail "the intro did not play"
until_in_log player "Start menus: screen LOGIN" || fail "no login screen after the intro"
VIDEO_GONE="$(line_of "Release CStateGameVideo")"
MENUS="$(line_of "Start menus: screen LOGIN")"
[ -n "$VIDEO_GONE" ] && [ "$VIDEO_GONE" -lt "$MENUS" ] || fail "the menus opened before the intro was over"
log_lines | grep -q "Exit requested in CStateGameVideo" && fail "the intro was cut short"

# The login screen's first-visit help, then alice with her password mistyped.
until_in_log player "Start menus: box TITLE_HELP_LOGIN" || fail "the login screen showed no help"
feed player "$(await 1; key 1 0x1C; await 30; click 40 793 304; type_text 80 alice; key 120 0x0F; type_text 140 secrte; key 180 0x1C)"
# refusal: the first box shown that is not a screen's first-visit help.
refusal() { sed -n 's/.*Start menus: box \(TITLE_[A-Z_]*\).*/\1/p' "$(player_log player)" | grep -v '^TITLE_HELP_' | head -n 1; }
while in_time; do
    REFUSAL="$(refusal)"
    [ -n "$REFUSAL" ] && break
    sleep 0.05
done
[ -n "$REFUSAL" ] || fail "the wrong password was not refused with a box: $(log_lines | grep 'Start menus: box')"
log_lines | grep -q "screen HOME after LOGIN" && fail "a wrong password reached home"
# The box answered; the typing mended with the editing keys (Backspace,
# Left, Delete) and the password sent again.
feed player "$(key 1 0x1C; await 30; click 40 793 304; key 60 0x0F; key 80 0x0E; key 90 0xCB; key 100 0xD3; type_text 120 et
    key 160 0x1C)"
until_in_log player "screen HOME after LOGIN" || fail "the right password did not reach home (refused with $REFUSAL)"
until_in_log player "Home character list: 5 9 12, chosen 9, 3 new-hero slots" ||
    fail "home does not list the account's heroes: $(log_lines | grep -F 'Home character list')"
shoot player "" 10 || fail "no screenshot of home"
cp "$(last_shot player)" "${SKARVEL_SCREENSHOT_DIR:-$WORK}/FirstStart_Home.png" 2> /dev/null
end_run 1
for name in "${KEPT_FILES[@]}"; do
    [ -s "$FOLDER/$name" ] || fail "the first start did not keep $name"
done

# The dates to the nanosecond: a rewrite by the second start would show.
BEFORE="$(snapshot)"
start_run 2
until_in_log player "Playing video ./Data/Video/Intro.avi" || fail "the second start played no intro"
feed player "$(key 1 0x01)"
until_in_log player "Start menus: screen LOGIN" || fail "Escape did not skip the intro"
# The quit once the login screen has faded in.
feed player "$(await 1)"
end_run 2 skip
AFTER="$(snapshot)"
[ "$BEFORE" = "$AFTER" ] || fail "the second start changed the player's files: $(diff <(echo "$BEFORE") <(echo "$AFTER"))"
echo "first start ok: intro, $REFUSAL, home, end clip; second start kept every file"
