#!/usr/bin/env bash
# Demo_Tokyo launched directly, headless, with the orders of
# LevelMechanisms.txt: every link of the level acts through a hero's own
# order. The turn log shows each hero taking its order; the game log the
# effect of each mechanism kind: the door opened by its switch, the chest
# opened, the cannon's switch activated to its user's side, the cannon's
# shots and their landings, the sensor entered and the monsters it spawns,
# the plate stepped on and the level trap's fire, the gate struck, then
# opened by its switch and the sensor, the vase broken by a hero's strike,
# and the crates of the crate zones.
# The Wizard, his switch pulled, takes the treasure: in the picture of step
# 250 (kept in $SKARVEL_SCREENSHOT_DIR when set), drawn on the off-screen GL
# device, he holds it over his head, where the camera sees it, with his life
# bar and plate over it, and the sensor's patch lies under the Thief who
# stands on it.
# Usage: LevelMechanisms.sh <program> <project root> <GuiRegionPixels tool>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$3"
cd "$ROOT" || exit 1

OUT="$(realpath --relative-to="$ROOT" "$WORK")"
SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo \
    -match_script Tests/Thalk/App/Data/LevelMechanisms.txt -match_seed 5 -match_turn_log "$OUT/turns.txt" \
    > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
LOG="$WORK/out"
TURNS="$WORK/turns.txt"

# The heroes' own orders.
for line in "SetCurrentCommand (CHero::ReceiveCommandUseMeca) Name : Wizard (0)" \
    "SetCurrentCommand (CHero::ReceiveCommandUseMeca) Name : Thief (1)" \
    "SetCurrentCommand (CHero::ReceiveCommandUseMeca) Name : Thief (3)" \
    "SetCurrentCommand (CHero::ReceiveCommandHit-2) Name : Executioner (2)" \
    "SetCurrentCommand (CHero::ReceiveCommandUseMeca) Name : Executioner (2)" \
    "SetCurrentCommand (CHero::ReceiveCommandGotoPos) Name : Thief (4)" \
    "SetCurrentCommand (CHero::ReceiveCommandGotoPos) Name : Thief (3)"; do
    grep -qF -- "$line" "$TURNS" || fail "the turn log does not show \"$line\""
done

# step_of <text>: the step of the first "MecaManager : <text> at step <n>" line.
step_of() { sed -n "s/.*MecaManager : $1 at step \([0-9]*\)$/\1/p" "$LOG" | head -n 1; }
has() { grep -qE -- "$1" "$LOG" || fail "$2"; }

# Door: the switch's link opens it two seconds after the pull.
on=$(step_of "Switch Switch_Off -> Switch_On")
open=$(step_of "Door Door_Close -> Door_Open")
[ -n "$on" ] && [ -n "$open" ] && [ "$open" -ge $((on + 40)) ] || fail "the door did not open after its switch"
# Chest and cow cannon: the chest's use opens it, the switch's use turns it
# to team 2's side (its user's), the cannon shoots and its cow lands on a hero.
[ -n "$(step_of "Chest Chest_Close -> Chest_Open")" ] || fail "the Thief's use did not open the chest"
[ -n "$(step_of "CowCannon_Switch UnActive -> Switch_On")" ] || fail "the Thief's use did not activate the cannon's switch"
has "MecaCowCannon CowCannon : a cow shot at team [12], landing in" "the cannon never shot"
has "MecaCowCannon CowCannon : the cow lands on (Thief|Wizard|Executioner) at" "the cannon's cow never landed"
# Sensor: its patch entered by the Thief sent to its node's cell, it goes
# in, and its link spawns the zone's monsters.
entered=$(step_of "Sensor_Area Area_Empty -> Area_In")
[ -n "$entered" ] || fail "nobody entered the sensor's patch"
[ "$(step_of "Sensor Sensor_Leave -> Sensor_Enter")" = $((entered + 1)) ] || fail "the sensor was not entered"
[ -n "$(step_of "Sensor Sensor_Enter -> Sensor_In")" ] || fail "the sensor did not go in"
# The Thief stands on the patch until it walks away: the patch is entered
# once and left once, never flipping while someone stands on it.
[ "$(grep -cE "MecaManager : Sensor_Area Area_(In|Empty) -> " "$LOG")" -eq 2 ] ||
    fail "the sensor's patch changed other than once in and once out: $(grep -E "Sensor_Area Area_" "$LOG")"
has "MecaSpawnZone MonsterSpawn_1 : spawns 1 elements and 0 cases at step $((entered + 2))$" \
    "the sensor did not spawn the monsters"
[ "$(grep -A6 "MecaSpawnZone MonsterSpawn_1 : spawns 1 elements and 0 cases at step $((entered + 2))$" "$LOG" |
    grep -c "Monster BigDaddy")" -eq 2 ] || fail "the sensor's spawn did not make its two monsters"
# Trap: the plate stepped on starts the trap, which fires its projectile.
plate=$(step_of "TrapPlate Area_Empty -> Area_In")
[ -n "$plate" ] || fail "nobody stepped on the trap's plate"
[ "$(step_of "LevelTrap Trap_Disable -> Trap_Competence")" = $((plate + 1)) ] || fail "the plate did not start the trap"
has "MecaTrap LevelTrap : TrapFire shot from" "the trap did not fire"
grep -q "MecaTrap LevelTrap : TrapFire made no shot" "$LOG" && fail "a shot of the trap launched nothing"
# Gate: the Executioner's strikes take its hit points, then its switch and
# the sensor open it.
has "MecaBreakableDoor Gate_BreakDoor : hit for [0-9.]+ by Executioner, [0-9.]+ HP left" "the strikes did not hit the gate"
[ -n "$(step_of "Gate_Switch Switch_Off -> Switch_On")" ] || fail "the gate's switch was not pulled"
[ -n "$(step_of "Gate_BreakDoor BreakableDoor_Close -> BreakableDoor_Open")" ] || fail "the gate did not open"
# Vase: the Thief sent to strike it walks to it and breaks it with a blow
# of its single hit point, and stops striking.
grep -qF "SetCurrentCommand (CHero::ReceiveCommandHit-2) Name : Thief (4)" "$TURNS" || fail "the Thief was not sent to the vase"
grep -qF "SetCurrentCommand (MecaBreakable::TakeDamage) Name : Thief (4)" "$TURNS" || fail "the vase's last blow did not stop the Thief"
has "MecaBreakable Vase : hit for [0-9.]+ by Thief, 0 HP left" "the Thief's strike did not reach the vase"
hit=$(step_of "Vase Breakable_Normal -> Breakable_Hit")
[ -n "$hit" ] && [ "$(step_of "Vase Breakable_Hit -> Breakable_Broken")" = "$hit" ] || fail "the vase did not break"
# Spawn and crate zones at load.
has "MecaSpawnZone MonsterSpawn_2 : spawns 1 elements and 0 cases at step 0$" "the monster zone did not spawn at load"
for crate in "Crate_1 Crate" "Crate_2 Barrel"; do
    set -- $crate
    grep -A3 "MecaSpawnZone $1 : spawns 0 elements and 1 cases at step 0$" "$LOG" | grep -q "Case $2 (" ||
        fail "the zone $1 did not lay its $2"
done

shot="$(ls "$USER_FOLDER"/*_001.png 2> /dev/null)"
[ -s "$shot" ] || fail "no screenshot"
grep -qF "SetCurrentCommand (ThrowableActor::SetCarrier) Name : Wizard (0)" "$TURNS" || fail "the Wizard did not take the treasure"
# The treasure's brown (its texture's, lit or in shade: its faces turn with
# the Wizard's heading; the wall behind him is a blue grey) just under the
# top of the Wizard's model, the treasure included.
read -r feet top < <(sed -n 's/.*Screenshot hero Wizard (0) from [0-9.]* \([0-9.]*\) to [0-9.]* \([0-9.]*\),.*/\1 \2/p' "$LOG")
[ -n "$top" ] || fail "the log does not place the Wizard in the picture"
x=$(sed -n 's/.*Screenshot hero Wizard (0) from \([0-9]*\).*/\1/p' "$LOG")
y=${top%.*}
"$TOOL" "$shot" "carried=$((x - 14)),$((y + 8)),28,$(((${feet%.*} - y) / 3)):150,100,60:80px" ||
    fail "the treasure is not seen over the Wizard's head"
# His life bar and name plate stand above what he holds, where they hide none
# of it: the bar ends above the rows where the treasure's brown is read, the
# plate above the bar, and no bar green lies on the upper half of him.
read -r bar_y bar_h plate_y plate_h < <(sed -n 's/.*Screenshot life bar [^ ]* over Wizard (0) at [0-9.]* \([0-9.]*\) [0-9.]* \([0-9.]*\), plate at [0-9.]* \([0-9.]*\) [0-9.]* \([0-9.]*\)$/\1 \2 \3 \4/p' "$LOG")
[ -n "$plate_h" ] || fail "the log does not place the Wizard's life bar and plate in the picture"
awk -v b="$bar_y" -v bh="$bar_h" -v p="$plate_y" -v ph="$plate_h" -v top="$top" \
    'BEGIN { exit !(b + bh <= top + 8 && p + ph <= b + 1) }' ||
    fail "the Wizard's life bar ($bar_y + $bar_h) or plate ($plate_y + $plate_h) covers the treasure at $top + 8"
! "$TOOL" "$shot" "bar=$((x - 14)),$y,28,$(((${feet%.*} - y) / 2)):87,151,0:20px" > "$WORK/bar" ||
    fail "a life bar is drawn on the carried treasure: $(cat "$WORK/bar")"
# The sensor's patch is drawn orange where it senses, under the Thief who
# stands on it (at the picture's right edge).
read -r fx fy < <(sed -n 's/.*Screenshot hero Thief (3) from \([0-9]*\)[0-9.]* \([0-9]*\).*/\1 \2/p' "$LOG")
[ -n "$fy" ] || fail "the log does not place the Thief on the sensor's patch in the picture"
x0=$((fx > 80 ? fx - 80 : 0))
x1=$((fx + 80 < 1024 ? fx + 80 : 1024))
"$TOOL" "$shot" "patch=$x0,$((fy - 40)),$((x1 - x0)),80:255,106,28:1000px" || fail "the sensor's patch is not seen under the Thief"
[ -n "${SKARVEL_SCREENSHOT_DIR:-}" ] && mkdir -p "$SKARVEL_SCREENSHOT_DIR" && cp "$shot" "$SKARVEL_SCREENSHOT_DIR/LevelMechanisms.png"
exit 0
