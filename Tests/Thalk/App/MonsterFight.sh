#!/usr/bin/env bash
# Demo_Tokyo launched directly, headless, with the committed monster script:
# the placed melee monster is drawn by the Wizard's blow, chases it, leashes
# home once past its "ZM", is drawn again by the Executioner and dies,
# sharing its whole XP with both heroes; the placed caster aggroes the hero
# entering its radius, hits with its attack FX and casts competences drawn by
# weight, each draw in the turn log. Two runs with the same seed write the
# same checksums and turn logs.
# Usage: MonsterFight.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

run_script_twice Demo_Tokyo Tests/Thalk/App/Data/MonsterFight.txt 5

LOG="$WORK/first/out"
TURNS="$WORK/first/turns.txt"
grep -qF "Match script: the monster" "$LOG" && fail "a placed monster was refused"
for line in "CreateMonsterByName Gunter_Melee (2) at 10.000000 4.000000" \
    "CreateMonsterByName Gunter_Wizard (3) at 5.000000 9.000000" \
    "SetCurrentCommand (CHero::ReceiveCommandHit-1) Name : Wizard (0)" \
    "SetCurrentCommand (CMonster::TakeDamage) Name : Gunter_Melee (2)" \
    "SetCurrentCommand (CMonster::StepAI_Aggro-1) Name : Gunter_Melee (2)" \
    "SetCurrentCommand (CMonster::Enter_GoBack) Name : Gunter_Melee (2)" \
    "SetCurrentCommand (CMonster::StepAI_Normal_SearchTarget) Name : Gunter_Wizard (3)" \
    "GiveDamage (CMonster-AttackHero) - m_iTakeTime: 500, HitDuration/2 = 500.000000" \
    "GetRandSync (CMonster::ReloadSpellTimers) - Min : 2.000000 Max : 4.000000" \
    "GetRandSync (CMonster::LaunchSpellMonster) - Min : 0 Max : 5" \
    "SetCurrentCommand (CMonster::LaunchFXMonster) Name : Gunter_Wizard (3)" \
    "SetCurrentCommand (CCharacter::OnDeath) Gunter_Melee (2)" \
    "ShareExperience (CMonster::OnDeath) Gunter_Melee (2) : Wizard (0) gets 20.000000" \
    "ShareExperience (CMonster::OnDeath) Gunter_Melee (2) : Executioner (1) gets 20.000000"; do
    grep -qF -- "$line" "$TURNS" || fail "the turn log does not show \"$line\""
done
# The monster leashes home before it dies, and dies once.
leash=$(grep -nF "CMonster::Enter_GoBack) Name : Gunter_Melee (2)" "$TURNS" | head -n 1 | cut -d: -f1)
death=$(grep -nF "CCharacter::OnDeath) Gunter_Melee (2)" "$TURNS" | head -n 1 | cut -d: -f1)
[ "$leash" -lt "$death" ] || fail "the melee monster died before it leashed home"
[ "$(grep -cF "CCharacter::OnDeath) Gunter_Melee (2)" "$TURNS")" -eq 1 ] || fail "the melee monster died more than once"
# Each competence cast follows its weighted draw.
[ "$(grep -cF "GetRandSync (CMonster::LaunchSpellMonster)" "$TURNS")" -ge 2 ] || fail "fewer than two competences were drawn"
check_same_runs 640
exit 0
