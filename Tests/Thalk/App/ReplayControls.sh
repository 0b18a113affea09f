#!/usr/bin/env bash
# Demo_Tokyo's level scenario recorded as a replay, then played back by a
# second run on an off-screen GL device with the mouse scripted on the
# replay panel: the pause button stops the match's steps until the play
# button resumes them, the faster button shows x2.00 and doubles the
# playback's speed, and a click on a player's line views that player's
# hero. The playback still writes the recording's checksum of every step.
# Usage: ReplayControls.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1
OUT="$(realpath --relative-to="$ROOT" "$WORK")"

mkdir -p "$WORK/record"
XDG_DOCUMENTS_DIR="$WORK/record/Documents" timeout 60 "$PROGRAM" -level_name Demo_Tokyo \
    -match_script Tests/Thalk/App/Data/ReplayRecord.txt -match_seed 5 -match_record \
    -match_checksums "$OUT/record/checksums.txt" > "$WORK/record/out" 2> "$WORK/record/err" ||
    fail "the recording run failed"
REPLAYS="$WORK/record/Documents/Skarvel/Replay"
NAME="$(sed -n 's:.*<Replay>\(.*\)</Replay>.*:\1:p' "$REPLAYS/ReplayList.xml")"
[ -n "$NAME" ] && [ -s "$REPLAYS/$NAME.skv" ] || fail "the recording listed no replay file"
mkdir -p "$USER_FOLDER/Replay"
cp "$REPLAYS/$NAME.skv" "$USER_FOLDER/Replay/"

# The viewer's clicks on the replay panel are the playback script's input lines.
export SKARVEL_DIRECTINPUT=script
SDL_VIDEODRIVER=offscreen timeout 80 "$PROGRAM" -level_name Demo_Tokyo \
    -match_script Tests/Thalk/App/Data/ReplayControls.txt -match_replay "$NAME" \
    -match_checksums "$OUT/checksums.txt" > "$WORK/out" 2> "$WORK/err" || fail "the playback run failed"
GOT="$(grep -oE "Replay controls: [a-z].* at step [0-9]+" "$WORK/out" | sed -E 's/^Replay controls: //')"
PAUSED="$(echo "$GOT" | sed -n 's/^paused at step //p')"
PLAYING="$(echo "$GOT" | sed -n 's/^playing at step //p')"
[ -n "$PAUSED" ] && [ "$PAUSED" = "$PLAYING" ] ||
    fail "the playback did not stand still from the pause to the play: \"$GOT\""
[ "$(echo "$GOT" | sed -n '3s/ at step [0-9]*$//p')" = "speed x2.00" ] || fail "no x2.00 after the pause: \"$GOT\""
echo "$GOT" | sed -n '4p' | grep -qE "^entry [0-9]+ viewed \(player [0-9]+\)" || fail "no line was viewed: \"$GOT\""
cmp -s "$WORK/record/checksums.txt" "$WORK/checksums.txt" || fail "the playback's checksums differ"
exit 0
