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
# Sort2_Img), the shop's first two entries at 358 and 432 x 267.
click() { printf '%d CursorTo %d %d\n%d MouseButton 0 1\n%d MouseButton 0 0\n' "$1" "$2" "$3" $(($1 + 2)) $(($1 + 4)); }
{ click 300 430 730; click 330 358 267; click 360 476 730; click 380 432 267; } > "$WORK/events"
export SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events"
SDL_VIDEODRIVER=offscreen timeout 80 "$PROGRAM" -level_name Demo_Tokyo \
    -match_script Tests/Thalk/App/Data/SpellShop.txt -match_seed 11 > "$WORK/out" 2> "$WORK/err" ||
    fail "the run failed"
EXPECTED="Spell shop: open for slot 0|Spell shop: Fireball bought for slot 0|BuySlot Wizard (0) : Fireball in slot 0, 0 points left|Spell shop: open for slot 1|Spell shop: refused, NotEnoughPt"
GOT="$(grep -oE "Spell shop: .*|BuySlot .*" "$WORK/out" | paste -sd '|')"
[ "$GOT" = "$EXPECTED" ] || fail "the shop's lines are \"$GOT\", expected \"$EXPECTED\""
SHOT="$(ls "$USER_FOLDER"/*_001.png 2> /dev/null)"
[ -n "$SHOT" ] || fail "no screenshot was written"
# The shop's golden frame over the scene, and the learned Fireball's entry
# crossed out.
"$TOOL" "$SHOT" ShopFrame=313,170,3,340:200,160,80:50 LearnedEntry=330,232,60,70:230,30,30:5 ||
    fail "the picture does not show the open shop"
exit 0
