#!/usr/bin/env bash
# Demo_Tokyo's level scenario recorded as a replay, then played back by a
# second run on an off-screen GL device with the mouse scripted on the
# replay panel: the pause button stops the match's steps until the play
# button resumes them, the faster button shows x2.00 and doubles the
# playback's step rate (steps over the game's own clock, which a busy machine
# slows with them), and a click on a player's line views that player's hero.
# The playback still writes the recording's checksum of every step.
# The lit line reads on a parchment bar in the picture taken at the end.
# Usage: ReplayControls.sh <program> <project root> <GuiRegionPixels tool>
source "$(dirname "$0")/ProgramRun.sh"
PIXELS="$3"
cd "$ROOT" || exit 1
OUT="$(realpath --relative-to="$ROOT" "$WORK")"

mkdir -p "$WORK/record"
XDG_DOCUMENTS_DIR="$WORK/record/Documents" within_deadline "$PROGRAM" -level_name Demo_Tokyo \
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
SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo \
    -match_script Tests/Thalk/App/Data/ReplayControls.txt -match_replay "$NAME" \
    -match_checksums "$OUT/checksums.txt" > "$WORK/out" 2> "$WORK/err" || fail "the playback run failed"
GOT="$(grep -oE "Replay controls: [a-z].* at step [0-9]+" "$WORK/out" | sed -E 's/^Replay controls: //')"
PAUSED="$(echo "$GOT" | sed -n 's/^paused at step //p')"
PLAYING="$(echo "$GOT" | sed -n 's/^playing at step //p')"
[ -n "$PAUSED" ] && [ "$PAUSED" = "$PLAYING" ] ||
    fail "the playback did not stand still from the pause to the play: \"$GOT\""
[ "$(echo "$GOT" | sed -n '3s/ at step [0-9]*$//p')" = "speed x2.00" ] || fail "no x2.00 after the pause: \"$GOT\""
echo "$GOT" | sed -n '4p' | grep -qE "^entry [0-9]+ viewed \(player [0-9]+\)" || fail "no line was viewed: \"$GOT\""
# The line's hero becomes the viewed one (a line below the first: not the
# hero the playback starts on).
ENTRY="$(echo "$GOT" | sed -n '4s/^entry \([0-9]*\) viewed.*/\1/p')"
PLAYER="$(echo "$GOT" | sed -n '4s/^entry [0-9]* viewed (player \([0-9]*\)).*/\1/p')"
[ "$ENTRY" -gt 1 ] || fail "the script clicked the first line: \"$GOT\""
# The hero of that player, by the id the launch gave it: its class as the
# playback's launch tells it.
CLASS="$(awk -v p="$PLAYER" '$0 ~ "Hero of player " p " at" { want = 1; next } want && /Hero .* added to team/ {
        for (i = 1; i < NF; ++i) if ($i == "Hero") { print $(i + 1); exit } }' "$WORK/out")"
[ -n "$CLASS" ] || fail "the playback's launch made no hero of player $PLAYER"
grep -qE "FIRSTHERO=$CLASS playerId=$PLAYER iIndex=[0-9]+$" "$WORK/out" ||
    fail "the hero of player $PLAYER (line $ENTRY, a $CLASS) was not viewed"
# The spell buttons follow the viewed hero: the playback starts on the Wizard,
# whose Fireball the recording bought into slot 0, and the line viewed is the
# Executioner's, whose Stomp went into slot 1 (ReplayRecord.txt); none has an
# overlay. "<picture> +<overlays>" for each of the five slots.
[ "$CLASS" = Executioner ] || fail "the line viewed is not the Executioner's but a $CLASS's"
SPELLS="$(sed -n 's/^.*Match HUD spells of [^:]*: //p' "$WORK/out" | tail -n 1)"
[ "$SPELLS" = "ThalkLook/Sort_Open +0, Executioner/Stomp +0, ThalkLook/Sort_Open +0, ThalkLook/Sort_Open +0, ThalkLook/Sort_Open +0" ] ||
    fail "the spell buttons do not show the viewed Executioner's spells: \"$SPELLS\""
grep -q "BuySlot .*: Fireball in slot 0" "$WORK/out" || fail "the playback's Wizard learnt no Fireball"
# The pace: steps over the game clock's milliseconds from the play to the faster
# button, then from it to the line viewed; the second about twice the first.
PACE="$(grep -oE "Replay controls: [a-z].* at step [0-9]+ \(clock [0-9]+ ms\)" "$WORK/out" |
    sed -E 's/.* at step ([0-9]+) \(clock ([0-9]+) ms\)$/\1 \2/' | sed -n '2,4p' | tr '\n' ' ')"
read -r S_PLAY C_PLAY S_FAST C_FAST S_VIEW C_VIEW <<< "$PACE"
[ -n "$C_VIEW" ] || fail "the replay panel's lines give no clock: \"$PACE\""
awk -v sp="$S_PLAY" -v cp="$C_PLAY" -v sf="$S_FAST" -v cf="$C_FAST" -v sv="$S_VIEW" -v cv="$C_VIEW" 'BEGIN {
        if (cf <= cp || cv <= cf || sf <= sp || sv <= sf) exit 1
        ratio = ((sv - sf) / (cv - cf)) / ((sf - sp) / (cf - cp))
        printf "replay pace: %.1f steps/s, then %.1f steps/s at x2 (x%.2f)\n", 1000 * (sf - sp) / (cf - cp), 1000 * (sv - sf) / (cv - cf), ratio
        exit !(ratio >= 1.4 && ratio <= 2.8)
    }' || fail "x2.00 did not double the playback's step rate: \"$PACE\""
cmp -s "$WORK/record/checksums.txt" "$WORK/checksums.txt" || fail "the playback's checksums differ"
SHOT="$(ls "$USER_FOLDER"/*.png 2> /dev/null | tail -n 1)"
[ -n "$SHOT" ] || fail "no picture of the replay panel"
mkdir -p "${SKARVEL_SCREENSHOT_DIR:-$WORK/shots}"
cp "$SHOT" "${SKARVEL_SCREENSHOT_DIR:-$WORK/shots}/ReplayControls-panel.png"
# The clicked line (at 900 x 485) lit: the Executioner's player's name in
# team 2's dark red on a parchment bar, which the panel's dark brown is not.
"$PIXELS" "$SHOT" LitBar=830,468,140,34:209,196,163:50 LitName=832,476,70,16:170,0,0:20px > "$WORK/pixels" ||
    fail "the lit line does not read on its bar: $(cat "$WORK/pixels")"
exit 0
