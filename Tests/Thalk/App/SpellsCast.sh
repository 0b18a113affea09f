#!/usr/bin/env bash
# Demo_Tokyo launched directly on an off-screen GL device with the committed
# spells script: the Wizard learns ChuteDetoile and the ultimate Dispel with
# the points of level 4, its falling star hurts the Executioner, who curses
# it with Hex; its Dispel takes the curse away before its end, and its
# teleport puts it beside the Thief, where the screenshot shows it. Spells it
# has not learnt, or orders again in their cooldown, are refused with why.
# Usage: SpellsCast.sh <program> <project root> <ScreenshotPixels tool>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$3"
cd "$ROOT" || exit 1
OUT="$(realpath --relative-to="$ROOT" "$WORK")"

SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo \
    -match_script Tests/Thalk/App/Data/SpellsCast.txt -match_seed 11 -match_turn_log "$OUT/turns.txt" \
    > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
LOG="$WORK/out"
TURNS="$WORK/turns.txt"
# Level 4 gives four points: one for ChuteDetoile, two for the ultimate.
for line in "BuySlot Wizard (0) : ChuteDetoile in slot 0, 3 points left" \
    "BuySlot Wizard (0) : Dispel in slot 1, 1 points left" "BuySlot Executioner (1) : Hex in slot 0, 0 points left" \
    "Order refused: Wizard (0) has not learnt Summon_Vegas" "Order refused: Wizard (0) has not learnt Rock_Ball" \
    "FX ChuteDetoile launched by Wizard at phase 1 on Executioner" "FX Hex launched by Executioner at phase 1 on Wizard" \
    "State FX Curse on Wizard (0) for 6.000 s" "FX Teleport launched by Wizard at phase 1 on Thief"; do
    grep -qF -- "$line" "$LOG" || fail "the log does not show \"$line\""
done
grep -qF "FX Summon_Vegas launched" "$LOG" && fail "a spell the Wizard has not learnt was cast"
# The Dispel ordered again in its cooldown is refused, and told once.
[ "$(grep -cF "Order refused: Wizard (0) does not use Dispel: in cooldown" "$LOG")" -eq 1 ] ||
    fail "the Dispel's refusal in its cooldown is not told once"
# The falling star's damage draw, from its definition's range.
grep -qF "GetRandSync (FXActor::GiveDamage-2) - Min : 20.000000 Max : 30.000000" "$TURNS" ||
    fail "the falling star drew no damage"
# The curse ends on the Dispel's launch, with time left.
dispel=$(grep -nF "FX Dispel launched by Wizard at phase 1 on Wizard" "$LOG" | head -n 1 | cut -d: -f1)
ends=$(grep -nF "State FX Curse of Wizard (0) ends" "$LOG" | head -n 1 | cut -d: -f1)
[ -n "$dispel" ] && [ -n "$ends" ] && [ "$ends" -gt "$dispel" ] || fail "the Dispel did not take the curse away"
left=$(grep -F "ChacterName: Wizard - FxName : Curse New Current Duration" "$TURNS" | tail -n 1 | sed 's/.*: //')
awk -v t="$left" 'BEGIN { exit !(t > 0.5) }' || fail "the curse ran out by itself ($left s left)"
# The Wizard stands where the teleport put it when the picture is taken.
to=$(grep -oE "Teleport: Wizard \(0\) from [0-9.-]+ [0-9.-]+ to [0-9.-]+ [0-9.-]+ beside Thief \(2\)" "$LOG" |
    sed -E 's/.* to ([0-9.-]+) ([0-9.-]+) beside.*/\1 \2/')
[ -n "$to" ] || fail "the teleport moved nobody"
at=$(grep -oE "Screenshot hero Wizard \(0\) .* stepped at [0-9.-]+ [0-9.-]+" "$LOG" | sed -E 's/.* at ([0-9.-]+) ([0-9.-]+)$/\1 \2/')
awk -v a="$to" -v b="$at" 'BEGIN { split(a, p, " "); split(b, q, " "); d = (p[1] - q[1]) ^ 2 + (p[2] - q[2]) ^ 2;
    exit !(d < 0.01) }' || fail "the Wizard is at $at, not where the teleport put it ($to)"
take_png_shots 1
# The floor and wall colours of Tools/GameData, the Wizard in its body colour
# with the local hero's ring beside the Thief with its team 1 ring, the
# Executioner with its team 2 ring.
"$TOOL" "${SHOTS[0]}" "$LOG" 150,135,105 95,95,125 Wizard=150,70,200+90,170,255 Thief=60,170,70+40,110,255 \
    Executioner=210,120,40+230,40,40 ||
    fail "the picture does not show the Wizard beside the Thief"
exit 0
