#!/usr/bin/env bash
# Demo_Tokyo with the monster fight's orders and a picture every five steps
# from step 470 to 640: the melee monster the Executioner kills goes into
# its death state at its death, its body stays drawn while its death plays,
# and it leaves the scene at its removal; the other monster stays.
# Usage: MonsterDeath.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

{
    grep -v ' quit$' Tests/Thalk/App/Data/MonsterFight.txt
    for step in $(seq 470 5 640); do printf '%d screenshot\n' "$step"; done
    printf '700 quit\n'
} > "$WORK/fight.txt"
within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script "$WORK/fight.txt" -match_seed 3 \
    > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
# One line a picture: what the melee monster is and does in it.
awk '
    /Screenshot at step/ { if (step != "") print step, seen; step = $5; sub(",", "", step); seen = "gone" }
    /Screenshot (monster|leaving) Gunter_Melee / {
        state = $(NF - 1); sub(",", "", state); seen = $3 "/" state "/" $NF
    }
    END { if (step != "") print step, seen }' "$WORK/out" > "$WORK/melee"
cat "$WORK/melee" | paste -sd ' '
grep -q "monster/CCharacterState[A-Za-z]*/drawn$" "$WORK/melee" || fail "the monster was never drawn alive"
grep -q "leaving/CCharacterStateDeath/drawn$" "$WORK/melee" || fail "the dead monster's body did not play its death"
grep -E "leaving/" "$WORK/melee" | grep -vq "leaving/CCharacterStateDeath/drawn$" &&
    fail "a dead monster was drawn in another state than its death"
[ "$(tail -n 1 "$WORK/melee" | awk '{ print $2 }')" = "gone" ] || fail "the dead monster did not leave the scene"
# In order: alive, dying, gone, and never back.
ORDER="$(awk '{ split($2, a, "/"); print a[1] }' "$WORK/melee" | uniq | paste -sd ' ')"
[ "$ORDER" = "monster leaving gone" ] || fail "the monster went through \"$ORDER\""
grep -q "Screenshot monster Gunter_Wizard (3) .*, drawn$" <(sed -n '/Screenshot at step 560/,$p' "$WORK/out") ||
    fail "the other monster is not drawn at the end"
exit 0
