#!/usr/bin/env bash
# Demo_Tokyo launched directly with the game's GUI on an off-screen GL device,
# the mouse scripted by the match script's input lines: the Wizard learns
# ChuteDetoile into its first spell slot through the shop, then a click on
# spell button 1 takes the spell up and a click on the ground beside the hero
# casts it there: the cast on the point is in the turn log, and the FX is
# launched on it.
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
grep -qE "ReceiveCommandUseFx-3\) Name : Wizard \(0\)" "$WORK/turns.txt" || fail "the spell was not cast on the point"
grep -qF "FX ChuteDetoile launched by Wizard at phase 1 on its point" "$WORK/out" || fail "the FX was not launched"
exit 0
