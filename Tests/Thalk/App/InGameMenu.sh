#!/usr/bin/env bash
# Demo_Tokyo launched directly with the game's GUI on an off-screen GL device,
# keys and mouse scripted: the HUD's MENU button opens the in-game menu, its
# options button (the pointer moved onto it and clicked within one frame)
# swaps it for the options window, Escape goes back to the menu (shown in the
# screenshot), and its quit button leaves the match: the match ends, unloads
# and the run ends with 0 (a direct launch has no menus to return to).
# Usage: InGameMenu.sh <program> <project root> <GuiRegionPixels tool>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$3"
cd "$ROOT" || exit 1
# At 1024 x 768 the HUD's MENU button sits at 41 x 19, the menu's options
# button at 512 x 346, its quit button at 512 x 492; DIK 0x01 is Escape. The events count frames, not match
# steps: the picture comes from Alt+P of the same script.
source "$(dirname "$0")/ScriptedEvents.sh"
{
    click 200 41 19
    # The pointer moved and pressed within one frame clicks where it was moved to.
    printf '240 CursorTo 512 346\n240 MouseButton 0 1\n240 MouseButton 0 0\n'
    key 280 0x01
    alt_key 320 0x19
    click 360 512 492
} > "$WORK/events"
export SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events"
SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo \
    -match_script Tests/Thalk/App/Data/InGameMenu.txt -match_seed 11 > "$WORK/out" 2> "$WORK/err" ||
    fail "the run failed"
EXPECTED="menu open|menu closed|options open|menu open|menu closed|the player leaves the match (game 0)"
GOT="$(grep -oE "Match HUD: (menu|options|the player).*" "$WORK/out" | sed 's/^Match HUD: //' | paste -sd '|')"
[ "$GOT" = "$EXPECTED" ] || fail "the menu's lines are \"$GOT\", expected \"$EXPECTED\""
for line in "OnMatchEnd : kind 3" "Enter CStateGameMatchUnload"; do
    grep -qF -- "$line" "$WORK/out" || fail "the log does not show \"$line\""
done
SHOT="$(ls "$USER_FOLDER"/*_001.jpg 2> /dev/null)"
[ -n "$SHOT" ] || fail "no screenshot was written"
# The menu's golden frame and its first button over the scene.
"$TOOL" "$SHOT" MenuFrame=364,180,3,380:200,160,80:50 FirstButton=420,235,180,25:95,65,40:50 ||
    fail "the picture does not show the menu"
exit 0
