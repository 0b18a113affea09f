#!/usr/bin/env bash
# A PNG of every match screen in one variant (<width>x<height>_<en|fr>), each
# read back by its pixels and copied to $SKARVEL_SCREENSHOT_DIR as
# <NN_screen>.png. Three runs of Demo_Tokyo and Tuto01 launched directly with
# the game's GUI, the mouse and keys scripted by the match script's input
# lines at the variant's coordinates (the HUD's layouts are relative):
# - the fight of HudScreenshot.txt, recorded and kept in the menus: the spell
#   shop of the Wizard's second slot, the in-game menu, its options, the
#   cards of an action, a spell and an item button and of a team mate's
#   spell in his box, the HUD late in the fight, then the end-of-match
#   statistics;
# - that recording played back: the replay panel;
# - the tutorial level with its text box;
# - two rounds won on Demo_Tokyo: the match's result (at 1024 x 768).
# 1024 x 768 runs on the off-screen GL device, other sizes on an X server of
# their own with the player's options at that resolution; French is the
# player's language option.
# Usage: MatchTour.sh <program> <project root> <GuiRegionPixels tool> <variant>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$3"
VARIANT="$4"
[[ "$VARIANT" =~ ^([0-9]+)x([0-9]+)_(en|fr)$ ]] || fail "bad variant \"$VARIANT\""
W="${BASH_REMATCH[1]}"
H="${BASH_REMATCH[2]}"
LANGUAGE="$([ "${BASH_REMATCH[3]}" = fr ] && echo Fra || echo Eng)"
cd "$ROOT" || exit 1
OUT="$(realpath --relative-to="$ROOT" "$WORK")"
SHOT_DIR="${SKARVEL_SCREENSHOT_DIR:-$WORK/shots}"
mkdir -p "$SHOT_DIR"
rm -f "$SHOT_DIR"/*.png

# The tutorial runs beside the fight: on an X server of its own, so that its
# window does not take the fight's focus (an inactive window reads no input).
TUTORIAL_DISPLAY=""
if [ "$W" = 1024 ] && [ "$H" = 768 ]; then
    export SDL_VIDEODRIVER=offscreen
else
    start_display "$W" "$H"
    Xvfb -displayfd 4 -screen 0 "${W}x${H}x24" -nolisten tcp 4> "$WORK/display2" > "$WORK/xvfb2.err" 2>&1 &
    wait_for "$WORK/display2" "" || fail "no second X server: $(cat "$WORK/xvfb2.err")"
    TUTORIAL_DISPLAY=":$(head -n 1 "$WORK/display2")"
fi
export SKARVEL_DIRECTINPUT=script

# at <fx> <fy>: the pixel of the screen at that share of its width and height.
at() { awk -v fx="$1" -v fy="$2" -v w="$W" -v h="$H" 'BEGIN { printf "%d %d", fx * w, fy * h }'; }
# box <fx> <fy> <fw> <fh>: the region at those shares, as "x,y,w,h".
box()
{
    awk -v fx="$1" -v fy="$2" -v fw="$3" -v fh="$4" -v w="$W" -v h="$H" \
        'BEGIN { printf "%d,%d,%d,%d", fx * w, fy * h, (fw * w > 1 ? fw * w : 1), (fh * h > 1 ? fh * h : 1) }'
}
# Match script input lines of player 0 at a turn: in_click <turn> <fx> <fy>,
# in_key <turn> <DIK code>.
in_click()
{
    printf '%d 0 input 1 CursorTo %s\n%d 0 input 3 MouseButton 0 1\n%d 0 input 5 MouseButton 0 0\n' \
        "$1" "$(at "$2" "$3")" "$1" "$1"
}
in_key() { printf '%d 0 input 1 KeyDown %s\n%d 0 input 3 KeyUp %s\n' "$1" "$2" "$1" "$2"; }
# in_move <turn> <fx> <fy>: the cursor there, no button.
in_move() { printf '%d 0 input 1 CursorTo %s\n' "$1" "$(at "$2" "$3")"; }

# player_folder <name>: a user folder of its own holding the variant's options.
player_folder()
{
    mkdir -p "$WORK/$1/Documents/Skarvel"
    printf '<Config.xml><Options><Language>%s</Language><Video><Resolution>(%d,%d)</Resolution></Video></Options></Config.xml>\n' \
        "$LANGUAGE" "$W" "$H" > "$WORK/$1/Documents/Skarvel/Config.xml"
}
user_pngs() { ls "$WORK/$1/Documents/Skarvel"/*.png 2> /dev/null; }
# keep <png> <NN_screen>: checks the picture's size and keeps it as the screen's.
keep()
{
    [ -s "$1" ] || fail "no screenshot of $2"
    [ "$(od -An -tu1 -j16 -N8 "$1" | tr -s ' ')" = " 0 0 $((W / 256)) $((W % 256)) 0 0 $((H / 256)) $((H % 256))" ] ||
        fail "the screenshot of $2 is not $W x $H"
    cp "$1" "$SHOT_DIR/$2.png"
}
# check <NN_screen> <what> <name>=<fx>,<fy>,<fw>,<fh>:<r,g,b>:<share>...:
# the regions, at shares of the screen, hold enough pixels near the colours.
check()
{
    local shot="$SHOT_DIR/$1.png" what="$2" args=() region name rest
    shift 2
    for region in "$@"; do
        name="${region%%=*}"
        rest="${region#*=}"
        IFS=, read -r fx fy fw fh <<< "${rest%%:*}"
        args+=("$name=$(box "$fx" "$fy" "$fw" "$fh"):${rest#*:}")
    done
    "$TOOL" "$shot" "${args[@]}" > "$WORK/check.out" || fail "$what: $(tr '\n' ' ' < "$WORK/check.out")"
}

# The fight, recorded, with the player's keys and clicks; DIK codes: 0x01
# Escape, 0x03 the second spell's key (its empty slot opens the shop). The
# shop, the menu and its options come early, before the heroes meet, a
# second apart or more (a large screen may draw a few frames a second); the
# HUD's picture late, once two heroes died.
player_folder fight
{
    grep -vE '^[0-9]+ (screenshot|quit)$' Tests/Thalk/App/Data/HudScreenshot.txt
    # The team mate learns his first competence too (Stomp), which his box
    # shows by its category's picture.
    echo "3 1 order 18 8 0"
    in_key 30 0x03
    echo "60 screenshot"
    in_key 75 0x01
    in_key 100 0x01
    echo "140 screenshot"
    in_click 150 0.5 0.45
    echo "200 screenshot"
    in_key 215 0x01
    in_click 235 0.5 0.32375
    # The cards of the attack button, the first spell's (the Fireball
    # bought at turn 3) and the first item's, each a while after the cursor
    # came to rest on its button; then the cursor back over the level.
    in_move 250 0.185 0.95
    echo "275 screenshot"
    in_move 285 0.42 0.95
    echo "310 screenshot"
    in_move 320 0.74 0.95
    echo "345 screenshot"
    # The card of the mate's spell, over the first picture of his box.
    in_move 355 0.03 0.159
    echo "380 screenshot"
    in_move 390 0.5 0.45
    echo "700 screenshot"
    echo "705 end"
} > "$WORK/fight.txt"
: > "$WORK/fight.feed"
XDG_DOCUMENTS_DIR="$WORK/fight/Documents" SKARVEL_DIRECTINPUT_FEED="$WORK/fight.feed" within_deadline "$PROGRAM" \
    -level_name Demo_Tokyo -match_script "$OUT/fight.txt" -match_seed 11 -match_record -match_stay_in_menus \
    > "$WORK/fight.out" 2> "$WORK/fight.err" &
FIGHT=$!

# The tutorial level at the same time: its start actions show the text box.
player_folder tutorial
printf '40 screenshot\n45 quit\n' > "$WORK/tutorial.txt"
DISPLAY="${TUTORIAL_DISPLAY:-${DISPLAY:-}}" XDG_DOCUMENTS_DIR="$WORK/tutorial/Documents" within_deadline "$PROGRAM" \
    -level_name Tuto01 \
    -match_script "$OUT/tutorial.txt" > "$WORK/tutorial.out" 2> "$WORK/tutorial.err" || fail "the tutorial run failed"
grep -qF "Tutorial box :" "$WORK/tutorial.out" || fail "the tutorial showed no text"
keep "$(user_pngs tutorial | head -n 1)" 07_Tutorial
# The text's letters in the box under the objective.
check 07_Tutorial "the tutorial's text" TutorialText=0.3,0.235,0.4,0.03:230,220,200:1

# Two rounds won by the local hero's team, beside the fight, on the
# off-screen device only (an X server's screen draws a few frames a second
# here, and a pop-up that still plays takes no other: the first round's
# would hold the match's result back): the result over the screen's middle
# 0.6 s after the second win, its zoom done, its word over its echoes.
if [ -z "$TUTORIAL_DISPLAY" ]; then
    player_folder result
    printf 'player 1 Executioner 2\n40 level WIN\n260 level WIN\n272 screenshot\n277 quit\n' > "$WORK/result.txt"
    XDG_DOCUMENTS_DIR="$WORK/result/Documents" within_deadline "$PROGRAM" \
        -level_name Demo_Tokyo -match_script "$OUT/result.txt" > "$WORK/result.out" 2> "$WORK/result.err" ||
        fail "the result run failed"
    grep -qF "Match HUD result: won" "$WORK/result.out" || fail "the HUD showed no won match"
    keep "$(user_pngs result | head -n 1)" 10_MatchWon
    # The ribbon's green at its left, its word's pale letters in the middle.
    check 10_MatchWon "the match's result" Ribbon=0.3,0.47,0.05,0.06:40,100,52:40 \
        Word=0.4,0.47,0.2,0.06:255,230,160:2
fi

# The statistics once the match ended: their help answered, a picture, Alt+F4.
while in_time; do
    grep -qF "screen ENDSTAT after" "$WORK/fight.out" && break
    kill -0 "$FIGHT" 2> /dev/null || break
    sleep 0.05
done
grep -qF "screen ENDSTAT after" "$WORK/fight.out" || fail "the menus did not open on the statistics"
while in_time && ! grep -qF "Start menus: box TITLE_HELP_ENDSTAT" "$WORK/fight.out"; do
    sleep 0.05
done
# The match fades into the menus: the help answered and the picture once no fade runs.
printf '%s\n' "$(await 1; key 5 0x1C; await 15; shot_keys 20; quit_at 45)" >> "$WORK/fight.feed"
wait "$FIGHT"
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "the fight's run failed with $STATUS: $(tail -n 5 "$WORK/fight.out")"
mapfile -t PNGS < <(user_pngs fight)
[ "${#PNGS[@]}" -eq 9 ] || fail "${#PNGS[@]} screenshots of the fight, expected 9"
for line in "Spell shop: open for slot 1" "Match HUD: menu open" "Match HUD: options open" \
    "Match HUD card: Attack" "Match HUD card: Fireball" "Match HUD card: ElixirVie" "Match HUD card: Alteration"; do
    grep -qF -- "$line" "$WORK/fight.out" || fail "the fight's log does not show \"$line\""
done
# The mate's spell card names its category in the player's language.
grep -qF "Tool tip shown: $([ "$LANGUAGE" = Fra ] && echo Altération || echo Alteration) (" "$WORK/fight.out" ||
    fail "the mate's spell card is not titled by its category: $(grep -F "Tool tip shown" "$WORK/fight.out" | tail -n 1)"
# The kill feed's line in either language.
grep -qE "Match HUD line: .*Player0.*Player2" "$WORK/fight.out" || fail "the HUD told no kill of Player2 by Player0"
keep "${PNGS[0]}" 04_SpellShop
keep "${PNGS[1]}" 05_InGameMenu
keep "${PNGS[2]}" 06_InGameOptions
keep "${PNGS[3]}" 11_ActionCard
keep "${PNGS[4]}" 12_SpellCard
keep "${PNGS[5]}" 13_ItemCard
keep "${PNGS[6]}" 14_TeamSpellCard
keep "${PNGS[7]}" 02_Match
keep "${PNGS[8]}" 08_EndStats
# The colours of Tools/GuiData (MatchLayouts.py, EndStatsLayouts.py) where
# the layouts put their windows, at shares of the screen: the score banner,
# the first button of the row at the top left, the mini-map's parchment,
# the mana bar; the first spell button holds the Fireball the match script
# bought at turn 3, its picture's Wizard blue (not the gold ring of a slot
# still to fill), in the replay too.
HUD=(Banner=0.332,0.039,0.332,0.0326:60,128,60:50 MenuButton=0.008,0.012,0.015,0.025:90,62,40:60
    MiniMap=0.72,0.1,0.04,0.05:52,42,27:30 Mana=0.334,0.878,0.234,0.013:48,80,208:60
    LearntSpell=0.40,0.92,0.04,0.06:45,70,165:20)
# The lit floor around the hero: the scene is drawn.
FLOOR=Floor=0.45,0.6,0.1,0.05:131,103,89:20
# The kill feed's second line: the Wizard (blue, at the line's start) killed
# the Thief (red, further on the line).
# The hero panel: the experience the kills gave in its gold bar under the
# mana, the level's letters beside the values; the action buttons' pictures:
# the attack's steel sword, the move's pale footprints; the stat panel's
# first two rows: the mana regeneration's blue drop, the life's red heart.
check 02_Match "the HUD over the fight" "${HUD[@]}" "$FLOOR" \
    KillFeedKiller=0.01,0.87,0.06,0.025:51,102,255:2 KillFeedVictim=0.085,0.875,0.075,0.015:255,0,0:2 \
    Experience=0.335,0.903,0.24,0.008:208,160,48:3 Level=0.645,0.86,0.05,0.05:235,220,185:1 \
    AttackSword=0.168,0.925,0.035,0.05:200,206,214:3 MoveSteps=0.258,0.925,0.035,0.05:240,226,190:3 \
    ManaRegenDrop=0.01,0.466,0.016,0.02:70,150,255:10 LifeRegenHeart=0.01,0.488,0.016,0.02:220,50,50:10
# The three cards over the buttons, at 1024 x 768 (a card's height follows
# its texts' lines): the card's dark ground where the scene shows otherwise
# and its title's letters, centred in the title's box; the elixir's rose
# vial on its picture's dark ground.
CARD=40,38,26
TITLE=200,185,150
if [ -z "$TUTORIAL_DISPLAY" ]; then
    check 11_ActionCard "the attack button's card" Card=0.199,0.9,0.149,0.019:$CARD:80 \
        Title=0.189,0.879,0.06,0.02:$TITLE:2
    check 12_SpellCard "the Fireball's card" Card=0.439,0.789,0.149,0.03:$CARD:80 Title=0.425,0.784,0.069,0.02:$TITLE:2
    check 13_ItemCard "the elixir's card" ItemIcon=0.683,0.858,0.018,0.025:232,120,136:10 \
        Title=0.548,0.857,0.06,0.018:$TITLE:4
    # The mate's card beside his box's first picture (the category's red
    # disc): its title's letters where the scene's dark shows otherwise.
    check 14_TeamSpellCard "the mate's spell card" Title=0.0664,0.1745,0.0586,0.0182:$TITLE:2 \
        Category=0.0195,0.1458,0.0195,0.026:255,70,70:5
fi
# The shop's thirteen entries, each its competence's picture on the blue
# ground of its frame.
check 04_SpellShop "the open spell shop" "${HUD[@]}" Entries=0.32,0.3,0.36,0.38:40,50,140:20
check 05_InGameMenu "the in-game menu" "${HUD[@]}" FirstButton=0.41,0.306,0.176,0.0326:95,65,40:50
# The options window: its title's letters over its back button.
check 06_InGameOptions "the in-game options" "${HUD[@]}" BackButton=0.43,0.47,0.06,0.03:95,65,40:50 \
    Title=0.45,0.385,0.1,0.04:$TITLE:3
# The stars of the best cells in the first team's table, the gold of the
# local player's name over its column.
check 08_EndStats "the statistics" Stars=0.34,0.33,0.08,0.35:255,200,0:60px LocalPlayer=0.335,0.178,0.03,0.014:255,224,90:5

# The recording played back in a user folder of its own: the replay panel
# in the match script's picture.
REPLAYS="$WORK/fight/Documents/Skarvel/Replay"
NAME="$(sed -n 's:.*<Replay>\(.*\)</Replay>.*:\1:p' "$REPLAYS/ReplayList.xml" 2> /dev/null)"
[ -n "$NAME" ] && [ -s "$REPLAYS/$NAME.skv" ] || fail "the fight's recording listed no replay file"
player_folder replay
mkdir -p "$WORK/replay/Documents/Skarvel/Replay"
cp "$REPLAYS/$NAME.skv" "$WORK/replay/Documents/Skarvel/Replay/"
printf '60 screenshot\n80 end\n' > "$WORK/replay.txt"
XDG_DOCUMENTS_DIR="$WORK/replay/Documents" within_deadline "$PROGRAM" -level_name Demo_Tokyo \
    -match_script "$OUT/replay.txt" -match_replay "$NAME" > "$WORK/replay.out" 2> "$WORK/replay.err" ||
    fail "the playback run failed"
keep "$(user_pngs replay | tail -n 1)" 09_Replay
# The replay panel at the right edge: its pause button, and the first team's
# header drawn in its blue.
check 09_Replay "the replay panel" "${HUD[@]}" "$FLOOR" PauseButton=0.812,0.667,0.02,0.03:95,65,40:40 \
    FirstTeamHeader=0.808,0.35,0.05,0.03:0,0,255:5

exit 0
