#!/usr/bin/env bash
# A hero's life in the program against the scripted server's hero-screens
# mode, which keeps the account's roster, looks and money for its life; one
# program driven step by step through its input feed on an off-screen GL
# device, each step once the log shows the screen it needs, then a second
# start:
# - an account without hero: the Wizard "Wizzy" made through the create-hero
#   and custom-hero screens; home, its training offer declined;
# - a new-hero slot: the Thief "Tibo", her costume stepped to the priced
#   "2" and coloured from the palette, refused, bought through the shop's
#   page (the server takes its 300 from the money), made wearing it;
# - a new-hero slot: the Executioner "Hugo": the Thief's look comes back
#   with her costume "2", which is not his class's to wear for free:
#   refused; made in the offered "0";
# - none of the hero screens lies under the players group's panel; the
#   priced costume "2", which the game's texts do not name, shows its own
#   name; the invoice reads "2 VARN / 300", the amount apart from its currency;
# - home after those creations has its chat panel back, its tabs
#   captioned, and the inventory's filter tabs name their filters;
# - home lists the three with Hugo chosen; the inventory tab: the costume
#   "1" of the rack dragged onto the custo bar's costume slot (screenshots
#   before and after); the statistics tab shows Hugo's 38 rows (a
#   screenshot); Wizzy chosen, which saves Hugo's new look on the server;
# - Wizzy deleted: the server's roster and home's list lose her;
# - Alt+F4, and a second start: home lists the server's roster, the bank
#   holds what the purchase left, Hugo wears his costume "1" and Tibo her
#   bought "2".
# Usage: HeroLife.sh <program> <project root> <ScriptedGameCenter> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$4"
with_scripted_game_center "$3" heroes

# The shop's page: the stand-in web opener tells the server the costume was bought.
sed -i "s|<WebPageBase></WebPageBase>|<WebPageBase>https://shop.example/</WebPageBase>|" Data/Config.xml
mkdir -p "$WORK/bin"
printf '#!/bin/sh\ntouch "%s"\n' "$WORK/server/bought" > "$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-open"
export PATH="$WORK/bin:$PATH"

# One user folder under $WORK/hero, so that the feed's screenshot helpers find it.
export XDG_DOCUMENTS_DIR="$WORK/hero/Documents"
USER_FOLDER="$XDG_DOCUMENTS_DIR/Skarvel"
# step <text> <count> <what>: waits for the log's count-th line
# holding the text.
step() { until_out "$1" "$2" || fail "$3: $(grep -o 'Start menus: screen .*' "$WORK/out" | tail -n 3 | tr '\n' ,)"; }
# snap <name> [events] [frame]: a screenshot at that frame after the events, kept as $WORK/<name>.png.
snap() { shoot hero "${2:-}" "${3:-2}" && cp "$(last_shot hero)" "$WORK/$1.png"; }

# At 1024 x 768 (Tools/GuiData/HeroLayouts.py, HomeLayouts.py,
# StartMenuLayouts.py): the create-hero screen's right arrow at 309, 209 and
# Next at 901, 718; the custom-hero screen's name box at 174, 149, the
# costume's Left at 708, 170, Right at 925, 170 and colour button at 967,
# 170, the palette's second slot at 457, 164 and its close button at 512,
# 440, the invoice's GoToStore at 512, 669, Next at 901, 730; home's
# training offer's No at
# 604, 456, the character list's rows at y 193 + 40 a row (new-hero buttons
# at x 720, delete crosses at 903), a box's Yes at 420, 456; the tabs of the
# character list at 498, 99, of the inventory at 588, 99 and of the
# statistics at 768, 99; the rack's first slot at 503, 234 + 57 a slot, the
# custo bar's costume slot at 255, 140.
# DIK: 0x1C Return.
login_keys alice > "$WORK/events"
fed_program hero

# The Wizard, as the create-hero screen opens.
step "screen CREATEHERO after LOGIN" 1 "no create-hero screen without hero"
feed hero "$(key 40 0x1C; click 70 901 718)"
step "screen CUSTO after CREATEHERO" 1 "no custom-hero screen for the Wizard"
feed hero "$(key 40 0x1C; click 70 174 149; type_text 80 Wizzy; click 110 901 730)"
step "screen HOME after CUSTO" 1 "home did not follow the Wizard's creation"
step "Home character list: 42, chosen 42, 5 new-hero slots" 1 "home does not list the Wizard"

# Home's help and training offer answered; the Thief from the first
# new-hero slot: the costume stepped to the priced "2", coloured from the
# palette's second slot, refused, bought on the shop's page, then made.
feed hero "$(key 40 0x1C; click 80 604 456; click 130 720 233)"
step "screen CREATEHERO after HOME" 1 "no create-hero screen from the new-hero slot"
feed hero "$(click 40 309 209; click 70 901 718)"
step "screen CUSTO after CREATEHERO" 2 "no custom-hero screen for the Thief"
snap palette "$(click 40 925 170; click 70 925 170; click 100 967 170; click 190 457 164)" 230
feed hero "$(click 1 512 440; click 40 174 149; type_text 50 Tibo; click 80 901 730)"
step "Start menus: box BODY_IS_NOT_FREE" 1 "the priced costume was not refused"
snap priced "$(key 1 0x1C)" 30
feed hero "$(click 1 512 669)"
step "Purchase of 1 x equipable 2202" 1 "the costume bought was not told"
snap bought "" 20
feed hero "$(click 1 901 730)"
step "screen HOME after CUSTO" 2 "home did not follow the Thief's creation"
# The Executioner from the next new-hero slot: the Thief's look comes back
# with its costume "2", which this class has not bought: refused; the
# costume stepped back to the offered "0".
step "Home character list: 42 43, chosen 43, 4 new-hero slots" 1 "home does not list the Thief"
feed hero "$(click 40 720 273)"
step "screen CREATEHERO after HOME" 2 "no create-hero screen from the second new-hero slot"
feed hero "$(click 40 309 209; click 70 309 209; click 100 901 718)"
step "screen CUSTO after CREATEHERO" 3 "no custom-hero screen for the Executioner"
feed hero "$(click 40 174 149; type_text 50 Hugo; click 80 901 730)"
step "Start menus: box BODY_IS_NOT_FREE" 2 "the Thief's costume came back free for the Executioner"
snap refused "" 10
feed hero "$(key 1 0x1C; click 30 708 170; click 60 708 170; click 90 901 730)"
step "screen HOME after CUSTO" 3 "home did not follow the Executioner's creation"
step "Home character list: 42 43 44, chosen 44, 3 new-hero slots" 1 "home does not list the three heroes"
# The inventory tab: the Executioner's costume "1", the rack's sixth slot,
# dragged onto the custo bar's costume slot; then the statistics tab.
snap rack "$(click 1 588 99)" 60
snap dressed "$(drag 1 788 234 255 140)" 60
grep -qF "CStateGuiStart::ItemDropped..." "$WORK/out" || fail "the costume was not dropped"
feed hero "$(click 1 768 99)"
step "Home statistics of hero 44: answered, 38 rows" 1 "no statistics of the Executioner"
snap stats "" 20
# The character list's tab, Wizzy chosen (Hugo's look saved), then deleted.
feed hero "$(click 1 498 99; click 40 700 193)"
until_out "Home mission slots:" 4 || fail "Wizzy was not chosen"
feed hero "$(click 20 903 193; click 60 420 456)"
step "Home character list: 43 44, chosen 43, 4 new-hero slots" 1 "the deletion did not shrink the roster"
feed hero "$(quit_at 10)"
until_ended "$PID" || fail "the program did not quit"
wait "$PID" || fail "the first run failed"
cp "$WORK/out" "$WORK/first.out"

# Started again: the roster the server kept, Tibo chosen (the hero chosen
# last is gone); Hugo chosen.
rm -f "$USER_FOLDER"/Skarvel*000.log
login_keys alice no > "$WORK/events"
fed_program hero
step "Home character list: 43 44, chosen 43, 4 new-hero slots" 1 "home after the restart does not list the roster"
snap again "" 60
feed hero "$(click 1 700 233)"
until_out "Home mission slots:" 2 || fail "Hugo was not chosen after the restart"
snap hugo "" 30
feed hero "$(quit_at 10)"
until_ended "$PID" || fail "the program did not quit after the restart"
wait "$PID" || fail "the second run failed"

# The server's account: a hero of each class made, Tibo in the bought
# costume "2" coloured in the palette's blue (283cc8), Hugo in the
# offered "0"; the purchase's 300 taken; Hugo's look saved with the
# dragged costume; one deletion; the roster of the program's list.
grep '^create' "$WORK/server.out" > "$WORK/creations"
[ "$(wc -l < "$WORK/creations")" -eq 3 ] || fail "not three creations: $(cat "$WORK/creations")"
for made in "Wizzy class 1 .* Body:0:" "Tibo class 2 .* Body:2:283cc8:" "Hugo class 3 .* Body:0:"; do
    grep -Eq "^create name $made" "$WORK/creations" || fail "no creation of $made: $(cat "$WORK/creations")"
done
[ "$(grep -c '^money ' "$WORK/server.out")" -eq 1 ] && grep -qx "money 900" "$WORK/server.out" ||
    fail "the purchase did not take 300: $(grep '^money' "$WORK/server.out")"
grep -q "^look 44 weapon 01 parts Body:1 " "$WORK/server.out" ||
    fail "Hugo's dragged costume was not saved: $(grep '^look' "$WORK/server.out")"
grep -q "^look 43 weapon 01 parts Body:2 " "$WORK/server.out" ||
    fail "Tibo's bought costume was not kept: $(grep '^look' "$WORK/server.out")"
[ "$(sed -n 's/^request //p' "$WORK/server.out" | grep -c RequestHeroDelete)" -eq 1 ] ||
    fail "not one deletion: $(requests)"
[ "$(grep '^roster' "$WORK/server.out" | tail -n 1)" = "roster 43:2:Tibo 44:3:Hugo" ] ||
    fail "the server's roster: $(grep '^roster' "$WORK/server.out" | tail -n 1)"
grep -q "Purchase of 1 x equipable 2202: money 900" "$WORK/first.out" || fail "the program's bank is not 900"

share() { region_share "$TOOL" "$@"; }
PICKED=40,60,200
TEXT=232,216,176
# The custom-hero screen (Tools/GuiData/HeroLayouts.py): the costume button's
# Pick (955..980 x 161..178) in the picked blue; the bank (545..600 x
# 634..652): "1200" runs past x 569, "900" does not; the invoice's total
# (541..641 x 588..608): "2 VARN / 300" runs past x 614, "0 VARN / 0" does
# not, the amount's digit (546..551) apart from the currency's V (558..):
# nothing between them. The costume's caption (742..880 x 157..183): "2",
# its own name, in the middle (800..822) and nothing left of it, where the
# label's whole name would run.
[ "$(share "$WORK/palette.png" "955,161,25,17:$PICKED")" -ge 50 ] || fail "the costume's Pick is not the blue picked"
[ "$(share "$WORK/priced.png" 569,634,25,18:$TEXT)" -ge 3 ] && [ "$(share "$WORK/bought.png" 569,634,25,18:$TEXT)" -eq 0 ] &&
    [ "$(share "$WORK/bought.png" 545,634,24,18:$TEXT)" -ge 3 ] || fail "the bank does not go from 1200 to 900"
[ "$(share "$WORK/priced.png" 614,588,30,20:$TEXT)" -ge 2 ] && [ "$(share "$WORK/bought.png" 614,588,30,20:$TEXT)" -eq 0 ] ||
    fail "the Thief's total is not 2 VARN / 300 then 0 VARN / 0"
[ "$(share "$WORK/refused.png" 614,588,30,20:$TEXT)" -ge 2 ] || fail "the Executioner's total is not 2 VARN / 300"
[ "$(share "$WORK/priced.png" 546,588,6,20:$TEXT)" -ge 5 ] && [ "$(share "$WORK/priced.png" 552,588,5,20:$TEXT)" -eq 0 ] ||
    fail "the total's amount is glued to its currency"
[ "$(share "$WORK/priced.png" 800,160,22,20:$TEXT)" -ge 2 ] && [ "$(share "$WORK/priced.png" 745,160,55,20:$TEXT)" -eq 0 ] ||
    fail "the costume \"2\" does not show its own name"
# Nothing of the players group's panel over the custom-hero screen: the
# weapon's Left button (40..65 x 525..550) shows its face.
for shot in palette refused; do
    [ "$(share "$WORK/$shot.png" 40,525,25,25:95,67,44)" -ge 50 ] || fail "the weapon's Left button is covered in $shot"
done
# Home (Tools/GuiData/HomeLayouts.py, InventoryImages.py's costume colours,
# CostumeImages.py's drawings): the custo bar's costume slot (235..275 x
# 120..160) and the rack's sixth slot (768..808 x 214..254) swap the offered
# "0" in blue and the "1" in magenta; Tibo's bought "2" in cyan, Hugo's "1"
# after the restart. A costume is drawn on a dark ground: its colour takes a
# tenth of the slot and no other costume's colour shows there.
BLUE=90,90,200
MAGENTA=200,90,200
CYAN=90,200,200
COSTUME=235,120,40,40
# wears <picture> <region> <colour>
wears()
{
    local colour
    [ "$(share "$1" "$2:$3")" -ge 10 ] || return 1
    for colour in $BLUE $MAGENTA $CYAN; do
        [ "$colour" = "$3" ] || [ "$(share "$1" "$2:$colour")" -eq 0 ] || return 1
    done
}
wears "$WORK/rack.png" "$COSTUME" "$BLUE" && wears "$WORK/rack.png" 768,214,40,40 "$MAGENTA" ||
    fail "before the drag, Hugo does not wear the offered costume and the rack hold his \"1\""
# The chat panel under the players group's (Tools/GuiData/ChatLayouts.py),
# back after hero creations made from home: its second tab's caption
# "Search" (85..150 x 605..623) and its input line's "World>" in white (0..60 x 738..756).
[ "$(share "$WORK/rack.png" 85,605,65,18:$TEXT)" -ge 5 ] && [ "$(share "$WORK/rack.png" 0,738,60,18:255,255,255)" -ge 5 ] ||
    fail "no chat panel on home after the hero creations"
# The inventory's filter tabs, the second to the eighth (their captions'
# middles at 550 + 57 a tab): each names its filter in a word, which starts
# well left of where a digit would.
for centre in 550 607 664 721 778 835 892; do
    [ "$(share "$WORK/rack.png" "$((centre - 9)),174,4,9:$TEXT")" -ge 5 ] ||
        fail "the inventory's filter tab at $centre has no caption"
done
wears "$WORK/dressed.png" "$COSTUME" "$MAGENTA" && wears "$WORK/dressed.png" 768,214,40,40 "$BLUE" ||
    fail "the drag did not put the costume \"1\" on Hugo"
wears "$WORK/again.png" "$COSTUME" "$CYAN" || fail "Tibo does not wear the bought costume after the restart"
wears "$WORK/hugo.png" "$COSTUME" "$MAGENTA" || fail "Hugo does not wear the dragged costume after the restart"
# The left menu's money (14..60 x 186..203) reads "900" after the restart:
# three digits end left of x 45.
[ "$(share "$WORK/again.png" 14,186,30,17:$TEXT)" -ge 5 ] && [ "$(share "$WORK/again.png" 45,186,15,17:$TEXT)" -eq 0 ] ||
    fail "the left menu's money is not 900 after the restart"
# The statistics: names and values in the rows' columns (470..670 and
# 905..985 x 148..496), the pager's "1 / 2".
[ "$(share "$WORK/stats.png" 470,148,200,348:$TEXT)" -ge 2 ] && [ "$(share "$WORK/stats.png" 905,148,80,348:$TEXT)" -ge 1 ] ||
    fail "no statistics rows"
[ "$(share "$WORK/stats.png" 700,503,50,20:$TEXT)" -ge 1 ] || fail "no page number under the statistics"
echo "hero life ok"
