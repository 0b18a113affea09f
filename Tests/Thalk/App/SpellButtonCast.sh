#!/usr/bin/env bash
# Demo_Tokyo launched directly with the game's GUI on an off-screen GL device,
# the mouse scripted by the match script's input lines: the Wizard learns
# ChuteDetoile into its first spell slot through the shop, then a click on
# spell button 1 takes the spell up and a click on a monster beside the hero
# casts it on the monster: the cast on the character is in the turn log, the
# FX is launched on the monster and draws its damage. The pictures show the
# spell buttons as the player sees them: once the spell is learnt, its slot
# holds the competence's picture and the free slots, with no spell point
# left, the grey closed slot; the inventory's elixirs and the class's charm
# their icons; after the cast, the slot under the cool-down's shade.
# Usage: SpellButtonCast.sh <program> <project root> <GuiRegionPixels tool>
source "$(dirname "$0")/ProgramRun.sh"
PIXELS="$3"
cd "$ROOT" || exit 1
OUT="$(realpath --relative-to="$ROOT" "$WORK")"
export SKARVEL_DIRECTINPUT=script
XDG_DOCUMENTS_DIR="$WORK/Documents" SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo \
    -match_script Tests/Thalk/App/Data/SpellButtonCast.txt -match_seed 11 -match_turn_log "$OUT/turns.txt" \
    > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
grep -qF "Spell shop: ChuteDetoile bought for slot 0" "$WORK/out" || fail "the spell was not bought"
grep -qF "BuySlot Wizard (0) : ChuteDetoile in slot 0, 0 points left" "$WORK/out" || fail "the purchase did not run"
grep -qF "ReceiveCommandUseFx-1) Name : Wizard 0" "$WORK/turns.txt" || fail "the spell was not cast on a character"
grep -qF "FX ChuteDetoile launched by Wizard at phase 1 on Gunter_Melee" "$WORK/out" || fail "the FX was not launched"
grep -qF "GetRandSync (FXActor::GiveDamage-2) - Min : 20.000000 Max : 30.000000" "$WORK/turns.txt" ||
    fail "the FX drew no damage"
! grep -hF "The HUD has no image" "$WORK/out" || fail "the HUD misses a picture"
mapfile -t SHOTS < <(ls "$WORK/Documents/Skarvel/"*.png 2> /dev/null)
[ "${#SHOTS[@]}" -eq 2 ] || fail "${#SHOTS[@]} pictures, expected 2"
mkdir -p "${SKARVEL_SCREENSHOT_DIR:-$WORK/shots}"
cp "${SHOTS[0]}" "${SKARVEL_SCREENSHOT_DIR:-$WORK/shots}/SpellButtonCast-learnt.png"
cp "${SHOTS[1]}" "${SKARVEL_SCREENSHOT_DIR:-$WORK/shots}/SpellButtonCast-cooldown.png"
# At 1024 x 768 the first spell button's picture at 414, 714 (32 x 32), the
# second button at 456, 710: the Wizard's blue of the competence's picture,
# the grey rim of the closed slot (the open slot's is gold); the shade's
# dark blue over the first button while the spell cools down. The first two
# item slots at 742 and 788, 712 (20 x 20): the life elixir's rose vial, the
# mana elixir's pale blue one, both greyed as elixirs are once the match plays
# (the missing picture's grey figure otherwise), a fifth of the slot on its
# dark ground; the third, at 834, 712, the
# Wizard's luck charm's sea green, not greyed.
"$PIXELS" "${SHOTS[0]}" Learnt=414,714,32,32:45,70,165:200px ClosedSlot=456,710,40,40:95,95,95:150px \
    LifeElixir=742,712,20,20:115,60,65:80px ManaElixir=788,712,20,20:60,75,120:80px \
    Charm=834,712,20,20:60,190,150:60 \
    > "$WORK/pixels" || fail "the learnt spell's buttons: $(tr '\n' ' ' < "$WORK/pixels")"
"$PIXELS" "${SHOTS[1]}" Shade=414,714,32,32:10,15,40:400px > "$WORK/pixels" ||
    fail "the cooling spell's button: $(tr '\n' ' ' < "$WORK/pixels")"
exit 0
