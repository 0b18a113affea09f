#!/usr/bin/env bash
# Demo_Tokyo launched directly on an off-screen GL device: the local hero
# rests, its rest spot is made under its model and drawn around it (a
# screenshot while it rests); the rest of a hero with full life and mana
# ends after a second and removes the spot, which a second screenshot no
# longer shows. The Wizard then walks below and left of the level's vase,
# whose leaf stands in the third screenshot, and breaks it with a strike:
# the leaf's broken clip sinks it out of the fourth.
# Usage: RestSpot.sh <program> <project root> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$3"
cd "$ROOT" || exit 1

OUT="$(realpath --relative-to="$ROOT" "$WORK")"
SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script Tests/Thalk/App/Data/RestSpot.txt \
    -match_turn_log "$OUT/turns.txt" -match_seed 3 > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
# The spot is made before the first screenshot and leaves before the second.
[ "$(grep -oE "Match : Wizard \(0\) rests, its rest spot is made|Screenshot at step [0-9]+|Match : the rest spot of Wizard \(0\) leaves" "$WORK/out" | tr '\n' ';')" = \
    "Match : Wizard (0) rests, its rest spot is made;Screenshot at step 14;Match : the rest spot of Wizard (0) leaves;Screenshot at step 60;Screenshot at step 200;Screenshot at step 300;" ] ||
    fail "the spot was not made, shot, removed and shot again in that order"
grep -qF "SetCurrentCommand (CHero::ChangeStateRest) Name : Wizard (0)" "$WORK/turns.txt" || fail "the Wizard did not rest"
take_png_shots 4
# The Wizard stands at the window's centre, its feet at 512 x 407 (the
# screenshot's own log line says so); the spot's green shell rises around
# its body, on either side of it.
[ "$(grep -cF "Screenshot hero Wizard (0) from 512.0 406.7" "$WORK/out")" -eq 4 ] || fail "the Wizard is not where the pictures are read"
for side in 494,372,10,24 520,372,10,24; do
    resting="$(region_share "$TOOL" "${SHOTS[0]}" "$side:140,220,110")"
    after="$(region_share "$TOOL" "${SHOTS[1]}" "$side:140,220,110")"
    [ "${resting:-0}" -ge 25 ] || fail "the rest spot is not seen beside the resting Wizard at $side (${resting:-?}% green)"
    [ "${after:-100}" -le 2 ] || fail "the rest spot is still seen after the rest at $side (${after:-?}% green)"
done
# The vase: standing one cell up and right of the Wizard, its teal leaf
# at 534 x 368 of the window; struck, it breaks at once and sinks.
[ "$(grep -c "Screenshot hero Wizard (0) from .*, stepped at 3.266 18.478" "$WORK/out")" -eq 2 ] ||
    fail "the Wizard did not stand below the vase for both of its pictures"
grep -qE "MecaManager : Vase Breakable_Hit -> Breakable_Broken at step (2[0-9][0-9])$" "$WORK/out" ||
    fail "the Wizard's strike did not break the vase between its pictures"
standing="$(region_share "$TOOL" "${SHOTS[2]}" 534,368,14,14:40,190,190)"
broken="$(region_share "$TOOL" "${SHOTS[3]}" 534,368,14,14:40,190,190)"
[ "${standing:-0}" -ge 25 ] || fail "the vase's leaf is not seen where it stands (${standing:-?}% teal)"
[ "${broken:-100}" -le 2 ] || fail "the broken vase's leaf is still seen (${broken:-?}% teal)"
exit 0
