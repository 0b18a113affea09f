#!/usr/bin/env bash
# Demo_Tokyo launched directly with the level scenario, recorded as a replay;
# a second run of the program plays that replay back alone, in its own user
# folder: both write the same per-step checksums, the same state checksum
# lines at the same steps, the same round end and scores and the same match
# statistics; the playback leaves its own statistics file as it was. A
# replay cut short, a name without its file and a name that climbs out of
# the folder are refused.
# Usage: ReplayPlayback.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

OUT="$(realpath --relative-to="$ROOT" "$WORK")"

# run <name> <script> <options...>: in its own user folder.
run()
{
    local name="$1" script="$2"
    shift 2
    mkdir -p "$WORK/$name"
    XDG_DOCUMENTS_DIR="$WORK/$name/Documents" within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script "$script" \
        -match_checksums "$OUT/$name/checksums.txt" -match_crc_lines "$OUT/$name/crc.txt" \
        -match_stats "$OUT/$name/stats.xml" "$@" > "$WORK/$name/out" 2> "$WORK/$name/err"
}

run record Tests/Thalk/App/Data/ReplayRecord.txt -match_seed 5 -match_record || fail "the recording run failed"
REPLAYS="$WORK/record/Documents/Skarvel/Replay"
NAME="$(sed -n 's:.*<Replay>\(.*\)</Replay>.*:\1:p' "$REPLAYS/ReplayList.xml")"
[ -n "$NAME" ] && [ -s "$REPLAYS/$NAME.skv" ] || fail "the recording listed no replay file"
cat "$WORK/record/Documents/Skarvel/"NetSkarvel*.log | grep -qF "Replay $NAME written" || fail "the replay was not written"

# The playback's user folder holds only the replay.
PLAYBACK_REPLAYS="$WORK/playback/Documents/Skarvel/Replay"
mkdir -p "$PLAYBACK_REPLAYS"
cp "$REPLAYS/$NAME.skv" "$PLAYBACK_REPLAYS/"
# The cut replay in the user folder of the run that plays it.
mkdir -p "$WORK/cut/Documents/Skarvel/Replay"
head -c 60 "$REPLAYS/$NAME.skv" > "$WORK/cut/Documents/Skarvel/Replay/cut.skv"
run playback Tests/Thalk/App/Data/ReplayPlayback.txt -match_replay "$NAME" || fail "the playback run failed"
# The recording's orders, the two spell purchases of ReplayRecord.txt among them.
grep -qF "Replay $NAME plays back: 4 players, 7 orders" "$WORK/playback/out" || fail "the playback did not start"

[ "$(wc -l < "$WORK/record/checksums.txt")" -eq 350 ] || fail "the recording did not run 350 steps"
cmp -s "$WORK/record/checksums.txt" "$WORK/playback/checksums.txt" || fail "the playback's checksums differ"
[ "$(wc -l < "$WORK/record/crc.txt")" -eq 17 ] || fail "the recording wrote no checksum line every 20 steps"
cmp -s "$WORK/record/crc.txt" "$WORK/playback/crc.txt" || fail "the playback's checksum lines differ"
for log in record playback; do
    grep -qF "EndRound : team 1 wins round 1 at 15.350040, scores 1 - 0" "$WORK/$log/out" ||
        fail "the $log did not end the round for team 1"
    grep -qF "OnMatchEnd : kind 3 at 17.500019, scores 1 - 0 after 1 rounds" "$WORK/$log/out" ||
        fail "the $log did not end the match 1 - 0"
done

# The recording's statistics: the level, the scores, one node per player,
# the local player's alone marked; the playback's end writes the same.
STATS="$REPLAYS/MatchStats.xml"
grep -qF "<MapName>Demo_Tokyo</MapName>" "$STATS" || fail "the statistics do not name the level"
grep -qF "<ScoreTeam1>1</ScoreTeam1>" "$STATS" && grep -qF "<ScoreTeam2>0</ScoreTeam2>" "$STATS" ||
    fail "the statistics do not hold the scores"
[ "$(grep -c "<HeroStats>" "$STATS")" -eq 4 ] || fail "the statistics do not hold four players"
[ "$(grep -c "<CurrentHero>1</CurrentHero>" "$STATS")" -eq 1 ] || fail "not exactly one player is the local one"
[ "$(grep -c "<taketreasure>" "$STATS")" -eq 4 ] && ! grep -q "<specific1>" "$STATS" ||
    fail "the statistics are not the 27 written ones"
cmp -s "$STATS" "$WORK/record/stats.xml" || fail "the test copy of the statistics differs"
cmp -s "$WORK/record/stats.xml" "$WORK/playback/stats.xml" || fail "the playback's statistics differ"
grep -q "<HeroStats>" "$PLAYBACK_REPLAYS/MatchStats.xml" && fail "the playback wrote the statistics file"

# Refused replays fail the run's load and say so.
run cut Tests/Thalk/App/Data/ReplayPlayback.txt -match_replay cut
cp "$WORK/cut/err" "$WORK/err"
[ -z "$(ls "$WORK/cut" | grep checksums)" ] || [ ! -s "$WORK/cut/checksums.txt" ] || fail "a cut replay played"
grep -qF 'the replay "cut" cannot be played back (truncated)' "$WORK/cut/err" || fail "the cut replay was not refused"
# A replay whose file is not there is told missing.
run gone Tests/Thalk/App/Data/ReplayPlayback.txt -match_replay gone
grep -qF 'the replay "gone" cannot be played back (missing)' "$WORK/gone/err" || fail "the missing replay was not told"
run climb Tests/Thalk/App/Data/ReplayPlayback.txt -match_replay "../Replay/$NAME"
grep -qF 'cannot be played back (refused: a replay name is 1 to 64 letters, digits, "_" and "-")' "$WORK/climb/err" ||
    fail "a climbing replay name was not refused for its name"
exit 0
