#!/usr/bin/env bash
# The options chosen on the options screen, saved, kept and acting after a
# restart. The player's options file starts with a resolution of 1280 x 1024,
# which this display does not have (the game runs at the nearest mode it
# has, 1024 x 768). Logged in to the scripted server, the player opens the
# options screen: the first spell rebound to E, Apply; the audio-video tab,
# the resolution drop-down's 1024 x 768, its restart notice answered, Apply;
# the other tab (a screenshot), French in the language drop-down, Apply:
# the menus speak French at once, the top menu's tabs, the options' tabs,
# the chat's tabs and the left menu's shop button too (a screenshot);
# Alt+F4. The files hold the three. Started again: the login screen speaks French (its help in
# a screenshot of 1024 x 768). Then a level launched in the same user folder:
# 1, the first spell's old key, does nothing; E opens the spell shop for the
# first spell's empty slot.
# Usage: OptionsKeptAfterRestart.sh <program> <project root> <ScriptedGameCenter> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
TOOL="$4"
with_scripted_game_center "$SERVER" normal
mkdir -p "$USER_FOLDER"
printf '<Config.xml><Options><Video><Resolution>(1280,1024)</Resolution></Video></Options></Config.xml>\n' \
    > "$USER_FOLDER/Config.xml"
CONFIG="$USER_FOLDER/Config.xml"
INPUTS="$USER_FOLDER/Inputs/UserInputs.xml"

login_keys alice > "$WORK/events"
fed_program alice
option() { tr -d ' \n\r\t' < "$CONFIG" | grep -o "<$1>[^<]*</$1>" | head -n 1; }
fx1_keys()
{
    grep -o "<UseFx1>[^<]*</UseFx1>" "$USER_FOLDER/Inputs/Inputs.xml" | tr '\n' ' '
    grep -A1 "<Name>UseFx1</Name>" "$INPUTS" | grep -o "<Key>[^<]*</Key>" | tr '\n' ' '
}

until_out "screen HOME after LOGIN" || fail "home was not reached"
[ "$(option Resolution)" = "<Resolution>(1280,1024)</Resolution>" ] || fail "the resolution to change: $(option Resolution)"
# At 1024 x 768 (Tools/GuiData/OptionLayouts.py): home's help answered, the
# top menu's options tab (461, 30), its help; the first spell's row (600,
# 435) double-clicked, E (0x12), Apply (562, 641).
feed alice "$(key 1 0x1C; click 20 461 30)"
until_out "screen OPTION after HOME" || fail "the options screen did not open"
feed alice "$(key 10 0x1C; double_click 30 600 435; key 60 0x12; click 90 562 641)"
while in_time; do [ "$(fx1_keys)" = "<UseFx1>(SINGLE,KEY_E)</UseFx1> <Key>(SINGLE,KEY_E)</Key> " ] && break; sleep 0.05; done
[ "$(fx1_keys)" = "<UseFx1>(SINGLE,KEY_E)</UseFx1> <Key>(SINGLE,KEY_E)</Key> " ] ||
    fail "Apply did not write E for the first spell: $(fx1_keys)"
# The audio-video tab (606, 161); the resolution's drop-down (740, 275),
# its one entry (700, 288), the restart notice answered; Apply and its box.
feed alice "$(click 1 606 161; click 30 740 275; click 60 700 288)"
until_out "Start menus: box CHANGE_RESOLUTION_NEED_RESTART" || fail "no restart notice for the resolution"
feed alice "$(key 10 0x1C; click 40 562 641)"
until_out "Start menus: box CHANGERSAVED_TITLE" || fail "the resolution's save was not told"
[ "$(option Resolution)" = "<Resolution>(1024,768)</Resolution>" ] || fail "the resolution saved: $(option Resolution)"
# The other tab (846, 161), a screenshot in English; the language's
# drop-down, French its first entry; Apply and its box; a screenshot in
# French. The pointer leaves the tab before the English picture, so that the
# tab's hint does not cover its text.
shots() { ls "$USER_FOLDER"/*.png 2> /dev/null; }
snap() { shoot alice "${2:-}" "${3:-2}" && cp "$(last_shot alice)" "$WORK/$1.png"; }
snap english "$(key 1 0x1C; click 30 846 161; printf '40 CursorTo 900 700\n')" 60
feed alice "$(click 1 740 241; click 30 700 254; click 60 562 641)"
until_out "Start menus: box CHANGERSAVED_TITLE" 2 || fail "the language's save was not told"
[ "$(option Language)" = "<Language>Fra</Language>" ] || fail "the language saved: $(option Language)"
snap french "$(key 1 0x1C)" 30
feed alice "$(quit_at 10)"
until_ended "$PID" || fail "the program did not quit"
wait "$PID" || fail "the options run failed"

# At 1024 x 768 (Tools/GuiData/StartMenuLayouts.py, OptionLayouts.py,
# ChatLayouts.py), the texts in French where the English
# ones leave the place empty: the top menu's "Trouver" and "Chercher" start
# left of "Find" (810..) and "Search" (583..); the options' "Commandes"
# left of "Controls" (340..), the stem of "Divers"'s i at x 837 where
# "Other" has none; the left menu's "Boutique" left of "Shop" (88..); the
# chat's second tab "Recherche" left of "Search" (99..).
share() { region_share "$TOOL" "$@"; }
TEXT=232,216,176
for region in 796,16,12,12 577,24,5,11 326,154,12,14 837,156,1,11 75,384,12,16 88,606,9,14; do
    [ "$(share "$WORK/english.png" "$region:$TEXT")" -le 2 ] && [ "$(share "$WORK/french.png" "$region:$TEXT")" -ge 8 ] ||
        fail "the French text at $region did not replace the English one"
done

# Started again: the login screen and its help in French.
rm -f "$USER_FOLDER"/Skarvel*000.log "$USER_FOLDER"/*.png
{
    shot_keys 150
    quit_at 200
} > "$WORK/events"
SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events" SDL_VIDEODRIVER=offscreen within_deadline \
    "$PROGRAM" > "$WORK/out" 2> "$WORK/err" || fail "the second run failed"
take_png_shots 1
[ "$(od -An -tu1 -j16 -N8 "${SHOTS[0]}" | tr -s ' ')" = " 0 0 4 0 0 0 3 0" ] || fail "the screenshot is not 1024 x 768"
# At 1024 x 768 (Tools/GuiData/StartMenuLayouts.py): the login box's "Mot de
# passe" reaches past where "Password" ends, and its button's "Connexion"
# starts left of where "Log in" does; the English texts leave both empty.
"$TOOL" "${SHOTS[0]}" PasswordTail=706,344,22,14:230,220,200:4 ConnexionLeft=764,572,9,16:230,220,200:4 ||
    fail "the login screen does not show its French texts"
[ "$(option Language)" = "<Language>Fra</Language>" ] && [ "$(option Resolution)" = "<Resolution>(1024,768)</Resolution>" ] ||
    fail "the options after a restart: $(option Language) $(option Resolution)"

# A level launched in the same user folder: 1 (0x02), then E (0x12).
printf '3000 quit\n' > match.txt
{
    key 200 0x02
    key 260 0x12
    quit_at 330
} > "$WORK/events"
SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events" SDL_VIDEODRIVER=offscreen within_deadline \
    "$PROGRAM" -level_name Demo_Tokyo -match_script match.txt -match_seed 11 > "$WORK/out" 2> "$WORK/err" ||
    fail "the match run failed"
SHOPS="$(grep -oE "Spell shop: open for slot [0-9]+" "$WORK/out" | paste -sd '|')"
[ "$SHOPS" = "Spell shop: open for slot 0" ] || fail "the keys 1 and E opened \"$SHOPS\", expected the first slot's shop once"
echo "options kept after a restart ok"
