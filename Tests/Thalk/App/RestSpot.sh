#!/usr/bin/env bash
# Demo_Tokyo launched directly on an off-screen GL device: the local hero
# rests, its rest spot is made under its model (a screenshot while it
# rests), and the walk that ends the rest removes the spot.
# Usage: RestSpot.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
cd "$ROOT" || exit 1

OUT="$(realpath --relative-to="$ROOT" "$WORK")"
SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script Tests/Thalk/App/Data/RestSpot.txt \
    -match_turn_log "$OUT/turns.txt" -match_seed 3 > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
for line in "Match : Wizard (0) rests, its rest spot is made" "Screenshot at step 60" \
    "Match : the rest spot of Wizard (0) leaves"; do
    grep -qF -- "$line" "$WORK/out" || fail "the log does not show \"$line\""
done
grep -qF "SetCurrentCommand (CHero::ChangeStateRest) Name : Wizard (0)" "$WORK/turns.txt" || fail "the Wizard did not rest"
SHOT="$(ls "$USER_FOLDER"/*.png 2> /dev/null | head -n 1)"
[ -n "$SHOT" ] || fail "no screenshot was written"
[ -n "${SKARVEL_SCREENSHOT_DIR:-}" ] && mkdir -p "$SKARVEL_SCREENSHOT_DIR" && cp "$SHOT" "$SKARVEL_SCREENSHOT_DIR/RestSpot.png"
exit 0
