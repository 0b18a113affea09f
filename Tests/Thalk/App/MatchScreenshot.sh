#!/usr/bin/env bash
# Demo_Tokyo launched directly on an off-screen GL device: the heroes are
# created in their looks, a screenshot line writes a PNG picture through the
# renderer actor, and the picture shows the lit floor and walls around each
# hero where the camera puts it, each hero in its body colour with its ring, under its name plate.
# Usage: MatchScreenshot.sh <program> <project root> <ScreenshotPixels tool>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$3"
cd "$ROOT" || exit 1

SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo \
    -match_script Tests/Thalk/App/Data/MatchScreenshot.txt > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
for line in "Wizard in its skin: parts Head 1 Hero 1, weapon 1" "Thief in its skin: parts Head 1 Hero 0, weapon 1" \
    "Executioner in its skin: parts Head 2 Hero 0, weapon 0" "Screenshot at step 40"; do
    grep -qF -- "$line" "$WORK/out" || fail "the log does not show \"$line\""
done
SHOT="$(ls "$USER_FOLDER"/*_001.png 2> /dev/null)"
[ -n "$SHOT" ] || fail "no screenshot was written"
# The colours of Tools/GameData: the floor and wall textures, each class's
# body, the local hero's ring and the team-mates' team 1 rings.
"$TOOL" "$SHOT" "$WORK/out" 150,135,105 95,95,125 Wizard=150,70,200+90,170,255 Thief=60,170,70+40,110,255 \
    Executioner=210,120,40+40,110,255 || fail "the picture does not show the lit level and the heroes in their colours"
exit 0
