#!/usr/bin/env bash
# Demo_Tokyo launched directly on an off-screen GL device: the heroes are
# created in their looks, a screenshot line writes a PNG picture through the
# renderer actor, and the picture shows the level drawn around each hero
# where the camera puts it.
# Usage: MatchScreenshot.sh <program> <project root> <ScreenshotPixels tool>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$3"
cd "$ROOT" || exit 1

SDL_VIDEODRIVER=offscreen timeout 60 "$PROGRAM" -level_name Demo_Tokyo \
    -match_script Tests/Thalk/App/Data/MatchScreenshot.txt > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
for line in "Wizard in its skin: parts Belt 1 Hat 1, weapon 1" "Thief in its skin: parts Cloak 1 Hood 1, weapon 1" \
    "Executioner in its skin: parts Helmet 1 Pauldron 1, weapon 0" "Screenshot at step 40"; do
    grep -qF -- "$line" "$WORK/out" || fail "the log does not show \"$line\""
done
SHOT="$(ls "$USER_FOLDER"/*_001.png 2> /dev/null)"
[ -n "$SHOT" ] || fail "no screenshot was written"
"$TOOL" "$SHOT" "$WORK/out" || fail "the picture does not show the level around the heroes"
exit 0
