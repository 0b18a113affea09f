#!/usr/bin/env bash
# The game-center server stopped while Alice is on the home screen ("home"
# roster: heroes 5, 9, 12, 9 chosen), then started again on its port:
# - the loss leads back to the login screen with the one lost-connection box
#   over it, nothing saved and no other box; the actor goes offline and keeps
#   trying the closed port at its retry period;
# - the server back, the actor reconnects by itself (the login screen's icon
#   turns to "connected"); the box answered and the password typed again, the
#   login reaches home with the same heroes, and the user folder's files of
#   before the loss are there as they were;
# - Alt+F4 then ends the program with 0.
# PNG screenshots (Alt+P, P): home with its side panels, the box over the
# login screen with the server down (the icon "failed", no side panel), the
# same with it back (the icon "connected"), the box answered, home again.
# Usage: GameCenterLost.sh <program> <project root> <ScriptedGameCenter> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
TOOL="$4"

with_scripted_game_center "$SERVER" home
SERVER_PID=$!
PORT="$(sed -n 's/^port //p' "$WORK/server.out")"
login_keys alice > "$WORK/alice.events"
mkdir -p "$WORK/alice"
: > "$WORK/alice.feed"
XDG_DOCUMENTS_DIR="$WORK/alice/Documents" SKARVEL_DIRECTINPUT=script SKARVEL_DIRECTINPUT_SCRIPT="$WORK/alice.events" \
    SKARVEL_DIRECTINPUT_FEED="$WORK/alice.feed" SDL_VIDEODRIVER=offscreen "$PROGRAM" > "$WORK/alice/out" \
    2> "$WORK/alice/err" &
ALICE=$!
alice_log() { player_log alice; }
count() { grep -cF -- "$1" "$(alice_log)"; }
# until_count <text> <count>: waits for that many lines holding the text.
until_count()
{
    while in_time; do
        [ -n "$(alice_log)" ] && [ "$(count "$1")" -ge "$2" ] && return 0
        sleep 0.05
    done
    return 1
}
screens() { grep -o "Start menus: screen [A-Z]* after [A-Z]*" "$(alice_log)" | sed 's/Start menus: screen //' | tr '\n' ,; }
boxes() { sed -n 's/.*Start menus: box //p' "$(alice_log)" | grep -v '^TITLE_HELP_' | tr '\n' ' '; }
# Ten frames on, so that the keys fed before have acted.
keep_shot() { shoot alice "" 10 && cp "$(last_shot alice)" "$WORK/$1.png"; }
share() { region_share "$TOOL" "$WORK/$1.png" "$2"; }
# The user's own files, the logs and screenshots aside.
user_files()
{
    (cd "$WORK/alice/Documents/Skarvel" && find . -type f ! -name '*.log' ! -name '*.png' ! -name '*.jpg' |
        xargs -r md5sum | LC_ALL=C sort)
}

until_in_log alice "screen HOME after LOGIN" || fail "Alice did not reach home: $(screens)"
until_in_log alice "Start menus: box TITLE_HELP_HOME" || fail "Alice's home showed no help"
# Home's first-visit help answered (DIK 0x1C Return).
feed alice "$(await 1)
$(key 1 0x1C)"
keep_shot home
user_files > "$WORK/files.before"
CONNECTS=$(count "Init CStateGameCenterConnecting")

# The server stops.
kill -KILL "$SERVER_PID"
wait "$SERVER_PID" 2> /dev/null
until_in_log alice "Start menus: box TITLE_SERVERCONNECTLOST" || fail "no lost-connection box: $(boxes)"
until_in_log alice "screen LOGIN after HOME" || fail "the loss did not lead back to login: $(screens)"
# The closed port tried again and again: three attempts, stamped as they
# come into the log (each refused at once into Offline).
STAMPS=()
SEEN=$CONNECTS
for _ in $(seq 400); do
    NOW=$(count "Init CStateGameCenterConnecting")
    for ((; SEEN < NOW; ++SEEN)); do STAMPS+=("$(date +%s%3N)"); done
    [ "${#STAMPS[@]}" -ge 3 ] && break
    sleep 0.05
done
[ "${#STAMPS[@]}" -ge 3 ] || fail "${#STAMPS[@]} attempts within 20 s of the loss"
keep_shot lost

# The server again on its port, with the same accounts.
"$SERVER" "$WORK/server" 80 home "$PORT" > "$WORK/server2.out" 2> "$WORK/server2.err" &
wait_for "$WORK/server2.out" "ca " || fail "the scripted server did not start again: $(cat "$WORK/server2.err")"
until_count "Init CStateGameCenterConnected" 2 || fail "the actor did not reconnect by itself"
keep_shot back

# The box answered; the login screen built again keeps the account (the box
# hid it), the password is typed again (its box at 793, 394).
feed alice "$(key 1 0x1C)"
keep_shot answered
feed alice "$({
    click 1 793 394
    type_text 20 secret
    key 50 0x1C
})"
until_count "screen HOME after LOGIN" 2 || fail "the second login did not reach home: $(screens)"
until_count "Home character list:" 2 || fail "home did not list the heroes after the second login"
keep_shot again
user_files > "$WORK/files.after"
feed alice "$(quit_at 1)"
until_ended "$ALICE" || fail "the program did not end after its Alt+F4"
wait "$ALICE" || fail "the program ended with $?"

LOG="$(alice_log)"
echo "screens $(screens)"
echo "boxes $(boxes)"
[ "$(screens)" = "LOGIN after UNDEFINED,HOME after LOGIN,LOGIN after HOME,HOME after LOGIN," ] ||
    fail "the screens: $(screens)"
# One box, the lost connection's: no save question, no request refused for want of a connection.
[ "$(boxes)" = "TITLE_SERVERCONNECTLOST " ] || fail "the boxes shown: $(boxes)"
# The loss took the actor offline, and every retry of the closed port failed
# into Offline again, 5 s apart, until the server came back.
sed -n '/Start menus: box TITLE_SERVERCONNECTLOST/,$p' "$LOG" > "$WORK/after.log"
grep -q "Init CStateGameCenterOffline" "$WORK/after.log" || fail "not offline after the loss"
[ "$(grep -c "Init CStateGameCenterConnected" "$WORK/after.log")" -eq 1 ] ||
    fail "not one reconnection after the loss"
# The first retry comes at once, the later ones after 5 s offline each.
GAPS="$((STAMPS[1] - STAMPS[0])) $((STAMPS[2] - STAMPS[1]))"
echo "retries ${GAPS// / ms, } ms apart"
for gap in $GAPS; do
    [ "$gap" -ge 4000 ] && [ "$gap" -le 8000 ] || fail "retries $GAPS ms apart, expected about 5000 ms"
done
# Nothing was saved on the lost home screen, and the second server saw a new
# login with its heroes' list (the first server's heroes, the same again).
sed -n 's/^request //p' "$WORK/server2.out" > "$WORK/requests2"
grep -qx LoginRequest "$WORK/requests2" && grep -qx RequestHeroOwnedList "$WORK/requests2" ||
    fail "no second login: $(tr '\n' ' ' < "$WORK/requests2")"
# (Home's saves come with the quit, after the login.)
sed '/^LoginRequest$/q' "$WORK/requests2" | grep -q "^RequestHeroUpdate" &&
    fail "the lost home screen was saved: $(tr '\n' ' ' < "$WORK/requests2")"
[ "$(grep -cF "Home character list: 5 9 12, chosen 9, 3 new-hero slots" "$LOG")" -ge 2 ] ||
    fail "home does not list heroes 5, 9, 12 after the login again: $(grep -F "Home character list" "$LOG")"
# Every file of the user folder before the loss is still there as it was (the
# chat's logs may come new).
[ -s "$WORK/files.before" ] || fail "no user files before the loss"
LOST_FILES="$(LC_ALL=C comm -23 "$WORK/files.before" "$WORK/files.after")"
[ -z "$LOST_FILES" ] || fail "user files changed or gone: $LOST_FILES"

# At 1024 x 768: the home rows' names (Tools/GuiData/HomeLayouts.py); the
# OK box's title and text (Tools/GuiData/DialogLayouts.py); the top edges of
# the chat's and of the players group's frames; the login box's connection
# icon (StartMenuLayouts.py).
TEXT=232,216,176
EDGE=230,190,110
ROW="600,182,80,11:$TEXT"
BOX_TITLE="440,300,150,18:$TEXT"
BOX_TEXT="330,340,360,14:$TEXT"
CHAT="8,592,445,4:$EDGE"
GROUP="5,428,195,6:$EDGE"
ICON="908,434,22,22"
CONNECTED=40,200,60
FAILED=210,40,40
for shot in home lost back answered again; do
    echo "$shot: row $(share $shot "$ROW") %, box $(share $shot "$BOX_TITLE") % $(share $shot "$BOX_TEXT") %," \
        "chat $(share $shot "$CHAT") %, group $(share $shot "$GROUP") %," \
        "icon connected $(share $shot "$ICON:$CONNECTED") %, failed $(share $shot "$ICON:$FAILED") %"
done
[ "$(share home "$ROW")" -ge 2 ] && [ "$(share again "$ROW")" -ge 2 ] || fail "no hero rows on home"
for shot in lost back answered; do
    [ "$(share $shot "$ROW")" -eq 0 ] || fail "$shot: home's rows still shown after the loss"
    [ "$(share $shot "$CHAT")" -eq 0 ] && [ "$(share $shot "$GROUP")" -eq 0 ] || fail "$shot: a side panel left open"
done
[ "$(share home "$CHAT")" -ge 30 ] && [ "$(share home "$GROUP")" -ge 10 ] || fail "no side panels on home"
for shot in lost back; do
    [ "$(share $shot "$BOX_TITLE")" -ge 5 ] && [ "$(share $shot "$BOX_TEXT")" -ge 5 ] || fail "$shot: no box shown"
done
# (The news panel under the box's text shows a little of that colour.)
[ "$(share answered "$BOX_TITLE")" -eq 0 ] && [ "$(share answered "$BOX_TEXT")" -lt 5 ] ||
    fail "the box stayed once answered"
[ "$(share lost "$ICON:$FAILED")" -ge 50 ] && [ "$(share lost "$ICON:$CONNECTED")" -eq 0 ] ||
    fail "the icon does not show the lost connection"
[ "$(share back "$ICON:$CONNECTED")" -ge 50 ] && [ "$(share back "$ICON:$FAILED")" -eq 0 ] ||
    fail "the icon does not show the connection made again"
echo "game center lost ok"
