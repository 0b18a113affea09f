#!/usr/bin/env bash
# The custom-hero screen's shop in the program, against the scripted server's
# hero-screens mode, by scripted mouse and keys on an off-screen GL device:
# - the create-hero screen's right arrow ten times (Wizard, Thief,
#   Executioner and round again: the Thief), Next;
# - a name typed, the costume stepped to the priced "2": Next shows
#   BODY_IS_NOT_FREE and sends nothing; a screenshot (the bank at 1200);
# - GoToStore hands the web opener the shop's address (a stand-in "xdg-open"
#   on the PATH, which also tells the server the costume was bought): the
#   purchase notice lowers the bank by the costume's 300 and frees it; a
#   screenshot;
# - Next sends one creation wearing the bought costume; home follows;
# - log-out, and log-in again: home shows the new hero.
# The run takes about 3,000 frames: the time-outs are raised to match.
# Usage: HeroStore.sh <program> <project root> <ScriptedGameCenter> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$4"
with_scripted_game_center "$3" heroes

# The shop's page on the redirect service's address: its address recorded,
# the purchase made on the server.
sed -i "s|<WebPageBase></WebPageBase>|<WebPageBase>https://shop.example/</WebPageBase>|" Data/Config.xml
mkdir -p "$WORK/bin"
cat > "$WORK/bin/xdg-open" << EOF
#!/bin/sh
printf '%s\n' "\$@" >> "$WORK/opened"
touch "$WORK/server/bought"
EOF
chmod +x "$WORK/bin/xdg-open"
export PATH="$WORK/bin:$PATH"

# At 1024 x 768 (Tools/GuiData/HeroLayouts.py, StartMenuLayouts.py): the
# create-hero screen's right arrow at 309, 209 and Next at 901, 718; the
# custom-hero screen's name box at 174, 149, the costume's Right at 925, 170,
# the invoice's GoToStore at 512, 669, Next at 901, 730; home's training
# offer's No at 604, 456; the top menu's DECO at 878, 23; the login screen's
# login box at 793, 304 and password box at 793, 394.
# DIK: 0x1C Return, 0x0F Tab, 0x0E Backspace, 0x38 Alt, 0x3E F4.
{
    alice_login_keys
    # The create-hero screen's help answered; ten classes on.
    await 900 "Start menus: box TITLE_HELP_CREATEHERO"
    key 900 0x1C
    for n in $(seq 0 9); do click $((1000 + n * 30)) 309 209; done
    click 1330 901 718
    # The custom-hero screen's help; a name; the costume at "2"; Next refused.
    # (The custom-hero screen shows no help box over the create-hero one's.)
    await 1570
    key 1570 0x1C
    click 1610 174 149
    type_text 1620 Aldo
    click 1650 925 170
    click 1680 925 170
    click 1720 901 730
    await 1750 "Start menus: box BODY_IS_NOT_FREE"
    key 1750 0x1C
    await 1780
    shot_keys 1780
    # The shop; the notice; a screenshot; Next.
    click 1830 512 669
    await 2000
    shot_keys 2000
    click 2060 901 730
    # Home: its help, the training offer declined; log-out confirmed.
    await 2500 "Start menus: box TITLE_HELP_HOME"
    key 2500 0x1C
    await 2540
    click 2540 604 456
    click 2600 878 61
    await 2640
    key 2640 0x1C
    # The login again, once the log-out's saves are over: the login box
    # keeps the account, the password is typed again.
    await 3200 "Start menus: screen LOGIN after HOME"
    click 3200 793 394
    for f in $(seq 3210 4 3240); do key $f 0x0E; done
    type_text 3250 secret
    key 3280 0x1C
    await 3700 "Start menus: screen HOME after LOGIN"
    shot_keys 3700
    printf '3800 KeyDown 0x38\n3802 KeyDown 0x3E\n3804 KeyUp 0x3E\n3805 KeyUp 0x38\n'
} | sort -n -s > "$WORK/events"
run_menu_events
for screen in "CREATEHERO after LOGIN" "CUSTO after CREATEHERO" "HOME after CUSTO" "LOGIN after HOME" \
    "HOME after LOGIN"; do
    screens | grep -qx "$screen" || fail "no screen $screen: $(screens | tr '\n' ,)"
done
# Only the priced costume was refused: the special piece offered stays free
# once the purchase refreshed the choices.
[ "$(boxes)" = "BODY_IS_NOT_FREE " ] || fail "the boxes shown: $(boxes)"
[ "$(cat "$WORK/opened" 2> /dev/null)" = "https://shop.example/sk_redirect.php?redirect=shop&Langue=en_GB" ] ||
    fail "the web opener was not handed the shop's address once: $(cat "$WORK/opened" 2> /dev/null)"
# The purchase before the one creation, which wears the costume bought: the
# Thief, after ten classes from the Wizard.
grep -E '^(sold|create) ' "$WORK/server.out" > "$WORK/order"
[ "$(sed -n 1p "$WORK/order")" = "sold 2202" ] && [ "$(wc -l < "$WORK/order")" -eq 2 ] ||
    fail "not a purchase then one creation: $(cat "$WORK/order")"
[[ "$(sed -n 2p "$WORK/order")" =~ ^create\ name\ Aldo\ class\ 2\ weapon\ 01\ .*\ Body:2: ]] ||
    fail "the creation asked for: $(sed -n 2p "$WORK/order")"
[[ "$(requests)" =~ RequestHeroCreate\ .*LogoutRequest\ LoginRequest\ .*RequestHeroOwnedList ]] ||
    fail "no log-out and log-in after the creation: $(requests)"

take_png_shots 3
share() { region_share "$TOOL" "$@"; }
TEXT=232,216,176
REFUSED="${SHOTS[0]}" BOUGHT="${SHOTS[1]}" AGAIN="${SHOTS[2]}"
# The bank (545..600 x 634..652): "1200" runs past x 569, "900" does not.
[ "$(share "$REFUSED" 569,634,25,18:$TEXT)" -ge 3 ] && [ "$(share "$BOUGHT" 569,634,25,18:$TEXT)" -eq 0 ] &&
    [ "$(share "$BOUGHT" 545,634,24,18:$TEXT)" -ge 3 ] || fail "the bank does not go from 1200 to 900"
# The costume's real price (754..820 x 190..208): "2" before, "FREE" after;
# the invoice's total (541..641 x 588..608): "2 VARN / 300", then "0 VARN / 0".
[ "$(share "$REFUSED" 770,190,30,18:$TEXT)" -eq 0 ] && [ "$(share "$BOUGHT" 770,190,30,18:$TEXT)" -ge 3 ] ||
    fail "the costume bought is not FREE"
[ "$(share "$REFUSED" 614,588,30,20:$TEXT)" -ge 2 ] && [ "$(share "$BOUGHT" 614,588,30,20:$TEXT)" -eq 0 ] ||
    fail "the invoice's total is not 2 VARN / 300 then 0 VARN / 0"
# Home again: the hero's row (600..640 x 181..205) names the new hero.
[ "$(share "$AGAIN" 600,181,40,24:$TEXT)" -ge 3 ] || fail "home shows no hero after the log-in"
echo "hero store ok"
