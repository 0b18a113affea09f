#!/usr/bin/env bash
# Demo_Tokyo launched directly, headless, with the compiled-in random events
# and a boss placed at the load: the round may hold the bomb game, and the
# seed draws it first, in the first minute of free time. It is announced at
# 30 s of free time, counts down 30 s, hands the bomb to a hero, reminds
# the heroes of it and, once its drawn duration has run out, kills its
# carrier, which takes the bomb out of the match and ends the game. The
# player's pre-initialisation script marks the run a test (the test time
# scale). Two runs with the same seed write the same checksums and turn logs.
# The first run's recording, played back on an off-screen GL device with the
# view clicked over to the carrier, shows him holding the bomb over his head,
# its fuse burning, under his life bar.
# Usage: BombEvent.sh <program> <project root> <GuiRegionPixels tool>
source "$(dirname "$0")/ProgramRun.sh"
PIXELS="$3"
cd "$ROOT" || exit 1

mark_runs_test
run_script_twice Demo_Tokyo Tests/Thalk/App/Data/BombEvent.txt 32 -match_record
LOG="$WORK/first/out"
TURNS="$WORK/first/turns.txt"

grep -qF "Match script: the monster" "$LOG" && fail "the boss was refused"
# The boss is in the match before the schedule's draws: the type draws count the bomb's weight (17, not 15).
grep -qF "InitRandomEventsManager-5) - Min : 1.000000 Max : 17.000000" "$TURNS" ||
    fail "the schedule was drawn without the bomb"
grep -qF "InitRandomEventsManager-3) - Min : 1 Max : 2 - Value :1" "$TURNS" ||
    fail "the first event was not drawn in the first minute"
check_event_start Bomb
given=$(first_turn "RandomEventsManager::StepBomb gives the bomb to ")
ended=$(first_turn "RandomEventsManager::EndTreasureGame Bomb")
[ -n "$given" ] && [ -n "$ended" ] || fail "the bomb game did not give its bomb and end"
[ "$given" -eq "$started" ] || fail "the bomb was given at turn $given, the game started at $started"
# The carrier dies when the drawn duration has run out (a turn is 200 ms),
# and its death ends the game in that turn.
duration=$(sed -n 's/.*RandomEventsManager::Step starts Bomb for \([0-9.]*\) s.*/\1/p' "$TURNS")
awk -v d="$duration" -v t=$((ended - started)) 'BEGIN { if ((t * 0.2 - d) ^ 2 > 0.16) exit 1 }' ||
    fail "the game lasted $((ended - started)) turns for a duration of $duration s"
carrier=$(sed -n 's/.*RandomEventsManager::StepBomb gives the bomb to \(.*\)$/\1/p' "$TURNS")
death=$(first_turn "SetCurrentCommand (CCharacter::OnDeath) $carrier")
grep -F "SetCurrentCommand (CCharacter::OnDeath) $carrier" "$TURNS" |
    grep -qF "[Turn $(printf '%5d' "$ended")]" || fail "$carrier did not die when the game ended"
[ -n "$death" ] || fail "$carrier never died"

# The alerts in their order: the announcement, the game's own, its reminders
# (every step of the 14th second), the end.
alerts=$(sed -n 's/.*Random event alert \([A-Za-z]*\) (\([a-z_]*\))$/\1 \2/p' "$LOG" | uniq -c |
    sed 's/^ *//' | tr '\n' ',')
[ "$alerts" = "1 TreasureGameAnnonce gameicons_unknown,1 TreasureGameBombeAnnonce gameicons_bomb,20 TreasureGameBombeRappel gameicons_bomb,1 TreasureGameEnd gameicons_bomb," ] ||
    fail "the alerts were: $alerts"
grep -qF "BombActor released" "$LOG" || fail "the bomb was not released"

check_same_runs 1760

# The playback, marked a test as the recording was, with its boss placed as
# the recording's script placed it.
REPLAYS="$WORK/first/Documents/Skarvel/Replay"
NAME="$(sed -n 's:.*<Replay>\(.*\)</Replay>.*:\1:p' "$REPLAYS/ReplayList.xml" 2> /dev/null)"
[ -n "$NAME" ] && [ -s "$REPLAYS/$NAME.skv" ] || fail "the first run recorded no replay"
mkdir -p "$WORK/replay/Documents/Skarvel/Replay"
cp "$WORK/first/Documents/Skarvel/Scripts" -r "$WORK/replay/Documents/Skarvel/"
cp "$REPLAYS/$NAME.skv" "$WORK/replay/Documents/Skarvel/Replay/"
SKARVEL_DIRECTINPUT=script SDL_VIDEODRIVER=offscreen XDG_DOCUMENTS_DIR="$WORK/replay/Documents" within_deadline \
    "$PROGRAM" -level_name Demo_Tokyo -match_script Tests/Thalk/App/Data/BombCarrier.txt -match_replay "$NAME" \
    > "$WORK/replay/out" 2> /dev/null || fail "the playback failed"
PLAYED="$WORK/replay/out"
grep -qE "Replay controls: entry [0-9]+ viewed \(player 1\)" "$PLAYED" || fail "the view did not go to the carrier"
shot="$(ls "$WORK/replay/Documents/Skarvel/"*_001.png 2> /dev/null)"
[ -s "$shot" ] || fail "the playback took no picture"
# Between the bottom of his life bar and his head, over him: the fuse's
# burning tip (the iron's black is as dark as the shadows on the floor).
read -r x head < <(sed -n 's/.*Screenshot pose Executioner (1) plays [0-9]* in CCharacterState[A-Za-z]*Carry, feet at [0-9.]* [0-9.]*, head at \([0-9]*\)[0-9.]* \([0-9]*\).*/\1 \2/p' "$PLAYED")
read -r bar_y bar_h < <(sed -n 's/.*Screenshot life bar [^ ]* over Executioner (1) at [0-9.]* \([0-9]*\)[0-9.]* [0-9.]* \([0-9]*\).*/\1 \2/p' "$PLAYED")
[ -n "$head" ] && [ -n "$bar_h" ] || fail "the playback's picture shows no carrier with his life bar"
top=$((bar_y + bar_h))
[ "$top" -lt "$head" ] || fail "the carrier's life bar ($bar_y + $bar_h) comes down to his head ($head)"
"$PIXELS" "$shot" "fuse=$((x - 14)),$top,28,$((head - top)):255,185,40:4px" ||
    fail "the bomb's burning fuse is not seen over the carrier's head"
exit 0
