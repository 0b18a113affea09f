#!/usr/bin/env bash
# Demo_Tokyo launched directly with the game's GUI on an off-screen GL device.
# A level given at start has no briefing: the first screenshot, two steps in,
# shows the preparation's end ("Time to go!" in the alert, fading) over the
# clock at 00:00. A screenshot line late in the fight of MatchHud.txt writes
# a PNG picture in which the match HUD is drawn over the scene where its
# layout puts it: the team score windows with the clock at the script's time,
# the local hero's life and mana bars, the name bars over the heroes (a long
# name cut to the plate's widest text, and in the team mate's team box to
# the box) and the kill feed's two lines, left of the hero panel. A third,
# once the player clicked the Statistics button, shows that panel over the
# plates and clear of the mini-map.
# Usage: HudScreenshot.sh <program> <project root> <GuiRegionPixels tool>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$3"
cd "$ROOT" || exit 1

OUT="$(realpath --relative-to="$ROOT" "$WORK")"
# After the fight's picture, the local player opens the Statistics panel
# (its button at 128 x 19 at 1024 x 768): the panel covers the plates and
# markers under it. The match tour plays the same fight: these lines are
# this run's own.
{
    grep -vE '^[0-9]+ quit$' Tests/Thalk/App/Data/HudScreenshot.txt
    printf '661 0 input %s\n' "1 CursorTo 128 19" "2 MouseButton 0 1" "4 MouseButton 0 0"
    printf '670 screenshot\n675 quit\n'
} > "$WORK/script.txt"
SKARVEL_DIRECTINPUT=script SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo \
    -match_script "$OUT/script.txt" -match_seed 11 > "$WORK/out" 2> "$WORK/err" ||
    fail "the run failed"
for line in "Match HUD: shown" "Screenshot at step 660" "Match HUD line: Player0 killed Player2."; do
    grep -qF -- "$line" "$WORK/out" || fail "the log does not show \"$line\""
done
START="$(ls "$USER_FOLDER"/*_001.png 2> /dev/null)"
SHOT="$(ls "$USER_FOLDER"/*_002.png 2> /dev/null)"
STATS="$(ls "$USER_FOLDER"/*_003.png 2> /dev/null)"
[ -n "$START" ] && [ -n "$SHOT" ] && [ -n "$STATS" ] || fail "not three screenshots written"
mkdir -p "${SKARVEL_SCREENSHOT_DIR:-$WORK/shots}"
for shot in "$START" "$SHOT" "$STATS"; do
    cp "$shot" "${SKARVEL_SCREENSHOT_DIR:-$WORK/shots}/HudScreenshot-$(basename "$shot")"
done
# What the HUD's texts read at each screenshot (the log lists them).
shown() {
    grep -o 'Screenshot .*' "$WORK/out" |
        awk -v step="$1" -v window="$2" '$2 == "at" && $3 == "step" { at = ($4 == step ",") }
            at && $2 == "window" && $3 == window { text = $0; sub(/.* text /, "", text); print $10, text }'
}
ALERT="$(shown 2 Match/Alert)"
[[ "$ALERT" =~ ^(0\.[1-9][0-9]*|1\.000)\ Time\ to\ go!$ ]] ||
    fail "the match's start shows no fading \"Time to go!\" alert: '$ALERT'"
[ "$(shown 2 Match/BackgroundMenu/TimeElapsed)" = "1.000 00:00" ] || fail "the clock does not start at 00:00"
# 660 steps of 50 ms: 33 s. The clock counts the frames' time and drops what
# a tick leaves over a second, so a loaded machine's long frames leave it far
# behind (a sanitized build beside other tests read 00:09): it has run, and
# not past the steps' time.
[[ "$(shown 660 Match/BackgroundMenu/TimeElapsed)" =~ ^1\.000\ 00:(0[1-9]|[12][0-9]|3[0-3])$ ]] ||
    fail "the clock does not read the script's time: $(shown 660 Match/BackgroundMenu/TimeElapsed)"
[ -z "$(shown 660 Match/Alert)" ] || fail "the alert still shows late in the fight"
# The alert's golden letters (ffcc00) in the middle of the screen, gone
# later. How far the fade has gone at the first picture depends on how many
# frames the load took, so the letters are looked for in two tones: dimmed
# (a run with the fade at 0.58 or 0.73) and nearly whole (at 0.95).
alert_share() {
    local dim bright
    dim="$(region_share "$TOOL" "$1" 440,240,150,26:200,160,40)"
    bright="$(region_share "$TOOL" "$1" 440,240,150,26:225,180,30)"
    echo $((dim > bright ? dim : bright))
}
[ "$(alert_share "$START")" -ge 5 ] || fail "the start's picture shows no alert ($ALERT)"
[ "$(alert_share "$SHOT")" -eq 0 ] || fail "the alert still shows late in the fight"
# The hero panel's life bar takes its colour from the hero's life (the
# screenshot's log gives it).
LIFE="$(grep -o 'Screenshot .*' "$WORK/out" | sed -n '/^Screenshot at step 660/,$p' |
    awk '$2 == "bar" && $3 == "Match/Vie" { print $12; exit }')"
[ -n "$LIFE" ] || fail "the log gives no colour of the hero panel's life bar"
LIFE="$((16#${LIFE:2:2})),$((16#${LIFE:4:2})),$((16#${LIFE:6:2}))"
# A team-1 hero's name plate, in its team's blue, stands 24 pixels above its
# life bar and is centred on it: the region of the plate over the hero of a
# bar window, from where the picture's log places that bar.
plate() {
    grep -o 'Screenshot .*' "$WORK/out" | sed -n '/^Screenshot at step 660/,$p' |
        awk -v bar="$1/Two" '$2 == "bar" && $3 == bar { printf "%d,%d,100,10", $5 + $7 / 2 - 50, $6 - 24; exit }'
}
WIZARD_PLATE="$(plate "$(grep -o 'Screenshot life bar Match/Scene/Plates/BarLife[0-9]* over Wizard (0)' "$WORK/out" | tail -n 1 | awk '{ print $4 }')")"
EXECUTIONER_PLATE="$(plate "$(grep -o 'Screenshot life bar Match/Scene/Plates/BarLife[0-9]* over Executioner (1)' "$WORK/out" | tail -n 1 | awk '{ print $4 }')")"
[ -n "$WIZARD_PLATE" ] && [ -n "$EXECUTIONER_PLATE" ] || fail "the log places no life bar over the team-1 heroes"
# The plates' widths where the picture's log places them: the team mate's
# long name is cut to the plate's widest text (160 pixels and its banner's
# ends), the local hero's short one shows whole.
plate_width() {
    grep -o "Screenshot life bar Match/Scene/Plates/BarLife[0-9]* over $1 .*" "$WORK/out" | tail -n 1 |
        awk '{ for (i = 1; i < NF; ++i) if ($i == "plate" && $(i + 1) == "at") { print $(i + 4); exit } }'
}
EXECUTIONER_WIDTH="$(plate_width "Executioner (1)")"
WIZARD_WIDTH="$(plate_width "Wizard (0)")"
awk -v w="$EXECUTIONER_WIDTH" 'BEGIN { exit !(w >= 150 && w <= 200) }' ||
    fail "the long name's plate is ${EXECUTIONER_WIDTH:-not} wide"
awk -v w="$WIZARD_WIDTH" 'BEGIN { exit !(w >= 60 && w < 150) }' || fail "the short name's plate is ${WIZARD_WIDTH:-not} wide"
# The team box of the team mate cuts his long name as his plate does: a
# whole first part ending with "...".
TEAM_NAME="$(shown 660 Match/TeamBox/Player1/Name)"
[[ "$TEAM_NAME" == *"Wolfgang_Amadeus"*"..."* && "$TEAM_NAME" != *Vienna* ]] ||
    fail "the team box does not cut the long name: '$TEAM_NAME'"
# Colours of the HUD's image sets (Tools/GuiData/MatchLayouts.py) at 1024 x 768;
# the kill feed's newer line, the Wizard's kill of the Thief, under the first.
"$TOOL" "$SHOT" ScoreWindows=340,30,340,25:60,128,60:60 Clock=485,8,58,16:232,216,176:8 \
    HeroLife=342,656,25,12:$LIFE:60 HeroMana=342,674,240,10:48,80,208:60 \
    WizardPlate=$WIZARD_PLATE:51,102,255:40 ExecutionerPlate=$EXECUTIONER_PLATE:51,102,255:40 \
    KillFeedKiller=15,669,45,12:51,102,255:5 KillFeedVictim=140,669,60,12:255,0,0:5 ||
    fail "the picture does not show the match HUD over the scene"
# Once the Statistics button is clicked, the panel covers the plates and the
# markers under it (the Wizard's blue plate, seen in the second picture, is
# gone) and clears the mini-map: the red team's times, at its right end, read
# whole in their light letters.
"$TOOL" "$STATS" Face=400,400,200,100:38,32,28:90 RedTeamTimes=720,272,50,40:210,205,190:60px > "$WORK/pixels" ||
    fail "the Statistics panel does not show whole: $(cat "$WORK/pixels")"
! "$TOOL" "$STATS" WizardPlate=455,330,110,20:51,102,255:20px > "$WORK/pixels" ||
    fail "a plate is drawn over the Statistics panel: $(cat "$WORK/pixels")"
exit 0
