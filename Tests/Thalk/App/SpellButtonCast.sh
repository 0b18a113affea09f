#!/usr/bin/env bash
# Demo_Tokyo launched directly with the game's GUI on an off-screen GL device,
# the mouse scripted by the match script's input lines: the Wizard learns
# ChuteDetoile into its first spell slot through the shop, then a click on
# spell button 1 takes the spell up and a click on a monster beside the hero
# casts it on the monster: the cast on the character is in the turn log, the
# FX is launched on the monster and draws its damage.
# Usage: SpellButtonCast.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1
OUT="$(realpath --relative-to="$ROOT" "$WORK")"
export SKARVEL_DIRECTINPUT=script
SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo \
    -match_script Tests/Thalk/App/Data/SpellButtonCast.txt -match_seed 11 -match_turn_log "$OUT/turns.txt" \
    > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
grep -qF "Spell shop: ChuteDetoile bought for slot 0" "$WORK/out" || fail "the spell was not bought"
grep -qF "BuySlot Wizard (0) : ChuteDetoile in slot 0, 0 points left" "$WORK/out" || fail "the purchase did not run"
grep -qF "ReceiveCommandUseFx-1) Name : Wizard 0" "$WORK/turns.txt" || fail "the spell was not cast on a character"
grep -qF "FX ChuteDetoile launched by Wizard at phase 1 on Gunter_Melee" "$WORK/out" || fail "the FX was not launched"
grep -qF "GetRandSync (FXActor::GiveDamage-2) - Min : 20.000000 Max : 30.000000" "$WORK/turns.txt" ||
    fail "the FX drew no damage"
exit 0
