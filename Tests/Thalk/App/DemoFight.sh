#!/usr/bin/env bash
# Demo_Tokyo launched directly with two heroes a team and the committed fight
# script: the heroes are launched at their teams' spawn points, the
# Executioner of team 1 pulls the switch that opens the corridor's door, three heroes buy a
# competence and cast it (the Wizard's Fireball through its incantation, the
# Thief's PoisonBlade through the jinx state to its launch), the pairs
# exchange blows across the corridor, each landing at half the hit period,
# with their damage draws, heroes die and come back at their spawn point; two runs from the same seed write byte-identical
# checksum files and turn logs.
# Usage: DemoFight.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

SCRIPT="Tests/Thalk/App/Data/DemoFight.txt"
OUT="$(realpath --relative-to="$ROOT" "$WORK")"

run()
{
    mkdir -p "$WORK/$1"
    XDG_DOCUMENTS_DIR="$WORK/$1/Documents" within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script "$SCRIPT" \
        -match_checksums "$OUT/$1/checksums.txt" -match_turn_log "$OUT/$1/turns.txt" -match_seed 11 \
        > "$WORK/$1/out" 2> /dev/null &
}

run first
first=$!
sleep 1.1
run second
second=$!
wait "$first" || fail "the first run failed"
wait "$second" || fail "the second run failed"

LOG="$WORK/first/out"
TURNS="$WORK/first/turns.txt"
for line in "CMecanismManager::LaunchGame - GetConnectedPlayers=4" "Hero Wizard added to team 1" \
    "Hero Executioner added to team 1" "Hero Thief added to team 2" "Hero Executioner added to team 2" \
    "LOCALHERO=0 playerId=0" "LaunchGame OK"; do
    grep -qF -- "$line" "$LOG" || fail "the log does not show \"$line\""
done
# The script names the switch by its place in the mechanism list.
[ "$(grep -o 'MecaManager : created [^ ]* ([A-Za-z]*)' "$LOG" | sed -n 8p)" = "MecaManager : created Switch (Switch)" ] ||
    fail "the switch is no longer the eighth mechanism the script orders to use"
for line in "CCharacterStateIdle (CCharacterStateMecanism::Step-2) - Name : Executioner (1)" \
    "SetCurrentCommand (CHero::ReceiveCommandHit-1) Name : Thief (2)" \
    "SetCurrentCommand (CHero::ReceiveCommandUseFx-1) Name : Wizard 0" \
    "ChangeStateAndSetFx<CCharacterStateIncantation> (CCharacterState::CheckWishedState) - Name : Wizard 0" \
    "GetRandSync (CCharacter::GetDamage-1)" "GiveDamage (Hero-AttackMonster)" \
    "SetCurrentCommand (CCharacter::OnDeath)" "CCharacterStateIdle (CCharacter::ReloadCharacter)"; do
    grep -qF -- "$line" "$TURNS" || fail "the turn log does not show \"$line\""
done
# The Wizard's Fireball leaves its hands and hits: its damage draw.
grep -qF "GetRandSync (FXActor::GiveDamage-2) - Min : 18.000000 Max : 26.000000" "$TURNS" ||
    fail "the Fireball never hit"
grep -qF "FX actor FXTargetProjectil of Fireball shows" "$LOG" || fail "the Fireball flew as no projectile"
# A blow lands when the hit timer reaches half the hit period.
grep -q "GiveDamage (Hero-AttackMonster) .* m_iTimerSpeedAttackHero: 400, HitDuration/2 = 400.000000" "$TURNS" ||
    fail "no blow landed at half its period"
[ "$(grep -c "ReceiveCommandHit" "$TURNS")" -eq 4 ] || fail "not every attack order reached its hero"
[ "$(grep -c "SetCurrentCommand (CCharacter::OnDeath)" "$TURNS")" -ge 2 ] || fail "fewer than two heroes died"
check_same_runs 760
exit 0
