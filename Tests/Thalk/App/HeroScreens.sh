#!/usr/bin/env bash
# Hero creation in the program against the scripted server's hero-screens
# mode, by scripted mouse and keys on an off-screen GL device: an account
# without hero opens the create-hero screen (each screen's first-visit help
# answered); Right chooses the Thief, Next opens the custom-hero screen.
# - Next without a name: the ANONYME box, nothing sent.
# - The costume's colour button opens the palette, its second slot (the
#   green of the Thief's costume palette) colours the costume; a screenshot,
#   where the special piece below the costume shows its own title.
# - The costume stepped to the priced "2": its caption its own name (the
#   game's texts do not name it), its prices and the invoice read 2 / 300,
#   the amount apart from "VARN"; Next shows BODY_IS_NOT_FREE and sends
#   nothing; a screenshot.
# - The weapon stepped to the priced "02": Next refuses it too; back to "01".
# - The costume stepped back to the owned "1": Next sends the taken name,
#   whose refusal shows its box; the name retyped, Next sends one creation
#   carrying the look (costume "1" in the picked green) and home follows.
# - Home's training offer declined, its rewards tab shows the panel's
#   entries and "1 / 3"; gamewin 2 activated sends {gamewin, 2} and titles
#   the left menu; a screenshot: each entry one line of its height, the
#   reached levels' name and OBTAIN in yellow, the next level's name, its
#   progress text and its bar filled to 45 %.
# - The top menu's ranking tab asks once for {gamewin, 1, 0} and shows the
#   rows (a markup name as typed) and the date; a screenshot. The right
#   button on the first row's hero opens the right-click menu; a screenshot.
# The run takes over 3,000 frames, minutes on a loaded machine: the time-outs
# are raised to match.
# Usage: HeroScreens.sh <program> <project root> <ScriptedGameCenter> <GuiRegionPixels> <GuiBarFill>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$4"
BARS="$5"
with_scripted_game_center "$3" heroes

# At 1024 x 768 (Tools/GuiData/HeroLayouts.py, HomeLayouts.py,
# StartMenuLayouts.py): the create-hero screen's right arrow at 309, 209 and
# Next at 901, 718; the custom-hero screen's name box at 174, 149, the
# costume's Left at 708, 170, Right at 925, 170 and colour button at 967,
# 170, the palette's second slot at 457, 164 and its close button at 512,
# 440, the weapon's Left at 51, 537 and Right at 260, 537, Next at 901, 730;
# home's rewards tab at 860, 99, the rewards' seventh entry (gamewin 2) at
# 700, 229, the training offer's No at 604, 456; the top menu's ranking tab
# at 392, 30.
# DIK: 0x1C Return, 0x0F Tab, 0x0E Backspace, 0x38 Alt, 0x3E F4, 0x19 P.
{
    alice_login_keys
    # Each screen's first-visit help and each box answered with Return once
    # shown, and no fade running.
    await 900 "Start menus: box TITLE_HELP_CREATEHERO"
    key 900 0x1C
    click 1000 309 209
    click 1060 901 718
    # (The custom-hero screen shows no help box over the create-hero one's.)
    await 1300
    key 1300 0x1C
    # No name: ANONYME.
    click 1350 901 730
    await 1380 "Start menus: box ANONYME"
    key 1380 0x1C
    # The palette: the costume's colour, its second slot, a screenshot, closed.
    click 1410 967 170
    click 1500 457 164
    await 1530
    shot_keys 1530
    click 1560 512 440
    # The costume at "2", priced: a screenshot, Next refused.
    click 1600 925 170
    click 1630 925 170
    await 1660
    shot_keys 1660
    click 1700 174 149
    type_text 1710 Taken
    click 1740 901 730
    await 1770 "Start menus: box BODY_IS_NOT_FREE"
    key 1770 0x1C
    # The costume back at "1"; the weapon at "02", priced: Next refused; back to "01".
    click 1800 708 170
    click 1830 260 537
    click 1860 901 730
    await 1890 "Start menus: box TITLE_WEAPON_IS_NOT_FREE"
    key 1890 0x1C
    click 1920 51 537
    # The taken name refused; the name retyped.
    click 1950 901 730
    await 2100 "Start menus: box TITLE_HERO_NAME_TAKEN"
    key 2100 0x1C
    click 2130 300 149
    for f in 2140 2144 2148 2152 2156 2160 2164 2168; do key $f 0x0E; done
    type_text 2180 Aldo
    click 2210 901 730
    # Home: its help, the training offer declined, the rewards tab, gamewin 2, a screenshot.
    await 2660 "Start menus: box TITLE_HELP_HOME"
    key 2660 0x1C
    await 2700
    click 2700 604 456
    click 2760 860 99
    click 2850 700 229
    # The pointer off the entries for the screenshot.
    printf '2870 CursorTo 1000 740\n'
    await 2880
    shot_keys 2880
    # The ranking screen: its help, a screenshot.
    click 2950 392 30
    await 3080 "Start menus: box TITLE_HELP_STAT"
    key 3080 0x1C
    await 3150
    shot_keys 3150
    # The right button on the first row's hero: the right-click menu; a screenshot.
    right_click 3180 540 200
    await 3210
    shot_keys 3210
    printf '3300 KeyDown 0x38\n3302 KeyDown 0x3E\n3304 KeyUp 0x3E\n3305 KeyUp 0x38\n'
} | sort -n -s > "$WORK/events"
run_menu_events
screens | grep -qx "CREATEHERO after LOGIN" || fail "no create-hero screen: $(screens)"
screens | grep -qx "CUSTO after CREATEHERO" || fail "no custom-hero screen: $(screens)"
# The refusals in their order, each before anything was sent for it.
[ "$(boxes)" = "ANONYME BODY_IS_NOT_FREE TITLE_WEAPON_IS_NOT_FREE TITLE_HERO_NAME_TAKEN " ] ||
    fail "the boxes shown: $(boxes)"
grep '^create' "$WORK/server.out" > "$WORK/creations"
[ "$(wc -l < "$WORK/creations")" -eq 2 ] || fail "not two creations: $(requests)"
grep -q "^create name Taken class 2 " "$WORK/creations" || fail "the taken name was not asked for: $(cat "$WORK/creations")"
# The look: the owned costume "1" in the palette's green (1ea028), and the
# other parts of the class's catalogue; the owned weapon.
CREATED="$(sed -n 2p "$WORK/creations")"
LOOK='^create name Aldo class 2 weapon 01 skin [0-9a-f]{6} parts 3 Body:1:1ea028:[0-9a-f]{6} CustoSpe:0:'
[[ "$CREATED" =~ $LOOK ]] ||
    fail "the creation asked for: $CREATED"
screens | grep -qx "HOME after CUSTO" || fail "home did not follow the creation: $(screens)"
grep -qx "title gamewin 2" "$WORK/server.out" || fail "no title {gamewin, 2} chosen: $(requests)"
screens | grep -qx "STAT after HOME" || fail "the ranking screen was not reached: $(screens)"
[ "$(grep -c '^ranking ' "$WORK/server.out")" -eq 1 ] && grep -qx "ranking gamewin 1 0" "$WORK/server.out" ||
    fail "not one ranking request {gamewin, 1, 0}: $(grep '^ranking' "$WORK/server.out")"

take_png_shots 5
share() { region_share "$TOOL" "$@"; }
GREEN=30,160,40
TEXT=232,216,176
PALETTE="${SHOTS[0]}" PRICED="${SHOTS[1]}" REWARDS="${SHOTS[2]}" RANKING="${SHOTS[3]}" MENU="${SHOTS[4]}"
# The costume button's Pick (955..980 x 161..178) in the green picked; the
# hero's costume under the open palette, in Visu3D's lowest rows where his
# legs stand (440..560 x 460..492); none of it left of Visu3D.
[ "$(share "$PALETTE" "955,161,25,17:$GREEN")" -ge 50 ] || fail "the costume's Pick is not green"
[ "$(share "$PALETTE" "440,460,120,32:$GREEN")" -ge 5 ] || fail "no green costume on the hero"
[ "$(share "$PALETTE" "0,330,330,150:$GREEN")" -eq 0 ] || fail "green outside the hero's window"
[ "$(share "$PRICED" "340,77,325,415:$GREEN")" -ge 3 ] || fail "no green hero in Visu3D"
# The costume's real price (754..820 x 190..208): "FREE" runs past x 770,
# "2" does not. The invoice's costume line and total (541..641 x 523..543
# and 588..608): "2 VARN / 300" runs past x 614, "0 VARN / 0" does not, and
# nothing lies between the amount's digit (546..551) and the V (558..); the
# weapon's line (567..587) stays "0 VARN / 0". The costume's caption
# (742..880 x 157..183): "2", its own name, in the middle (800..822), and
# nothing left of it, where the label's whole name would run.
tail_of() { share "$1" "$2:$TEXT"; }
[ "$(tail_of "$PALETTE" 770,190,30,18)" -ge 3 ] && [ "$(tail_of "$PRICED" 770,190,30,18)" -eq 0 ] &&
    [ "$(tail_of "$PRICED" 754,190,16,18)" -ge 2 ] || fail "the costume's real price is not FREE then 2"
[ "$(tail_of "$PRICED" 754,210,66,18)" -ge 2 ] || fail "no virtual price of the costume"
for line in 523 588; do
    [ "$(tail_of "$PALETTE" 614,$line,30,20)" -eq 0 ] && [ "$(tail_of "$PRICED" 614,$line,30,20)" -ge 2 ] ||
        fail "the invoice line at $line is not 0 VARN / 0 then 2 VARN / 300"
    [ "$(tail_of "$PRICED" 546,$line,6,20)" -ge 5 ] && [ "$(tail_of "$PRICED" 552,$line,5,20)" -eq 0 ] ||
        fail "the invoice line at $line has its amount glued to its currency"
done
[ "$(tail_of "$PRICED" 614,567,30,20)" -eq 0 ] || fail "the weapon's invoice line is not 0 VARN / 0"
[ "$(tail_of "$PRICED" 800,160,22,20)" -ge 2 ] && [ "$(tail_of "$PRICED" 745,160,55,20)" -eq 0 ] ||
    fail "the costume \"2\" does not show its own name"
# The special piece under the costume, the class's free "0" (the caption
# 742..880 x 257..283): its title from the texts ("No ornament") runs left of
# the middle, where its bare number "0" (806..816) would leave nothing.
[ "$(tail_of "$PALETTE" 745,260,55,20)" -ge 2 ] || fail "the special piece's caption is not its title"
# The rewards: the entries drawn over the panel (480..980 x 150..490) in
# their yellow; the pager's "1 / 3"; the left menu's title "Victor, level 2"
# runs past x 94 (its hero class before did not).
[ "$(share "$REWARDS" "480,150,500,340:190,190,60")" -ge 10 ] || fail "no reward entries drawn"
[ "$(tail_of "$REWARDS" 700,503,50,20)" -ge 1 ] || fail "no page number under the rewards"
[ "$(tail_of "$REWARDS" 94,121,30,18)" -ge 1 ] || fail "the left menu shows no title"
# Each entry is one line of its 12 pixels (Tools/GuiData/MakeGuiData.py's
# RecompenseItem): its name in the first column (476..740), its state in
# the next (770..830), its bar in the last (845..983). Gamewin's reached
# levels 1 and 2 (211..234) read their names and OBTAIN in the translucent
# yellow (AAFFFF00 over the entry: 200,191,13); the next level's entry
# (236..247) reads its name and "90/200" in the text colour, nothing in
# yellow, and its bar (845..983 x 238..243) is filled to its 45 %.
[ "$(share "$REWARDS" 476,211,200,23:200,191,13)" -ge 2 ] && [ "$(share "$REWARDS" 770,211,60,23:200,191,13)" -ge 2 ] &&
    [ "$(share "$REWARDS" 476,236,360,11:200,191,13)" -eq 0 ] || fail "the reached levels do not read a yellow OBTAIN"
[ "$(tail_of "$REWARDS" 476,236,200,11)" -ge 2 ] && [ "$(tail_of "$REWARDS" 770,236,60,11)" -ge 2 ] ||
    fail "the next level's entry does not read its name and progress"
"$BARS" "$REWARDS" GamewinNext=845,238,138,6:208,138,48:0.45 || fail "the next level's bar is not filled to 45 %"
# The ranking: the first rows (460..710 x 194..244) and the date (770..970 x 539..559).
[ "$(tail_of "$RANKING" 460,194,250,50)" -ge 1 ] || fail "no rows in the world ranking"
[ "$(tail_of "$RANKING" 770,539,200,20)" -ge 3 ] || fail "no computing date under the ranking"
# The markup name of the fourth row (244..256) shows as typed: its long text
# runs between the hero and player columns (650..710), where the fifth row's
# short names leave the row empty, and nothing in the rows turns red.
[ "$(tail_of "$RANKING" 650,245,60,10)" -ge 3 ] && [ "$(tail_of "$RANKING" 650,261,60,10)" -eq 0 ] ||
    fail "the fourth row's name is not shown as typed"
[ "$(share "$RANKING" 460,194,515,300:255,0,0)" -eq 0 ] || fail "a name's markup turned the rows red"
# The right button on the first row's hero opens the right-click menu even
# with no other screen having made it: in the right half, it ends at the
# pointer, its first entry's face at 440..530 x 228..240.
[ "$(share "$MENU" "440,228,90,12:95,67,44")" -ge 30 ] || fail "no right-click menu on the ranking's hero"
echo "hero screens ok"
