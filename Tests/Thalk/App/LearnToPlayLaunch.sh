#!/usr/bin/env bash
# The learn-to-play screen's launch in the program: logged in to the scripted
# server's game table, Alice opens the Learn tab, answers its first-visit
# help, launches the solo tutorial and confirms it. The game is created on
# "L2P_Solo" and started at once, without a waiting room: the tutorial level
# loads and is played alone (its match ends at the script's 100th step), and
# the menus come back on the learn-to-play screen (screenshots of the screen,
# of the question and of the return).
# Usage: LearnToPlayLaunch.sh <program> <project root> <ScriptedGameCenter> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
TOOL="$4"
with_scripted_game_center "$SERVER" table
printf '100 end\n' > "$WORK/match.txt"
home_keys alice > "$WORK/alice.events"
mkdir -p "$WORK/alice"
: > "$WORK/alice.feed"
# A game port of its own, away from the default one other tests may hold.
sed -i "0,/<Port>2132<\/Port>/s||<Port>2172</Port>|" Data/Config.xml
XDG_DOCUMENTS_DIR="$WORK/alice/Documents" SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/alice.events" \
    SKARVEL_DIRECTINPUT_FEED="$WORK/alice.feed" SDL_VIDEODRIVER=offscreen "$PROGRAM" -match_script "$WORK/match.txt" \
    -match_checksums "$WORK/alice/checksums" -match_stay_in_menus > "$WORK/alice/out" 2> "$WORK/alice/err" &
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
requests() { sed -n 's/^request //p' "$WORK/server.out" | tr '\n' ' '; }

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
feed "$(click 1 420 457)"
while in_time; do
    [ -s "$WORK/alice/checksums" ] && [ "$(wc -l < "$WORK/alice/checksums")" -ge 100 ] && break
    sleep 0.05
done
[ -s "$WORK/alice/checksums" ] && [ "$(wc -l < "$WORK/alice/checksums")" -ge 100 ] ||
    fail "the tutorial was not played: $(requests)"
# Back on the learn-to-play screen: its launch button again.
while in_time && [ "$(grep -c "Start menus: screen LEARNTOPLAY after" "$(player_log alice)")" -lt 2 ]; do
    sleep 0.05
done
shoot back
feed "$(quit_at 1)"
until_ended "$ALICE" || fail "the program did not end after its Alt+F4"
wait "$ALICE" || fail "the program ended with $?"
LOG="$(player_log alice)"
count() { sed -n 's/^request //p' "$WORK/server.out" | grep -cx "$1"; }
[ "$(count CreateGameRequest)" -eq 1 ] && [ "$(count UpdateGameStatusRequest)" -ge 1 ] ||
    fail "the tutorial's game was not created and started: $(requests)"
[ "$(count GameParticipationRequest)" -eq 0 ] || fail "the tutorial joined a game: $(requests)"
grep -q "L2P_Solo" "$LOG" || fail "the tutorial level was not the one loaded"
screens | grep -q "HOST\|TEAM" && fail "the tutorial opened a waiting room: $(screens)"
grep -qx "LOAD after LEARNTOPLAY" <(screens) || fail "the tutorial did not load from the learn-to-play screen: $(screens)"
# The tutorial's end shows no statistics: the menus come back on the
# learn-to-play screen, its launch button under the manual again.
screens | grep -q "ENDSTAT" && fail "the tutorial's end showed statistics: $(screens)"
[ "$(screens | grep -c "^LEARNTOPLAY after")" -ge 2 ] || fail "the menus did not come back to learn to play: $(screens)"
[ "$(share back 530,620,170,20:232,216,176)" -ge 3 ] || fail "the learn-to-play screen is not shown after the tutorial"
echo "learn to play ok"
