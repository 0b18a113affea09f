#!/usr/bin/env bash
# A tour of every start-menu screen in one display size and one language,
# against the scripted game-center server's game table, by scripted mouse and
# keys: the login screen with its first-visit help, the login itself, a wrong
# password's box; home with the hints of its empty look and mission slots and
# of its life's picture, and each of its panels; the top menu's friends,
# search, ranking, options (each tab), replays and learn-to-play screens; the
# deconnection question; hero creation and customisation, left by Back,
# which gives the join and create-game screens their side panels again; the
# join screen with a column head's hint, the create-game screen and the
# host's waiting room. Each screen gets a PNG
# screenshot, written to the output folder as <NN_screen>.png and checked by
# its pixels: the picture has the display's size, the screen's frames and
# texts stand where its layout puts them, and no label's text reaches its
# box's edge (where it would be cut), nor does a letter of the left menu's
# sliding advert reach the advert's edges.
# The layouts place their windows by fractions of the display: the clicks are
# given at 1024 x 768 and scaled to the variant's size.
# Usage: ScreenTour.sh <program> <project root> <ScriptedGameCenter> <GuiRegionPixels>
#        <1024x768|1920x1080>_<en|fr> <output folder> <game port>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
TOOL="$4"
VARIANT="$5"
OUT="$6"
GAME_PORT="$7"
SIZE="${VARIANT%_*}"
W="${SIZE%x*}"
H="${SIZE#*x}"
case "${VARIANT##*_}" in
en) LANGUAGE=Eng ;;
fr) LANGUAGE=Fra ;;
*) fail "unknown language in \"$VARIANT\"" ;;
esac
mkdir -p "$OUT" && rm -f "$OUT"/*.png

with_scripted_game_center "$SERVER" table
# The host's game port of this variant's own, so that the four tours run at once.
sed -i "0,/<Port>2132<\/Port>/s||<Port>$GAME_PORT</Port>|" Data/Config.xml
mkdir -p "$USER_FOLDER"
printf '<Config.xml><Options><Language>%s</Language><Video><Resolution>(%d,%d)</Resolution><Fullscreen>1</Fullscreen></Video></Options></Config.xml>\n' \
    "$LANGUAGE" "$W" "$H" > "$USER_FOLDER/Config.xml"
# The off-screen driver offers 1024 x 768 only: other sizes on an X server of their own.
DRIVER=offscreen
if [ "$SIZE" != 1024x768 ]; then
    start_display "$W" "$H"
    DRIVER=x11
fi

# A point given at 1024 x 768, at the variant's size.
sx() { echo $((($1 * W + 512) / 1024)); }
sy() { echo $((($1 * H + 384) / 768)); }
# The inputs queue up, each some frames after the one before, and go to the
# program as one feed (whose frames count from the frame that reads it):
# drawing at 1920 x 1080 slows the frames, and separate feeds would overlap.
QUEUE=""
FRAME=1
queue() { QUEUE+="$1"$'\n'; FRAME=$((FRAME + $2)); }
tap() { queue "$(click "$FRAME" "$(sx "$1")" "$(sy "$2")")" 8; }
press() { queue "$(key "$FRAME" "$1")" 4; }
typed() { queue "$(type_text "$FRAME" "$1")" 4; }
# settle: frames for the slides and fades to end.
# The slides and fades run on the clock: the slower frames at 1920 x 1080 need fewer.
SETTLE=40
[ "$SIZE" = 1024x768 ] || SETTLE=16
settle() { FRAME=$((FRAME + SETTLE)); }
flush()
{
    [ -n "$QUEUE" ] && feed alice "${QUEUE%$'\n'}"
    QUEUE=""
    FRAME=1
}

: > "$WORK/events"
: > "$WORK/alice.feed"
SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events" SKARVEL_DIRECTINPUT_FEED="$WORK/alice.feed" \
    SDL_VIDEODRIVER="$DRIVER" "$PROGRAM" > "$WORK/out" 2> "$WORK/err" &
PID=$!
shots() { ls "$USER_FOLDER"/*.png 2> /dev/null; }
# at_screen <screen> <previous>: sends the inputs, waits for the screen,
# answers its first-visit help when it shows one, and lets its tab slide in.
HELPS=0
at_screen()
{
    flush
    until_out "Start menus: screen $1 after $2" || fail "the $1 screen did not open after $2"
    # The screens cross-fade: the next inputs go once the fade has ended.
    queue "$(await "$FRAME")" 1
    settle
    local helps
    helps="$(grep -c "Start menus: box TITLE_HELP_" "$WORK/out")"
    if [ "$helps" -gt "$HELPS" ]; then
        HELPS=$helps
        press 0x1C
        settle
    fi
}
# snap <NN_screen>: after the inputs, once no fade runs, a PNG screenshot of
# what the screen shows then, in the output folder; the screenshot tells that the inputs
# before it were read.
# At 1920 x 1080, whose frames are slower, the tour passes through every
# screen but leaves out the pictures of the panels and screens it adds
# little to (LONG_ONLY), to stay within its time.
LONG_ONLY=" 06_home_story 08_home_rewards 09_home_spells 11_search 12_ranking 16_replays 18_logout_question 21_custom_hero_palette "
SNAPS=()
snap()
{
    [ "$SIZE" != 1024x768 ] && [[ "$LONG_ONLY" == *" $1 "* ]] && return 0
    # The pointer off the windows, so that no hover hint covers them.
    queue "$FRAME CursorTo $((W - 1)) $((H - 1))" 3
    shot_now "$1"
}
# shot_now <NN_screen>: the screenshot with the pointer where it is.
shot_now()
{
    local before
    before="$(shots | wc -l)"
    queue "$(await "$FRAME")" 0
    queue "$(shot_keys "$FRAME")" 13
    flush
    while in_time; do
        [ "$(shots | wc -l)" -gt "$before" ] && break
        kill -0 "$PID" 2> /dev/null || fail "the program ended before the screenshot of $1"
        sleep 0.05
    done
    [ "$(shots | wc -l)" -gt "$before" ] || fail "no screenshot of $1"
    cp "$(shots | tail -n 1)" "$OUT/$1.png"
    SNAPS+=("$1")
}
# hint_snap <NN_screen> <x> <y>: the pointer rests on the point (at 1024 x
# 768) until a tool tip shows there, then the screenshot.
hint_snap()
{
    local shown
    shown="$(grep -c "Tool tip shown:" "$WORK/out")"
    queue "$FRAME CursorTo $(sx "$2") $(sy "$3")" 3
    flush
    until_out "Tool tip shown:" $((shown + 1)) || fail "no tool tip over $2, $3 for $1"
    shot_now "$1"
}
# box <title key>: sends the inputs and waits for the box of that title.
box() { flush; until_out "Start menus: box $1" || fail "no $1 box"; settle; }

# The login screen: its help, then the screen; a wrong password's box.
until_out "Start menus: screen LOGIN after UNDEFINED" || fail "the login screen did not open"
until_out "Start menus: box TITLE_HELP_" || fail "the login screen showed no help"
HELPS=1
settle
snap 01_login_help
press 0x1C
settle
tap 793 304
typed alice
tap 793 394
typed wrong
settle
snap 02_login
press 0x1C
box TITLE_
snap 03_login_error
press 0x1C
settle
tap 793 394
for _ in 1 2 3 4 5; do press 0x0E; done
typed secret
press 0x1C
at_screen HOME LOGIN
snap 04_home
# The hero's empty mission and look slots: each tells what goes in it.
hint_snap 04_home_mission_hint 420 228
hint_snap 04_home_look_hint 256 133
# The life's picture: its name. The mana's: its name, still there once the
# pointer has rested on it a second more (shown once: no frame took it away
# to show it again, where it went after about a second).
hint_snap 04_home_life_hint 232 416
hint_snap 04_home_mana_hint 344 416
queue "$(await "$FRAME")" 60
shot_now 04_home_mana_hint_kept
# Home's panels: its tabs at y 99 (Tools/GuiData/HomeLayouts.py).
tap 589 99
settle
snap 05_home_inventory
tap 677 99
settle
snap 06_home_story
tap 766 99
settle
snap 07_home_statistics
tap 860 99
settle
snap 08_home_rewards
tap 947 99
settle
snap 09_home_spells
# The top menu's tabs at y 30 (Tools/GuiData/StartMenuLayouts.py).
tap 252 30
at_screen FRIEND HOME
snap 10_friends
tap 600 30
at_screen SEARCH FRIEND
snap 11_search
tap 392 30
at_screen STAT SEARCH
snap 12_ranking
tap 461 30
at_screen OPTION STAT
snap 13_options_controls
tap 606 161
settle
snap 14_options_audio_video
tap 846 161
settle
snap 15_options_other
tap 670 30
at_screen REPLAY OPTION
snap 16_replays
tap 740 30
at_screen LEARNTOPLAY REPLAY
snap 17_learn_to_play
# The top menu's DECO: its question, answered No.
tap 878 61
settle
snap 18_logout_question
tap 604 456
settle
tap 113 30
at_screen HOME LEARNTOPLAY
# The roster's third row, a new-hero slot: hero creation, Next, customisation.
tap 600 271
at_screen CREATEHERO HOME
snap 19_create_hero
tap 901 718
at_screen CUSTO CREATEHERO
snap 20_custom_hero
tap 967 170
settle
snap 21_custom_hero_palette
tap 512 440
settle
tap 123 730
at_screen CREATEHERO CUSTO
tap 123 718
at_screen HOME CREATEHERO
# The join and create-game buttons; the game created on the first map: the host's waiting room.
tap 822 22
at_screen JOIN HOME
snap 22_join_game
# The game-mode filter: a click on the middle of its box, over the choice's
# text, opens its list; a second one closes it. The same on the create-game
# screen's first filter, where the first one stands.
# The creator column's header: its hint, longer than a tool tip's width, on lines of its own.
hint_snap 22_join_game_hint 270 226
tap 313 162
settle
snap 22_join_game_filter
tap 313 162
settle
tap 902 22
at_screen CREATEGAME JOIN
snap 23_create_game
tap 313 162
settle
snap 23_create_game_filter
tap 313 162
settle
tap 300 216
tap 614 630
at_screen HOST CREATEGAME
snap 24_waiting_room
queue "$(quit_at "$FRAME")" 1
flush
until_ended "$PID" || fail "the program did not quit"
wait "$PID" || fail "the tour's program failed"
grep -qi "exception" "$USER_FOLDER"/CEGUI*.log && fail "CEGUI reported: $(grep -i exception "$USER_FOLDER"/CEGUI*.log)"

# Every picture at the variant's size: the PNG header's width and height.
size_of() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }
for name in "${SNAPS[@]}"; do
    [ "$(size_of "$OUT/$name.png")" = "$SIZE" ] || fail "$name is $(size_of "$OUT/$name.png"), not $SIZE"
done
# The screens' windows where their layouts put them, by their pixels: each
# region (given at 1024 x 768, scaled) holds enough of the colour, or none
# of it with a share of 0. TEXT is the parchment of the texts.
TEXT=232,216,176
# The windows move with the display's size but their texts keep theirs: a
# region keeps its size around its scaled middle (a caption centred in its
# window), or at its scaled top left corner (has_left, lacks_left: a label).
sbox() { echo "$(($(sx $(($1 + $3 / 2))) - $3 / 2)),$(($(sy $(($2 + $4 / 2))) - $4 / 2)),$3,$4"; }
sbox_left() { echo "$(sx "$1"),$(sy "$2"),$3,$4"; }
has() { [ "$(region_share "$TOOL" "$OUT/$1.png" "$(sbox $2 $3 $4 $5):$6")" -ge "$7" ]; }
lacks() { [ "$(region_share "$TOOL" "$OUT/$1.png" "$(sbox $2 $3 $4 $5):$6")" -eq 0 ]; }
has_left() { [ "$(region_share "$TOOL" "$OUT/$1.png" "$(sbox_left $2 $3 $4 $5):$6")" -ge "$7" ]; }
lacks_left() { [ "$(region_share "$TOOL" "$OUT/$1.png" "$(sbox_left $2 $3 $4 $5):$6")" -eq 0 ]; }
has 01_login_help 460 300 110 18 "$TEXT" 3 || fail "01_login_help: no help box title"
has_left 02_login 630 250 100 20 "$TEXT" 3 || fail "02_login: no account label in the login box"
has 02_login 770 570 60 20 "$TEXT" 3 || fail "02_login: no log-in button caption"
has 03_login_error 460 300 110 18 "$TEXT" 3 || fail "03_login_error: no error box title"
has_left 03_login_error 330 340 360 20 "$TEXT" 2 || fail "03_login_error: no error box text"
for name in "${SNAPS[@]:3}"; do
    # The top menu's Quit button and its caption on every screen after the login.
    has "$name" 915 54 45 14 "$TEXT" 3 || fail "$name: no top menu"
done
# The tabs' captions inside their buttons: the last columns of each face
# (inside its border) free of text, where a caption too long is cut.
for column in 0 1 3 5 6 8 9 10; do
    right=$(((10 + column * 68 + 62) * 1024 / 1000))
    for name in 04_home 13_options_controls; do
        lacks "$name" $((right - 4)) 22 3 18 "$TEXT" || fail "$name: the caption of top tab $column reaches its edge"
    done
done
# (Home's open tab stands lower, lit: its neighbour's panel shows it at rest.)
for column in 0 1 2 3 4 5; do
    right=$((215 + (300 + column * 113 + 104) * 799 / 1000))
    name=04_home
    [ "$column" -eq 0 ] && name=05_home_inventory
    lacks "$name" $((right - 4)) 90 3 16 "$TEXT" || fail "$name: the caption of home tab $column reaches its edge"
done
# Home: the roster's new-hero rows; the left menu's guild row empty; the look
# and mission panels' titles within their panels.
has 04_home 640 262 170 22 "$TEXT" 2 || fail "04_home: no new-hero row"
lacks_left 04_home 12 144 180 16 "$TEXT" || fail "04_home: the left menu's guild row shows a text"
has_left 04_home 222 88 120 20 "$TEXT" 1 || fail "04_home: no look panel title"
has_left 04_home 222 190 120 18 "$TEXT" 1 || fail "04_home: no mission panel title"
# The hints of the empty slots, in the player's language.
for hint in "04_home_mission_hint:Glissez ici depuis l'inventaire ce que votre héros emporte en partie:Drag here from the inventory what your hero takes into a match" \
    "04_home_look_hint:Glissez ici depuis l'inventaire une tenue que votre héros porte:Drag here from the inventory a look for your hero to wear"; do
    name="${hint%%:*}"
    text="${hint#*:}"
    case "$LANGUAGE" in Fra) text="${text%%:*}" ;; *) text="${text#*:}" ;; esac
    grep -qF "Tool tip shown: $text" "$WORK/out" || fail "$name: no hint \"$text\" over the empty slot"
done
grep -qF "Tool tip shown: $(case "$LANGUAGE" in Fra) echo Vie ;; *) echo Life ;; esac) (" "$WORK/out" ||
    fail "04_home_life_hint: the life's picture has no name"
[ "$(grep -cF "Tool tip shown: Mana (" "$WORK/out")" -eq 1 ] ||
    fail "04_home_mana_hint_kept: the mana's hint went and came again while the pointer stayed"
for name in 05_home_inventory 07_home_statistics 08_home_rewards 09_home_spells; do
    [ -f "$OUT/$name.png" ] || continue
    has_left "$name" 465 132 100 20 "$TEXT" 2 || fail "$name: no panel title"
done
for name in 13_options_controls 14_options_audio_video 15_options_other; do
    has "$name" 561 152 90 18 "$TEXT" 3 || fail "$name: no option tabs"
    has "$name" 485 625 150 30 "$TEXT" 2 || fail "$name: no Apply button"
done
# The inventory's filter tabs, the second to the eighth (their captions'
# middles at 550 + 57 a tab): each names its filter in a word, which starts
# well left of the middle, where a digit would not reach.
for centre in 550 607 664 721 778 835 892; do
    [ "$(region_share "$TOOL" "$OUT/05_home_inventory.png" "$(($(sx $centre) - 9)),$(($(sy 178) - 4)),4,9:$TEXT")" -ge 5 ] ||
        fail "05_home_inventory: the filter tab at $centre has no caption"
done
# The rewards' entries, one line each (Tools/GuiData/MakeGuiData.py's
# RecompenseItem): the reached levels' names and their OBTAIN in yellow in
# their columns (476..740, 770..830), nothing of a name running into the
# state's column (745..770).
if [ -f "$OUT/08_home_rewards.png" ]; then
    has_left 08_home_rewards 476 148 260 345 200,191,13 2 && has_left 08_home_rewards 770 148 60 345 200,191,13 2 &&
        lacks_left 08_home_rewards 745 148 25 345 "$TEXT" && lacks_left 08_home_rewards 745 148 25 345 200,191,13 ||
        fail "08_home_rewards: the entries do not read in their columns"
fi
# Hero creation, left by its Back button: the side panels come back, the
# chat's third tab captioned ("Group") and its input line's channel
# indicator, in white.
has 22_join_game 160 605 65 18 "$TEXT" 5 && has_left 22_join_game 10 740 40 14 255,255,255 5 ||
    fail "22_join_game: no chat panel after hero creation"
has 19_create_hero 850 705 110 26 "$TEXT" 2 || fail "19_create_hero: no Next button"
has 20_custom_hero 850 717 110 26 "$TEXT" 2 || fail "20_custom_hero: no Next button"
has 23_create_game 580 620 70 20 "$TEXT" 3 || fail "23_create_game: no Create button"
# The map list's heads and both maps' cells end inside their columns (right
# edges at 324, 456, 509, 597, 658 and 726, Tools/GuiData/JoinLayouts.py):
# nothing of a text in a column's last pixels, where a text too long is cut;
# at 1024 x 768 the game modes' names reach past 430, where their old column
# cut them ("One chest for", "Un coffre pour").
for edge in 324 456 509 597 658 726; do
    for y in 190 212 228; do
        lacks 23_create_game $((edge - 4)) "$y" 3 12 "$TEXT" ||
            fail "23_create_game: a text at y $y reaches the end of the map list's column ending at $edge"
    done
done
[ "$SIZE" != 1024x768 ] || has_left 23_create_game 432 212 12 28 "$TEXT" 2 ||
    fail "23_create_game: the game modes' names are cut in the map list"
# The first filters' lists, opened by a click on the choice's text: the
# list's gold left edge under the box (a column of 244..252 x 205..285).
GOLD=200,160,80
for name in 22_join_game_filter 23_create_game_filter; do
    has_left "$name" 244 205 8 80 "$GOLD" 8 || fail "$name: the list did not open from the box's text"
done
if [ "$SIZE" = 1024x768 ]; then
    # The creator column's hint, wider than a tool tip may be at this size
    # (0.133 of the screen): wrapped, it stands taller than the one-line
    # hints of home's tabs, its second line drawn and nothing of it past the
    # frame's right edge (474, the pointer at 270, 226).
    HINT="$(grep -F "Tool tip shown: $(case "$LANGUAGE" in Fra) echo "Le joueur qui a créé la partie" ;; *) echo "The player who made the game" ;; esac) (" "$WORK/out" | tail -n 1)"
    ONE_LINE="$(grep -F "Tool tip shown: " "$WORK/out" | grep -v -e "Glissez ici" -e "Drag here" | head -n 1)"
    [ "$(sed -n 's/.* x \([0-9]*\) px)$/\1/p' <<< "$HINT")" -gt "$(sed -n 's/.* x \([0-9]*\) px)$/\1/p' <<< "$ONE_LINE")" ] ||
        fail "22_join_game_hint: the creator's hint is not on lines of its own (${HINT:-not shown}; a one-line hint: $ONE_LINE)"
    has_left 22_join_game_hint 375 247 40 7 "$TEXT" 3 && lacks_left 22_join_game_hint 460 234 10 20 "$TEXT" ||
        fail "22_join_game_hint: the hint's text is not wrapped inside its frame"
    # The empty slots' hints drawn beside the pointer: the mission slot's
    # right of it, the look slot's text right of its slot.
    has_left 04_home_mission_hint 462 236 150 52 "$TEXT" 3 && has_left 04_home_look_hint 296 138 158 36 "$TEXT" 3 ||
        fail "04_home_mission_hint, 04_home_look_hint: an empty slot's hint is not drawn"
    # The left menu's advert slides inside its frame: whenever a picture
    # caught a text leaving to the left, nothing of it lies over the gold
    # border or left of it (x 0..7), down to the screen's edge.
    for name in "${SNAPS[@]:3}"; do
        lacks_left "$name" 0 255 8 160 "$TEXT" || fail "$name: the left menu's advert runs over its frame's border"
    done
    # The join screen's full-games label and the game type's column head end
    # inside their boxes (to 462 and 746): nothing of them in the boxes'
    # last columns, where a text too long is cut; in French the label's
    # last word ("pleines") reaches past 431, where its old box cut it.
    lacks_left 22_join_game 455 186 7 18 "$TEXT" && lacks_left 22_join_game 739 220 7 12 "$TEXT" ||
        fail "22_join_game: the full-games label or the game type's head reaches its box's edge"
    [ "$LANGUAGE" != Fra ] || has_left 22_join_game 433 186 12 18 "$TEXT" 3 ||
        fail "22_join_game: the full-games label is cut"
    # The manual's first chapter title ("Moving") whole in its row: its
    # letters, accents too, start below the row's top edge (149), which cut them.
    lacks_left 17_learn_to_play 515 149 80 2 "$TEXT" && has_left 17_learn_to_play 515 151 80 12 "$TEXT" 4 ||
        fail "17_learn_to_play: the first chapter's title is cut at its top"
fi
# The left menu's advert texts slide in and out letter by letter: whatever
# a picture caught of them, no letter lies cut by the advert's edges, where
# it would leave pixels in the column inside either edge (the advert spans
# x 9 to the menu's width less 9, y 0.33 to 0.54 of the display's height;
# hero creation and customisation show no left menu).
for name in "${SNAPS[@]:3}"; do
    [[ "$name" == 19_* || "$name" == 2[01]_* ]] && continue
    for x in 9 $((W * 2 / 10 - 10)); do
        cut="$("$TOOL" "$OUT/$name.png" "C=$x,$((H * 33 / 100)),1,$((H * 21 / 100)):$TEXT:1px" | sed -n 's/^C: \([0-9]*\) pixels.*/\1/p')"
        [ "$cut" = 0 ] || fail "$name: a letter of the left menu's advert is cut at x $x"
    done
done
# columns <name> <x from> <x to> <middle y> <colour> <least share>: the
# columns (x at the variant's size) between the two x whose ten pixels
# around the row's middle hold that share of the colour, all in one call.
columns()
{
    local x y args=()
    y=$(($(sy "$4") - 5))
    for ((x = $(sx "$2"); x <= $(sx "$3"); x++)); do args+=("C$x=$x,$y,1,10:$5:1"); done
    "$TOOL" "$OUT/$1.png" "${args[@]}" | sed -n 's/^C\([0-9]*\): \([0-9]*\)%.*/\1 \2/p' |
        awk -v least="$6" '$2 >= least { print $1 }'
}
# Its second entry (the capture mode, the longest in English) ends inside the
# list's frame: its last text column left of the frame's right edge, the
# last column of the row that is all gold (nothing else of the screen there).
EDGE="$(columns 22_join_game_filter 300 500 214 "$GOLD" 90 | tail -n 1)"
END="$(columns 22_join_game_filter 300 500 214 "$TEXT" 10 | tail -n 1)"
[ -n "$EDGE" ] && [ -n "$END" ] && [ "$END" -lt "$EDGE" ] ||
    fail "22_join_game_filter: an entry runs past its list's frame (text to ${END:-none}, frame to ${EDGE:-none})"
echo "screen tour $VARIANT ok: ${#SNAPS[@]} screenshots in $OUT"
