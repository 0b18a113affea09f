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
# The password never reaches the log.
# Usage: StartMenus.sh <program> <project root> <ScriptedGameCenter> <login|badpassword|drop|home>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
RUN="$4"
MODE=normal
[ "$RUN" = drop ] && MODE=drop
[ "$RUN" = home ] && MODE=home
PASSWORD=secret
[ "$RUN" = badpassword ] && PASSWORD=wrongpass

"$SERVER" "$WORK/server" 85 "$MODE" > "$WORK/server.out" 2> "$WORK/server.err" &
wait_for "$WORK/server.out" "ca " || fail "the scripted server did not start: $(cat "$WORK/server.err")"
PORT="$(sed -n 's/^port //p' "$WORK/server.out")"
CA="$(sed -n 's/^ca //p' "$WORK/server.out")"

# A copy of the game's data whose "GameCenter" settings name the server.
mkdir -p "$WORK/game"
cp -r "$ROOT/Data" "$WORK/game/" || fail "cannot copy the data"
sed -i -e "0,/<ServerName>[^<]*<\/ServerName>/s||<ServerName>127.0.0.1</ServerName>|" \
    -e "0,/<ServerPort>[^<]*<\/ServerPort>/s||<ServerPort>$PORT</ServerPort>|" \
    -e "s|<TrustStore></TrustStore>|<TrustStore>$CA</TrustStore>|" "$WORK/game/Data/Config.xml"
cd "$WORK/game" || exit 1

# DIK scan codes: 0x1C Return, 0x0F Tab, 0x38 left Alt, 0x3E F4. The window
# is 1024 x 768: the account box's middle is at 793, 304.
# login_events <account> <password> <help shown: yes|no>: the frames are
# those of the off-screen GL device, whose drawing paces them.
login_events()
{
    [ "$3" = yes ] && printf '150 KeyDown 0x1C\n152 KeyUp 0x1C\n'
    printf '200 CursorTo 793 304\n202 MouseButton 0 1\n204 MouseButton 0 0\n'
    local i
    for ((i = 0; i < ${#1}; i++)); do printf '240 Char %d\n' "'${1:i:1}"; done
    printf '280 KeyDown 0x0F\n282 KeyUp 0x0F\n'
    for ((i = 0; i < ${#2}; i++)); do printf '300 Char %d\n' "'${2:i:1}"; done
    printf '340 KeyDown 0x1C\n342 KeyUp 0x1C\n'
    printf '1100 KeyDown 0x38\n1102 KeyDown 0x3E\n1104 KeyUp 0x3E\n1105 KeyUp 0x38\n'
}
run_program()
{
    export SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/events"
    SDL_VIDEODRIVER=offscreen timeout 60 "$PROGRAM" > "$WORK/out" 2> "$WORK/err"
    STATUS=$?
    [ "$STATUS" -eq 0 ] || fail "exit code $STATUS, expected 0"
}
requests() { sed -n 's/^request //p' "$WORK/server.out" | tr '\n' ' '; }
screens() { grep -o "Start menus: screen [A-Z]* after [A-Z]*" "$(game_logs | head -n 1)" | sed 's/Start menus: screen //'; }

login_events alice "$PASSWORD" yes > "$WORK/events"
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
esac
grep -rqF -- "$PASSWORD" "$USER_FOLDER"/*.log && fail "the password is in a log"
echo "start menus $RUN ok"
