#!/usr/bin/env bash
# Demo_Tokyo launched directly for the game's two rounds, recorded as a
# replay, on an off-screen GL device with the menus kept after the match: in
# each round the Thief carries the treasure (the round's object 0) into team
# 1's finish zone. The statistics file counts the walked and carried
# distances, the end-of-game screen opens on them (a PNG taken with Alt+P, P
# once its help is answered), and the replay keeps both rounds' starts. A
# second run plays the replay back alone: the same checksums, checksum
# lines, rounds and statistics.
# Usage: RoundsReplay.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

OUT="$(realpath --relative-to="$ROOT" "$WORK")"
mkdir -p "$WORK/record" "$WORK/playback"
{
    await 10 "Start menus: screen ENDSTAT after UNDEFINED"
    key 10 0x1C
    await 40
    shot_keys 40
    await 80
    quit_at 80
} > "$WORK/events"
XDG_DOCUMENTS_DIR="$WORK/record/Documents" SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events" \
    SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo \
    -match_script Tests/Thalk/App/Data/TwoRoundsCarried.txt -match_seed 5 -match_record -match_stay_in_menus \
    -match_checksums "$OUT/record/checksums.txt" -match_crc_lines "$OUT/record/crc.txt" \
    -match_stats "$OUT/record/stats.xml" > "$WORK/record/out" 2> "$WORK/record/err" || fail "the recording run failed"
cp "$WORK/record/out" "$WORK/out"
for line in "EndRound : team 1 wins round 1 at" "RestartRound : round 2 at" "EndRound : team 1 wins round 2 at" \
    "scores 2 - 0 after 2 rounds" "Start menus: screen ENDSTAT after UNDEFINED"; do
    grep -qF -- "$line" "$WORK/record/out" || cat "$WORK/record/Documents/Skarvel/"Skarvel*.log |
        grep -qF -- "$line" || fail "the recording does not show \"$line\""
done
SHOT="$(ls "$WORK/record/Documents/Skarvel/"*.png 2> /dev/null | head -n 1)"
[ -n "$SHOT" ] || fail "no screenshot of the end-of-game screen was written"
[ -n "${SKARVEL_SCREENSHOT_DIR:-}" ] && mkdir -p "$SKARVEL_SCREENSHOT_DIR" && cp "$SHOT" "$SKARVEL_SCREENSHOT_DIR/EndStatsTwoRounds.png"

REPLAYS="$WORK/record/Documents/Skarvel/Replay"
NAME="$(sed -n 's:.*<Replay>\(.*\)</Replay>.*:\1:p' "$REPLAYS/ReplayList.xml")"
[ -n "$NAME" ] && [ -s "$REPLAYS/$NAME.skv" ] || fail "the recording listed no replay file"

# The Thief of player 1 walked and carried; no one carried more than walked.
STATS="$REPLAYS/MatchStats.xml"
cmp -s "$STATS" "$WORK/record/stats.xml" || fail "the test copy of the statistics differs"
# The players' nodes come in increasing player id: player 1's is the second.
thief="$(tr -d '\n' < "$STATS" | sed 's:<HeroStats>:\n&:g' | sed -n 3p)"
value() { echo "$thief" | sed -n "s:.*<$1>\([^<]*\)</$1>.*:\1:p"; }
walked="$(value distwalk)"
carried="$(value distcarried)"
awk -v w="$walked" -v c="$carried" 'BEGIN { exit !(w > 0 && c > 0 && c <= w) }' ||
    fail "the carrier's distances are not counted: walked \"$walked\", carried \"$carried\""
[ "$(grep -c "<distwalk>0</distwalk>" "$STATS")" -lt 4 ] || fail "no hero walked"

# The playback's user folder holds only the replay.
mkdir -p "$WORK/playback/Documents/Skarvel/Replay"
cp "$REPLAYS/$NAME.skv" "$WORK/playback/Documents/Skarvel/Replay/"
XDG_DOCUMENTS_DIR="$WORK/playback/Documents" within_deadline "$PROGRAM" -level_name Demo_Tokyo \
    -match_script Tests/Thalk/App/Data/TwoRoundsPlayback.txt -match_replay "$NAME" \
    -match_checksums "$OUT/playback/checksums.txt" -match_crc_lines "$OUT/playback/crc.txt" \
    -match_stats "$OUT/playback/stats.xml" > "$WORK/playback/out" 2> "$WORK/playback/err" ||
    fail "the playback run failed"
cp "$WORK/playback/out" "$WORK/out"
grep -qF "Replay $NAME plays back" "$WORK/playback/out" || fail "the playback did not start"
grep -qF "scores 2 - 0 after 2 rounds" "$WORK/playback/out" || fail "the playback did not play both rounds"
[ "$(wc -l < "$WORK/record/checksums.txt")" -gt 600 ] || fail "the recording did not run into its second round"
cmp -s "$WORK/record/checksums.txt" "$WORK/playback/checksums.txt" || fail "the playback's checksums differ"
cmp -s "$WORK/record/crc.txt" "$WORK/playback/crc.txt" || fail "the playback's checksum lines differ"
cmp -s "$WORK/record/stats.xml" "$WORK/playback/stats.xml" || fail "the playback's statistics differ"
exit 0
