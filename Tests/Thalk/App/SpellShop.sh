#!/usr/bin/env bash
# Demo_Tokyo launched directly with the game's GUI on an off-screen GL device,
# the mouse scripted: a click on the Wizard's first free spell slot opens the
# spell shop, a click on its first entry learns Fireball, and the purchase
# order, run by the match, fills slot 0 and spends the one point. A click on
# the second slot opens the shop again; FrostBolt is refused for want of
# points and the shop stays open for the screenshot.
# Usage: SpellShop.sh <program> <project root> <GuiRegionPixels tool>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$3"
cd "$ROOT" || exit 1
# At 1024 x 768: the spell slots sit at 430 and 476 x 730 (Match/Sort1_Img,
# Sort2_Img), the shop's first two entries at 358 and 432 x 267. The events
# count frames, not match steps: the picture (Alt+P) and the end of the run
# (Alt+F4) come from the same script.
source "$(dirname "$0")/ScriptedEvents.sh"
{
    click 200 430 730
    click 240 358 267
    click 280 476 730
    click 320 432 267
    alt_key 360 0x19
    alt_key 400 0x3E
} > "$WORK/events"
export SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events"
SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo \
    -match_script Tests/Thalk/App/Data/SpellShop.txt -match_seed 11 > "$WORK/out" 2> "$WORK/err" ||
    fail "the run failed"
EXPECTED="Spell shop: open for slot 0|Spell shop: Fireball bought for slot 0|BuySlot Wizard (0) : Fireball in slot 0, 0 points left|Spell shop: open for slot 1|Spell shop: refused, NotEnoughPt"
GOT="$(grep -oE "Spell shop: .*|BuySlot .*" "$WORK/out" | paste -sd '|')"
[ "$GOT" = "$EXPECTED" ] || fail "the shop's lines are \"$GOT\", expected \"$EXPECTED\""
SHOT="$(ls "$USER_FOLDER"/*_001.jpg 2> /dev/null)"
[ -n "$SHOT" ] || fail "no screenshot was written"
# The shop's golden frame over the scene, and the learned Fireball's entry
# crossed out.
"$TOOL" "$SHOT" ShopFrame=313,170,3,340:200,160,80:50 LearnedEntry=330,232,60,70:230,30,30:5 ||
    fail "the picture does not show the open shop"
exit 0
