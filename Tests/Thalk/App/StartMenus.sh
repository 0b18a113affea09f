#!/usr/bin/env bash
# The program's start menus against the scripted game-center server, driven
# by scripted mouse and keys (the login screen's first-visit help answered
# with Return, a click into the account box, "alice", Tab, the password,
# Return), then Alt+F4, which ends the run with 0:
# - login: the login chain reaches the home screen; a second run in the same
#   user folder shows no help (Return there sends the login at once).
# - badpassword: a wrong password is refused; the login screen stays.
# - drop: the server drops the connection on the hero selection; the menus
#   go back to the login screen.
# - home: heroes listed 12, 5, 9 with 9 played last: home shows the rows of
#   5, 9 and 12 with hero 9 chosen (told to the server once) and three
#   new-hero slots.
# - delete: home's rows deleted: Brutus accepted, Merlin refused, Arsene
#   answered with an id not asked: only Brutus goes.
# - nohero: an account without hero: the menus open the create-hero screen.
# - hostile: a roster with a hero of class 7, a 300-byte name of markup and a
#   path, one id twice: home lists each hero once
#   and CEGUI reports no error.
# - news: five news, one of each kind, a hostile title and a "Super News":
#   the login screen lists them with their pictures and shows the Super News
#   box once; Alt+P writes a JPG screenshot of the screen, whose news pictures
#   and box a pixel check finds where the layout puts them.
# - inventory: the server's 60 items; Merlin (70) carries two mana potions
#   in slot 0. The inventory tab, the mana potions' card (titled by their own
#   name, which the texts lack) in a PNG, the rack's first slot (12 healing potions,
#   stacks of 5) dragged onto mission slot 1, then the options tab: leaving
#   home saves five potions in slot 1; a second run finds both stacks there.
#   The server's purchase notices after the hero selection take their prices
#   from the balance (never below 0) and add their records.
# - options: the top menu's options tab, the Move row double-clicked and E
#   pressed, Apply: both binding files hold E for MoveAction; a second run
#   keeps them.
# - optiontabs: on the options screen Move rebound to E, the first spell to
#   2, which the second holds (the question answered yes: the second left
#   unbound); the wheel turned over the key list scrolls it to its last
#   rows (PNG screenshots before and after); the music
#   volume's bar clicked left of its thumb on the audio-video tab (the thumb
#   shown at the saved 0.8 moves a page down), two check boxes of the
#   other tab clicked, each tab applied: the binding files and "Config.xml"
#   hold them; PNG screenshots of both tabs show the thumb and the ticks; a
#   second run shows and keeps them all. Then a level launched in the same
#   user folder: 1, the first spell's old key, does nothing; 2 opens the
#   spell shop for the first spell's empty slot.
# The password never reaches the log.
# Usage: StartMenus.sh <program> <project root> <ScriptedGameCenter>
#        <login|badpassword|drop|home|delete|nohero|hostile|news|inventory|options|optiontabs>
#        [GuiRegionPixels, for news, inventory and optiontabs]
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
RUN="$4"
MODE=normal
[ "$RUN" = drop ] && MODE=drop
[ "$RUN" = home ] && MODE=home
[ "$RUN" = delete ] && MODE=home
[ "$RUN" = nohero ] && MODE=nohero
[ "$RUN" = hostile ] && MODE=hostile
[ "$RUN" = news ] && MODE=news
TOOL="${5:-}"
[ "$RUN" = inventory ] && MODE=inventory
PASSWORD=secret
[ "$RUN" = badpassword ] && PASSWORD=wrongpass

# Two runs of the menus against one server, which lives to the test's
# deadline (the script's end stops it).
with_scripted_game_center "$SERVER" "$MODE"
# A double-click is two presses within the GUI's multiple-click time, on the
# wall clock: a second leaves room for frames slowed by a loaded machine.
[ "$RUN" = optiontabs ] &&
    sed -i 's|<MultiClickTimeout>[^<]*</MultiClickTimeout>|<MultiClickTimeout>1</MultiClickTimeout>|' Data/Config.xml

# DIK scan codes: 0x1C Return, 0x0F Tab, 0x38 left Alt, 0x3E F4. The window
# is 1024 x 768: the account box's middle is at 793, 304.
# login_events <account> <password> <help shown: yes|no> [Alt+F4's frame, 1100]: the frames are
# those of the off-screen GL device, whose drawing paces them.
login_events()
{
    # Each once the screen or its help box is shown and no fade runs.
    if [ "$3" = yes ]; then
        await 150 "Start menus: box TITLE_HELP_LOGIN"
        printf '150 KeyDown 0x1C\n152 KeyUp 0x1C\n'
    else
        await 150 "Start menus: screen LOGIN after"
    fi
    await 190
    printf '200 CursorTo 793 304\n202 MouseButton 0 1\n204 MouseButton 0 0\n'
    local i
    for ((i = 0; i < ${#1}; i++)); do printf '240 Char %d\n' "'${1:i:1}"; done
    printf '280 KeyDown 0x0F\n282 KeyUp 0x0F\n'
    for ((i = 0; i < ${#2}; i++)); do printf '300 Char %d\n' "'${2:i:1}"; done
    printf '340 KeyDown 0x1C\n342 KeyUp 0x1C\n'
    local q="${4:-1100}"
    printf '%d KeyDown 0x38\n%d KeyDown 0x3E\n%d KeyUp 0x3E\n%d KeyUp 0x38\n' "$q" $((q + 2)) $((q + 4)) $((q + 5))
}
# The home screen's inventory tab at 588, 99; the rack's first slot at 503,
# 234; mission slot 1 at 274, 227; the top menu's options tab at 461, 30.
# inventory_events <help shown: yes|no> [drag: yes|no]: log in, drag, leave
# home, quit soon after; without the drag, quit once home is shown.
inventory_events()
{
    if [ "${2:-yes}" = no ]; then
        login_events alice secret "$1" 700
        return
    fi
    login_events alice secret "$1" 1100
    # Home's first-visit help answered, then the inventory tab.
    await 680 "Start menus: box TITLE_HELP_HOME"
    printf '680 KeyDown 0x1C\n682 KeyUp 0x1C\n700 CursorTo 588 99\n702 MouseButton 0 1\n704 MouseButton 0 0\n'
    # A PNG screenshot of the rack (Alt+P, then P for its kind; 0x19 is P).
    await 725
    shot_keys 725
    # The pointer on mission slot 0's mana potions (238, 227) until their
    # card shows, named in the player's language (the catalogue's
    # "PotionMana" is the texts' "Mana potion"); a second screenshot.
    printf '745 CursorTo 238 227\n'
    await 750 "Tool tip shown: Mana potion"
    shot_keys 750
    drag 790 503 234 274 227
    printf '900 CursorTo 461 30\n902 MouseButton 0 1\n904 MouseButton 0 0\n'
}
# The options tab at 461, 30 (home's and the options' first-visit helps
# answered with Return); the controls tab's Move row at 600, 323; Apply at
# 562, 641 (Tools/GuiData/OptionLayouts.py). 0x12 is E.
options_events()
{
    login_events alice secret yes 1000
    await 680 "Start menus: box TITLE_HELP_HOME"
    printf '680 KeyDown 0x1C\n682 KeyUp 0x1C\n700 CursorTo 461 30\n702 MouseButton 0 1\n704 MouseButton 0 0\n'
    await 760 "Start menus: box TITLE_HELP_OPTION"
    printf '760 KeyDown 0x1C\n762 KeyUp 0x1C\n800 CursorTo 600 323\n'
    printf '802 MouseButton 0 1\n804 MouseButton 0 0\n806 MouseButton 0 1\n808 MouseButton 0 0\n'
    printf '840 KeyDown 0x12\n842 KeyUp 0x12\n900 CursorTo 562 641\n902 MouseButton 0 1\n904 MouseButton 0 0\n'
}
# The options screen's tabs at 366, 161 (controls), 606, 161 (audio-video)
# and 846, 161 (other); the first spell's row at 600, 435; the music slider's track
# at 619..889, y 436, its 20-pixel thumb at 820 for 0.8; the other list's check boxes of
# the mini-map rotation at 289, 273 and of the intro videos at 289, 305.
# 0x02 is 1, 0x03 2.
# option_tab_events: options opened as in options_events; Move rebound to E
# and the first spell to 2, which the second holds: the question is answered with Return;
# Apply. The audio-video tab, a click on the music bar at 700, a PNG screenshot, Apply and its box answered; the other tab, both check
# boxes clicked, a PNG screenshot, Apply and its box answered.
option_tab_events()
{
    login_events alice secret yes 1600
    await 680 "Start menus: box TITLE_HELP_HOME"
    key 680 0x1C
    click 700 461 30
    await 760 "Start menus: box TITLE_HELP_OPTION"
    key 760 0x1C
    double_click 800 600 323
    key 840 0x12
    double_click 880 600 435
    key 920 0x03
    await 950
    key 950 0x1C
    click 980 562 641
    # The key list under the pointer, a PNG screenshot; the wheel turned
    # down ten times over its rows, a PNG screenshot.
    printf '990 CursorTo 600 400\n'
    await 1000
    shot_keys 1000
    for f in $(seq 1020 4 1056); do printf '%d MouseWheel -120\n' "$f"; done
    await 1070
    shot_keys 1070
    click 1120 606 161
    click 1160 700 436
    await 1190
    shot_keys 1190
    click 1220 562 641
    await 1250
    key 1250 0x1C
    click 1280 846 161
    click 1320 289 273
    click 1340 289 305
    await 1370
    shot_keys 1370
    click 1400 562 641
    await 1430
    key 1430 0x1C
}
# check_key_list_wheel <before> <after>: at 1024 x 768 the key list (its
# rows 16 pixels from y 219, its key column from x 645) shows its first 17
# rows before the wheel, Stop's "W" in the row at 335..347 and the unbound
# second spell's empty key in the row at 450..462, its scroll bar's thumb
# at the top (958..966 x 232..244); ten turns of the wheel over the rows take
# it to its end: the empty key comes up to 335..347, later rows' keys fill
# 450..462 and the thumb stands at the bottom (958..966 x 469..481).
share_of() { region_share "$TOOL" "$1" "$2"; }
check_key_list_wheel()
{
    [ "$(share_of "$1" 645,335,60,12:232,216,176)" -ge 1 ] && [ "$(share_of "$1" 645,450,60,12:232,216,176)" -eq 0 ] &&
        [ "$(share_of "$1" 958,232,8,12:90,62,40)" -ge 90 ] || fail "the key list does not start at its first row"
    [ "$(share_of "$2" 645,335,60,12:232,216,176)" -eq 0 ] && [ "$(share_of "$2" 645,450,60,12:232,216,176)" -ge 1 ] &&
        [ "$(share_of "$2" 958,469,8,12:90,62,40)" -ge 90 ] && [ "$(share_of "$2" 958,232,8,12:90,62,40)" -eq 0 ] ||
        fail "the wheel over the key list did not scroll it to its end"
}
# check_option_shots <audio-video shot> <other shot>: at 1024 x 768
# (Tools/GuiData/MakeGuiData.py's colours) the music thumb's face at
# 794..809 for 620 of 900, its bar empty where 0.8 put it; the mini-map
# rotation's box filled, the intro videos' empty.
check_option_shots()
{
    "$TOOL" "$1" MusicThumb=796,433,12,7:90,62,40:90 OldThumb=824,433,12,7:23,18,15:90 ||
        fail "the audio-video tab does not show the music volume at 620 of 900"
    "$TOOL" "$2" RotateMiniMap=284,271,20,7:208,138,48:90 StartVideo=284,303,20,7:23,18,15:90 ||
        fail "the other tab does not show the mini-map rotation ticked and the intro videos not"
}
# move_keys [command, MoveAction]: the command's binding in the user's two
# binding files.
move_keys()
{
    local command="${1:-MoveAction}"
    grep -o "<$command>[^<]*</$command>" "$USER_FOLDER/Inputs/Inputs.xml" | tr '\n' ' '
    grep -A1 "<Name>$command</Name>" "$USER_FOLDER/Inputs/UserInputs.xml" | grep -o "<Key>[^<]*</Key>" | tr '\n' ' '
}
# saved_options: the options the screen changed, as the user's "Config.xml" holds them.
saved_options()
{
    tr -d ' \n\r\t' < "$USER_FOLDER/Config.xml" |
        grep -o -e "<Volumes><Music>[^<]*</Music>" -e "<RotateMiniMap>[^<]*</RotateMiniMap>" \
            -e "<Cinematics><Enable>[^<]*</Enable>" | tr '\n' ' '
}
run_program()
{
    export SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events"
    SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" > "$WORK/out" 2> "$WORK/err"
    STATUS=$?
    [ "$STATUS" -eq 0 ] || fail "exit code $STATUS, expected 0"
}
requests() { sed -n 's/^request //p' "$WORK/server.out" | tr '\n' ' '; }
screens() { grep -o "Start menus: screen [A-Z]* after [A-Z]*" "$(game_logs | head -n 1)" | sed 's/Start menus: screen //'; }

if [ "$RUN" = delete ]; then
    # Home's help answered; then the delete crosses of Brutus (12, row 3), of
    # Merlin (5, row 1), the refusal answered, and of Arsene (9, row 2), each
    # confirmed with Yes at 420, 456.
    {
        login_events alice "$PASSWORD" yes 1400
        await 700 "Start menus: box TITLE_HELP_HOME"
        printf '700 KeyDown 0x1C\n702 KeyUp 0x1C\n'
        printf '%d CursorTo 903 %d\n%d MouseButton 0 1\n%d MouseButton 0 0\n' 800 273 802 804 950 193 952 954 \
            1150 233 1152 1154
        printf '%d CursorTo 420 456\n%d MouseButton 0 1\n%d MouseButton 0 0\n' 850 852 854 1000 1002 1004 \
            1200 1202 1204
        await 1080
        printf '1080 KeyDown 0x1C\n1082 KeyUp 0x1C\n'
    } | sort -n -s > "$WORK/events"
elif [ "$RUN" = options ]; then
    options_events | sort -n -s > "$WORK/events"
elif [ "$RUN" = inventory ]; then
    inventory_events yes | sort -n -s > "$WORK/events"
elif [ "$RUN" = optiontabs ]; then
    option_tab_events | sort -n -s > "$WORK/events"
else
    login_events alice "$PASSWORD" yes > "$WORK/events"
fi
if [ "$RUN" = news ]; then
    # The boxes left open, the news drawn; 0x19 is P.
    printf '300 KeyDown 0x38\n301 KeyDown 0x19\n303 KeyUp 0x19\n304 KeyUp 0x38\n' > "$WORK/events"
    printf '600 KeyDown 0x38\n602 KeyDown 0x3E\n604 KeyUp 0x3E\n605 KeyUp 0x38\n' >> "$WORK/events"
    run_program
    requests | grep -qw RequestGetNews || fail "no news were asked for: $(requests)"
    SHOT="$(ls "$USER_FOLDER"/*_001.jpg 2> /dev/null)"
    [ -n "$SHOT" ] || fail "Alt+P wrote no screenshot"
    # At 1024 x 768: the four pictures of the kinds 0 to 3 in the list's left
    # column (TEXTURE_GUI's news colours, Tools/GuiData/StartMenuLayouts.py);
    # the Super News box's OK button over the list.
    "$TOOL" "$SHOT" News=70,132,45,30:60,120,220:60 Technical=70,214,45,30:150,150,150:60 \
        Event=70,296,45,30:220,120,40:60 Content=70,378,45,30:120,60,160:60 \
        SuperNewsOk=465,445,95,20:95,67,44:60 || fail "the screenshot does not show the news and the Super News box"
    echo "start menus news ok"
    exit 0
fi
run_program
LOG="$(game_logs | head -n 1)"
grep -qF "Enter in StateGuiStart : Ok" "$LOG" || fail "the menus did not start"
[ "$(screens | head -n 1)" = "LOGIN after UNDEFINED" ] || fail "the menus did not open on login: $(screens)"
requests | grep -qw LoginRequest || fail "no login was sent: $(requests)"
case "$RUN" in
login)
    for TYPE in RequestGetSelfFriends RequestGetSelfIgnoredUsers RequestHeroEquipableForClass RequestUserInventory \
        RequestHeroOwnedList RequestHeroUpdateSelection; do
        requests | grep -qw "$TYPE" || fail "the server got no $TYPE: $(requests)"
    done
    [ "$(sed -n 's/^request //p' "$WORK/server.out" | grep -c RequestHeroEquipableForClass)" -eq 4 ] ||
        fail "not one equipment request per class: $(requests)"
    screens | grep -qx "HOME after LOGIN" || fail "the home screen was not reached: $(screens)"
    grep -q "PanelHelp" "$USER_FOLDER/Config.xml" || fail "the seen help was not saved"
    # The second run: no help box to answer; the login goes as typed, once.
    BEFORE="$(sed -n 's/^request //p' "$WORK/server.out" | grep -c LoginRequest)"
    login_events alice secret no > "$WORK/events"
    run_program
    AFTER="$(sed -n 's/^request //p' "$WORK/server.out" | grep -c LoginRequest)"
    [ "$AFTER" -eq $((BEFORE + 1)) ] || fail "$((AFTER - BEFORE)) logins in the second run, expected 1"
    ;;
badpassword)
    requests | grep -qw RequestGetSelfFriends && fail "a refused login went on: $(requests)"
    [ "$(screens | wc -l)" -eq 1 ] || fail "the login screen did not stay: $(screens)"
    ;;
drop)
    requests | grep -qw RequestHeroUpdateSelection || fail "the chain did not reach the selection: $(requests)"
    screens | grep -qx "LOGIN after HOME" || fail "the lost connection did not lead back to login: $(screens)"
    ;;
home)
    screens | grep -qx "HOME after LOGIN" || fail "the home screen was not reached: $(screens)"
    grep -qF "Home character list: 5 9 12, chosen 9, 3 new-hero slots" "$LOG" ||
        fail "home does not list heroes 5, 9, 12 with 9 chosen: $(grep -F "Home character list" "$LOG")"
    [ "$(sed -n 's/^request //p' "$WORK/server.out" | grep -c RequestHeroUpdateSelection)" -eq 1 ] ||
        fail "not one hero selection: $(requests)"
    ;;
delete)
    [ "$(sed -n 's/^request //p' "$WORK/server.out" | grep -c RequestHeroDelete)" -eq 3 ] ||
        fail "not three deletions asked: $(requests)"
    # Brutus went; the refusal and the answer naming hero 777 changed nothing.
    [ "$(grep -F "Home character list" "$LOG" | tail -n 1 | sed 's/^[ |]*//')" = \
        "Home character list: 5 9, chosen 9, 4 new-hero slots" ] ||
        fail "the roster after the deletions: $(grep -F "Home character list" "$LOG")"
    grep -qF "names hero 777, which was not asked for" "$LOG" || fail "the stray answer was not told"
    ;;
nohero)
    screens | grep -qx "CREATEHERO after LOGIN" || fail "no create-hero screen without hero: $(screens)"
    screens | grep -q "^HOME" && fail "home opened without hero: $(screens)"
    ;;
hostile)
    screens | grep -qx "HOME after LOGIN" || fail "the home screen was not reached: $(screens)"
    grep -qF "Home character list: 70 72 73, chosen 70, 3 new-hero slots" "$LOG" ||
        fail "home does not list heroes 70, 72, 73 once each: $(grep -F "Home character list" "$LOG")"
    grep -qi "exception" "$USER_FOLDER"/CEGUI*.log && fail "CEGUI reported: $(grep -i exception "$USER_FOLDER"/CEGUI*.log)"
    ;;
inventory)
    grep -qF "Home mission slots: 0:PotionMana x2" "$LOG" ||
        fail "home does not show the carried mana potions: $(grep -F "Home mission slots" "$LOG")"
    # The purchases after the selection: 10 potions at 20 for 5 take 40 from
    # 1200, 2 elixirs sold by 0 (read as 1) 60, a trap above the balance
    # leaves 0 (a warning); each adds its record; the unknown one changes nothing.
    [ "$(grep -F "Purchase of" "$LOG" | sed 's/^[ |]*//' | tr '\n' ';')" = \
        "Purchase of 10 x equipable 100: money 1160, 61 inventory records;Purchase of 2 x equipable 102: money 1100, 62 inventory records;Purchase of 1 x equipable 103: money 0, 63 inventory records;" ] ||
        fail "the purchases did not go as priced: $(grep -F "Purchase" "$LOG")"
    grep -qF "Warning: purchase of equipable 103 above the money" "$LOG" || fail "the short purchase was not told"
    # The rack before the drag (Tools/GuiData/InventoryImages.py's colours;
    # at 1024 x 768 the rack's first row at y 212..256, 57 apart): pictures
    # (a bottle, a vial or the trap's jaws on a dark ground), the consumables'
    # amounts, none on a gri-gri, the page "1 / 2".
    mapfile -t SHOTS < <(ls "$USER_FOLDER"/*.png 2> /dev/null)
    [ "${#SHOTS[@]}" -eq 2 ] || fail "${#SHOTS[@]} screenshots, expected 2"
    cp "${SHOTS[@]}" "${SKARVEL_SCREENSHOT_DIR:-$WORK}/" 2> /dev/null
    "$TOOL" "${SHOTS[0]}" Potion=484,216,24,18:200,40,40:10 Mana=541,216,24,18:40,80,210:10 \
        Elixir=598,216,24,18:230,120,130:10 Trap=655,216,24,18:120,110,100:10 OldPotion=712,216,24,18:200,40,40:10 \
        Count12=504,238,24,12:200,200,200:3 Count3=560,238,22,12:200,200,200:2 Page=700,502,60,16:200,200,200:2 ||
        fail "the rack does not show its items and their amounts"
    [ "$("$TOOL" "${SHOTS[0]}" R=769,236,22,12:200,200,200:1 | sed -n 's/^R: \([0-9]*\)%.*/\1/p')" = 0 ] ||
        fail "a gri-gri shows an amount"
    # The mana potions' card, titled by their name in the player's language,
    # where it read the catalogue's "PotionMana": the words at the card's top
    # left (278..338, y 235), nothing of a longer text after them (350..410).
    grep -qF "Tool tip shown: Mana potion " "$LOG" ||
        fail "the mana potions' card is not titled by their name: $(grep -F "Tool tip shown" "$LOG" | tail -n 2)"
    [ "$(region_share "$TOOL" "${SHOTS[1]}" 278,235,60,12:232,216,176)" -ge 5 ] &&
        [ "$(region_share "$TOOL" "${SHOTS[1]}" 350,235,60,12:232,216,176)" -eq 0 ] ||
        fail "the mana potions' card does not show their name alone as its title"
    requests | grep -qw RequestHeroUpdateInventory || fail "leaving home saved no inventory: $(requests)"
    grep -qx "carried hero 70 slot 1 equipable 100 quantity 5" "$WORK/server.out" ||
        fail "the save did not put five potions in slot 1: $(grep carried "$WORK/server.out")"
    screens | grep -qx "OPTION after HOME" || fail "the options screen did not follow the save: $(screens)"
    # Started again, the hero carries both stacks.
    inventory_events no no > "$WORK/events"
    # The instance index in a log's name counts the copies running on the
    # machine: the first run's log goes, so that the second run's is read.
    rm -f "$USER_FOLDER"/Skarvel*000.log
    run_program
    LOG="$(game_logs | head -n 1)"
    grep -qF "Home mission slots: 0:PotionMana x2 1:PotionVie x5" "$LOG" ||
        fail "the saved potions are not carried after a restart: $(grep -F "Home mission slots" "$LOG")"
    ;;
options)
    screens | grep -qx "OPTION after HOME" || fail "the options screen did not open: $(screens)"
    [ "$(move_keys)" = "<MoveAction>(SINGLE,KEY_E)</MoveAction> <Key>(SINGLE,KEY_E)</Key> " ] ||
        fail "Apply did not write E for MoveAction: $(move_keys)"
    # Started again, the game keeps the player's binding.
    login_events alice secret no 700 > "$WORK/events"
    run_program
    [ "$(move_keys)" = "<MoveAction>(SINGLE,KEY_E)</MoveAction> <Key>(SINGLE,KEY_E)</Key> " ] ||
        fail "the binding did not hold after a restart: $(move_keys)"
    ;;
optiontabs)
    screens | grep -qx "OPTION after HOME" || fail "the options screen did not open: $(screens)"
    # E for Move; 2 for the first spell, taken from the second once the question was answered yes.
    for binding in "MoveAction (SINGLE,KEY_E)" "UseFx1 (SINGLE,KEY_2)" "UseFx2 ()"; do
        set -- $binding
        [ "$(move_keys "$1")" = "<$1>$2</$1> <Key>$2</Key> " ] ||
            fail "Apply did not write $2 for $1: $(move_keys "$1")"
    done
    OPTIONS="$(saved_options)"
    MUSIC="$(sed -n 's|.*<Volumes><Music>\([0-9.]*\)</Music>.*|\1|p' <<< "$OPTIONS")"
    # A page of 100 down from 720 of 900: 620.
    awk -v m="$MUSIC" 'BEGIN { exit !(m > 0.688 && m < 0.69) }' || fail "the music volume was saved as \"$MUSIC\""
    case "$OPTIONS" in
    *"<RotateMiniMap>1</RotateMiniMap>"*"<Cinematics><Enable>0</Enable>"* | \
        *"<Cinematics><Enable>0</Enable>"*"<RotateMiniMap>1</RotateMiniMap>"*) ;;
    *) fail "the check boxes were not saved: $OPTIONS" ;;
    esac
    mapfile -t SHOTS < <(ls "$USER_FOLDER"/*.png 2> /dev/null)
    [ "${#SHOTS[@]}" -eq 4 ] || fail "${#SHOTS[@]} screenshots, expected 4"
    cp "${SHOTS[@]}" "${SKARVEL_SCREENSHOT_DIR:-$WORK}/" 2> /dev/null
    check_key_list_wheel "${SHOTS[0]}" "${SHOTS[1]}"
    check_option_shots "${SHOTS[2]}" "${SHOTS[3]}"
    rm -f "${SHOTS[@]}"
    # Started again: the options screen shows what was saved, and every
    # change is still in the files after the run.
    {
        login_events alice secret no 1000
        await 700 "Start menus: screen HOME after LOGIN"
        click 700 461 30
        await 760 "Start menus: screen OPTION after HOME"
        click 760 606 161
        await 800
        shot_keys 800
        click 840 846 161
        await 880
        shot_keys 880
    } | sort -n -s > "$WORK/events"
    rm -f "$USER_FOLDER"/Skarvel*000.log
    run_program
    screens | grep -qx "OPTION after HOME" || fail "the options screen did not open after the restart: $(screens)"
    [ "$(saved_options)" = "$OPTIONS" ] || fail "the options after a restart: $(saved_options), before: $OPTIONS"
    for binding in "MoveAction (SINGLE,KEY_E)" "UseFx1 (SINGLE,KEY_2)" "UseFx2 ()"; do
        set -- $binding
        [ "$(move_keys "$1")" = "<$1>$2</$1> <Key>$2</Key> " ] ||
            fail "$1 did not keep $2 after a restart: $(move_keys "$1")"
    done
    mapfile -t SHOTS < <(ls "$USER_FOLDER"/*.png 2> /dev/null)
    [ "${#SHOTS[@]}" -eq 2 ] || fail "${#SHOTS[@]} screenshots after the restart, expected 2"
    check_option_shots "${SHOTS[@]}"
    # A level launched in the same user folder (paths relative to the game's
    # folder: the command line takes a leading "/" for an option): 1, the
    # first spell's old key, then 2, its new one: the empty slot's shop opens
    # for the first spell, once.
    printf '3000 quit\n' > match.txt
    {
        key 300 0x02
        key 400 0x03
        printf '600 KeyDown 0x38\n602 KeyDown 0x3E\n604 KeyUp 0x3E\n605 KeyUp 0x38\n'
    } > "$WORK/events"
    export SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events"
    SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script match.txt \
        -match_seed 11 > "$WORK/out" 2> "$WORK/err" || fail "the match run failed"
    SHOPS="$(grep -oE "Spell shop: open for slot [0-9]+" "$WORK/out" | paste -sd '|')"
    [ "$SHOPS" = "Spell shop: open for slot 0" ] || fail "the keys 1 and 2 opened \"$SHOPS\", expected the first slot's shop once"
    ;;
esac
grep -rqF -- "$PASSWORD" "$USER_FOLDER"/*.log && fail "the password is in a log"
echo "start menus $RUN ok"
