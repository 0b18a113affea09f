#!/usr/bin/env bash
# Demo_Tokyo launched directly, headless, with two test players a team and
# the committed scenario: the log shows the rooms with their instance
# prefixes, every mechanism created and initialised, the links evaluated at
# load (the else actions once), the heroes on free cells near their team's
# spawn point and the spawn zone's monsters walking their itinerary; the
# Wizard of team 1 pulls the switch on the red side of the corridor's door,
# the door opens two seconds later and frees the cells of its passage; the
# Thief takes the treasure, carries it into team 1's finish zone and the
# round ends for team 1, which the HUD tells. Two runs with the same seed write the same
# checksums and turn logs.
# Usage: LevelScenario.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

run_script_twice Demo_Tokyo Tests/Thalk/App/Data/LevelScenario.txt 5
cp "$WORK/first/out" "$WORK/out"
LOG="$WORK/out"
TURNS="$WORK/first/turns.txt"

for line in "ROOMREF Crypt01 instance Crypt011" "ROOMREF Crypt01 instance Crypt012" \
    "MecaManager : created Crypt011_Door (Door)" "MecaManager : created Crypt012_Door_Area (Area)" \
    "links evaluated at load over 34 mechanisms" "Match started"; do
    grep -qF -- "$line" "$LOG" || fail "the log does not show \"$line\""
done

# Every mechanism created is initialised from the level or its room's file.
created=$(sed -n 's/.*MecaManager : created \([^ ]*\) (.*/\1/p' "$LOG")
[ "$(echo "$created" | wc -l)" -eq 34 ] || fail "not the 34 mechanisms of the level and its two rooms"
for name in $created; do
    grep -q "MecaManager : $name initialised, state " "$LOG" || fail "$name was not initialised"
done
# The script's order 11 names the switch by its place in that list.
[ "$(echo "$created" | sed -n 8p)" = Switch ] || fail "the switch is not mechanism 7"

# At load the switch is off: its link's else action closes the door, once.
[ "$(grep -c "MecaManager : pending SetState on Door (Door_Close) in 0.000 s" "$LOG")" -eq 1 ] ||
    fail "the switch link's else action was not queued once at load"
grep -qF "MecaDoor Door closed: 0 of the 12 cells of Door_Area free" "$LOG" || fail "the closed door frees cells"

# Each hero on its own cell within two units of its team's spawn point.
heroes=$(sed -n 's/.*Hero of player \([0-9]*\) at \([-0-9.]*\) \([-0-9.]*\), team \([12]\) spawn point at \([-0-9.]*\) \([-0-9.]*\)/\1 \2 \3 \4 \5 \6/p' "$LOG")
[ "$(echo "$heroes" | wc -l)" -eq 4 ] || fail "not four heroes"
echo "$heroes" | awk '{ if (($2 - $5) ^ 2 + ($3 - $6) ^ 2 > 4) exit 1; if (seen[$2 " " $3]++) exit 1 }' ||
    fail "a hero is far from his spawn point or shares a cell: $heroes"
[ "$(echo "$heroes" | awk '$4 == 1' | wc -l)" -eq 2 ] || fail "not two heroes in team 1"

# The spawn zone's patrol walks its itinerary, waypoint after waypoint.
for hop in "Waypoint_1 reached, on to Waypoint_2" "Waypoint_2 reached, on to Waypoint_3" \
    "Waypoint_3 reached, on to Waypoint_4"; do
    grep -q "MonsterGroup [0-9]* : itinerary 1, $hop" "$LOG" || fail "the patrol did not go on: $hop"
done

grep -qF "SetCurrentCommand (CHero::ReceiveCommandUseMeca) Name : Wizard (0)" "$TURNS" ||
    fail "the Wizard did not take the use order"
# The Wizard works the switch for its use time, then the link opens the door
# 2.0 s (40 steps) after the switch turned on, and the passage is free.
[ "$(grep -c "CCharacterStateIdle (CCharacterStateMecanism::Step-2) - Name : Wizard (0)" "$TURNS")" -eq 1 ] ||
    fail "the Wizard did not pull the switch exactly once"
on=$(sed -n 's/.*MecaManager : Switch Switch_Off -> Switch_On at step \([0-9]*\)$/\1/p' "$LOG")
open=$(sed -n 's/.*MecaManager : Door Door_Close -> Door_Open at step \([0-9]*\)$/\1/p' "$LOG")
[ -n "$on" ] && [ -n "$open" ] && [ "$open" -eq $((on + 40)) ] ||
    fail "the door did not open 40 steps after the switch (switch at ${on:-none}, door at ${open:-none})"
grep -qF "MecaDoor Door open: 12 of the 12 cells of Door_Area free" "$LOG" || fail "the open door left cells blocked"
[ "$(grep -c "ReceiveCommandTargetThrowableActor" "$TURNS")" -eq 1 ] || fail "not exactly one take order taken"
grep -qF "SetCurrentCommand (CHero::ReceiveCommandTargetThrowableActor-1) Name : Thief (1)" "$TURNS" ||
    fail "the Thief did not take the take order"
grep -qF "SetCurrentCommand (ThrowableActor::SetCarrier) Name : Thief (1)" "$TURNS" ||
    fail "the Thief does not carry the treasure"
[ "$(grep -c "EndRound : team 1 wins round 1 at" "$LOG")" -eq 1 ] || fail "the round did not end once for team 1"
grep -q "EndRound : team 2" "$LOG" && fail "team 2 won a round"
# The treasure brought out is told in the HUD's message log, the carrier's
# name in its team's colour (one of five texts, drawn in step).
told="$(sed -n 's/.*Match message : \(.*[^ ]\) *$/\1/p' "$LOG")"
[ "$(echo "$told" | grep -c "#color#3366FFFFThief#/color#")" -eq 1 ] || fail "the treasure out was not told once: $told"
grep -qF -- "Match HUD line: $(echo "$told" | sed 's/#color#[0-9A-F]\{8\}//g; s|#/color#||g')" "$LOG" || fail "the HUD does not show \"$told\""

cmp -s "$WORK/first/checksums.txt" "$WORK/second/checksums.txt" || fail "the checksum files differ"
[ "$(wc -l < "$WORK/first/checksums.txt")" -ge 400 ] || fail "fewer checksums than steps"
cmp -s "$TURNS" "$WORK/second/turns.txt" || fail "the turn logs differ"
exit 0
