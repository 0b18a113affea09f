#!/usr/bin/env bash
# The learn-to-play screen's launch in the program: logged in to the scripted
# server's game table, Alice opens the Learn tab, answers its first-visit
# help, launches the solo tutorial and confirms it. The game is created on
# "L2P_Solo" and started at once, without a waiting room, and its host waits
# for no other player: the NAT facilitator (a loopback one) is asked to
# register no session, so that one that cannot be reached fails nothing
# during the match. The tutorial level loads and is played alone as its
# boxes tell: OK closes the level's box, a click pulls the switch and the
# right mouse button held on the finish mark walks the hero onto it, which
# wins the match's one round: the match ends as won, the tutorial is
# reported done and the menus come back on the learn-to-play screen
# (screenshots of the screen, of the question, of each step and of the
# return). The tutorial's replay is then watched from the replays screen,
# which comes back after it. The program is started as a player starts it:
# after each match it stays in its menus until its Alt+F4, which ends it
# with 0.
# Usage: LearnToPlayLaunch.sh <program> <project root> <ScriptedGameCenter> <GuiRegionPixels> <Facilitator>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
TOOL="$4"
FACILITATOR="$5"
with_scripted_game_center "$SERVER" table
with_facilitator "$FACILITATOR"
home_keys alice > "$WORK/alice.events"
mkdir -p "$WORK/alice"
: > "$WORK/alice.feed"
# A game port of its own, away from the default one other tests may hold.
sed -i "0,/<Port>2132<\/Port>/s||<Port>2172</Port>|" Data/Config.xml
XDG_DOCUMENTS_DIR="$WORK/alice/Documents" SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/alice.events" \
    SKARVEL_DIRECTINPUT_FEED="$WORK/alice.feed" SDL_VIDEODRIVER=offscreen "$PROGRAM" > "$WORK/alice/out" \
    2> "$WORK/alice/err" &
ALICE=$!
feed() { feed_file "$WORK/alice.feed" "$1"; }
shots() { ls "$WORK/alice/Documents/Skarvel"/*.png 2> /dev/null; }
shoot()
{
    local before
    before="$(shots | wc -l)"
    feed "${2:-}${2:+$'\n'}$(await "${3:-2}")
$(shot_keys "${3:-2}")"
    while in_time; do
        [ "$(shots | wc -l)" -gt "$before" ] && { cp "$(shots | tail -n 1)" "$WORK/$1.png"; return 0; }
        sleep 0.05
    done
    fail "no screenshot was written"
}
share() { region_share "$TOOL" "$WORK/$1.png" "$2"; }
screens() { grep -o "Start menus: screen [A-Z]* after [A-Z]*" "$(player_log alice)" | sed 's/Start menus: screen //'; }
requests() { sed -n 's/^request //p' "${REQUESTS:-$WORK/server.out}" | tr '\n' ' '; }

until_in_log alice "screen HOME after LOGIN" || fail "Alice did not reach home: $(screens)"
# The Learn tab, its help answered (DIK 0x1C Return).
feed "$(await 1)
$(click 1 740 29)"
until_in_log alice "screen LEARNTOPLAY after HOME" || fail "the Learn tab did not open its screen: $(screens)"
# The screen shows no first-visit help over its manual: Return there does nothing.
shoot learn "$(await 1)
$(key 1 0x1C)" 10
# The launch asks first; Yes creates the tutorial's game.
shoot question "$(click 1 614 630)" 10
# Yes; then, in the match, OK closes the level's box.
feed "$(click 1 420 457)
$(await 10 TIME_TO_GO)
$(click 20 512 456)"
shoot started "" 40
# A click on the switch's lever sends the hero to pull it.
shoot switch "$(click 1 648 396)
$(await 40 "Tutorial box : The switch is pulled")" 50
# The right mouse button held on the finish mark, until the level says well done.
shoot finish "1 CursorTo 648 402
3 MouseButton 1 1
$(await 10 "Tutorial box : Well done")
11 MouseButton 1 0" 20
# Back on the learn-to-play screen: its launch button again.
while in_time && [ "$(grep -c "Start menus: screen LEARNTOPLAY after" "$(player_log alice)")" -lt 2 ]; do
    sleep 0.05
done
shoot back
# What the tutorial asked of the server and the facilitator, once its end is
# told (the replay's own session and its end, later, are another match's).
while in_time && ! grep -qx "request RequestTutoDone" "$WORK/server.out"; do
    sleep 0.05
done
cp "$WORK/server.out" "$WORK/tutorial-requests"
grep -q "^session " "$WORK/facilitator.out" && fail "the tutorial's host registered with the facilitator"
grep -q "Init CStateGameQuit" "$(player_log alice)" && fail "the program left its menus by itself after the tutorial"
# The tutorial was recorded: the Replays tab lists it (its help answered);
# its row taken, Watch plays it back, and the menus come back on the
# replays screen once the playback has ended.
feed "$(await 1)
$(click 1 670 29)"
until_in_log alice "screen REPLAY after LEARNTOPLAY" || fail "the Replays tab did not open its screen: $(screens)"
shoot replays-open "" 20
if grep -q "Start menus: box TITLE_HELP_REPLAY" "$(player_log alice)"; then
    feed "$(await 1)
$(key 1 0x1C)"
fi
shoot replays "$(await 10)
$(click 10 400 177)" 20
feed "$(click 1 614 565)"
while in_time && [ "$(grep -c "Start menus: screen REPLAY after" "$(player_log alice)")" -lt 2 ]; do
    sleep 0.05
done
[ "$(grep -c "Start menus: screen REPLAY after" "$(player_log alice)")" -ge 2 ] ||
    fail "the menus did not come back on the replays screen: $(screens)"
shoot replays-again
grep -q "Init CStateGameQuit" "$(player_log alice)" && fail "the program left its menus by itself after the replay"
feed "$(quit_at 1)"
until_ended "$ALICE" || fail "the program did not end after its Alt+F4"
wait "$ALICE" || fail "the program ended with $?"
LOG="$(player_log alice)"
for line in "MecaManager : Switch Switch_Off -> Switch_On" "MecaManager : Finish Area_Empty -> Area_In" \
    "Tutorial box : Well done: you have finished your first steps." "EndRound : team 1 wins round 1" \
    "Match HUD result: won"; do
    grep -qF -- "$line" "$LOG" || fail "the tutorial's log does not show \"$line\""
done
grep -q "OnMatchEnd : kind 1 at [0-9.]*, scores 1 - 0 after 1 rounds" "$LOG" || fail "the tutorial's match did not end as won"
# A one-player game waits for no peer: nothing was registered, and no
# network error came.
grep -q "CNetError" "$LOG" && fail "a network error reached the tutorial: $(grep -m1 "CNetError" "$LOG")"
REQUESTS="$WORK/tutorial-requests"
count() { sed -n 's/^request //p' "${REQUESTS:-$WORK/server.out}" | grep -cx "$1"; }
[ "$(count CreateGameRequest)" -eq 1 ] && [ "$(count UpdateGameStatusRequest)" -eq 2 ] ||
    fail "the tutorial's game was not created, started and finished: $(requests)"
[ "$(count RequestTutoDone)" -eq 1 ] || fail "the won tutorial was not reported done: $(requests)"
[ "$(count GameParticipationRequest)" -eq 0 ] || fail "the tutorial joined a game: $(requests)"
grep -q "L2P_Solo" "$LOG" || fail "the tutorial level was not the one loaded"
screens | grep -q "HOST\|TEAM" && fail "the tutorial opened a waiting room: $(screens)"
grep -qx "LOAD after LEARNTOPLAY" <(screens) || fail "the tutorial did not load from the learn-to-play screen: $(screens)"
# The tutorial's end shows no statistics: the menus come back on the
# learn-to-play screen, its launch button under the manual again.
screens | grep -q "ENDSTAT" && fail "the tutorial's end showed statistics: $(screens)"
[ "$(screens | grep -c "^LEARNTOPLAY after")" -ge 2 ] || fail "the menus did not come back to learn to play: $(screens)"
[ "$(share back 530,620,170,20:232,216,176)" -ge 3 ] || fail "the learn-to-play screen is not shown after the tutorial"
grep -q "Replay [0-9_]* plays back: 1 players" "$LOG" || fail "the tutorial's replay did not play back"
[ "$(grep -c "OnMatchEnd : kind 1 at [0-9.]*, scores 1 - 0 after 1 rounds" "$LOG")" -eq 2 ] ||
    fail "the tutorial's replay did not play the tutorial to its won end"
# Its row (the name's text) on the replays screen before and after the playback.
for shot in replays replays-again; do
    [ "$(share $shot 252,170,60,16:232,216,176)" -ge 3 ] || fail "the replays screen does not list the tutorial ($shot)"
done
echo "learn to play ok"
