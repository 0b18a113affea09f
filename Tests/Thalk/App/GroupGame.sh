#!/usr/bin/env bash
# Three programs logged in to the scripted server's social mode, each on a
# game port of its own and reaching the NAT facilitator on 127.0.0.1, driven
# by scripted mouse and keys through their input feeds. Alice opens the
# create-game screen and picks its first map; Carol invites her into a
# group, which she leaves unanswered; she invites Bob, who accepts. The
# group panel's Create opens the create-game screen again, filled. She
# creates the game: Carol's invitation is declined, and the game center
# tells Bob of the group's game. Bob, on his home screen, sees the group
# game box once his hero is saved (his screenshot), and enters Alice's room
# from the top menu's tab without asking to join: his room shows Alice and
# him in their slots. Carol leaves her group of one and opens the join
# screen; Alice invites her; Carol joins Alice's game from the list: the
# invitation is declined as the game lets her in. The server's log gives
# the answers and the group's game told to Bob alone.
# Usage: GroupGame.sh <program> <project root> <ScriptedGameCenter> <Facilitator> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
FACILITATOR="$4"
TOOL="$5"
with_scripted_game_center "$SERVER" social
with_facilitator "$FACILITATOR"
BASE="${GAME_PORT_BASE:-2800}"
declare -A PORT=([alice]=$BASE [bob]=$((BASE + 10)) [carol]=$((BASE + 20)))
declare -A PID=()
# start_player <name>: the program in a folder of its own with its own copy
# of the data, on its game port, driven by its events and its feed.
start_player()
{
    mkdir -p "$WORK/$1"
    : > "$WORK/$1.feed"
    cp -r Data "$WORK/$1/" || fail "cannot copy the data"
    sed -i "0,/<Port>2132<\/Port>/s||<Port>${PORT[$1]}</Port>|" "$WORK/$1/Data/Config.xml"
    (cd "$WORK/$1" && XDG_DOCUMENTS_DIR="$WORK/$1/Documents" SKARVEL_DIRECTINPUT=script \
        SKARVEL_DIRECTINPUT_SCRIPT="$WORK/$1.events" SKARVEL_DIRECTINPUT_FEED="$WORK/$1.feed" \
        SDL_VIDEODRIVER=offscreen exec "$PROGRAM" > "$WORK/$1/out" 2> "$WORK/$1/err") &
    PID[$1]=$!
}
screens() { grep -o "Start menus: screen [A-Z]* after [A-Z]*" "$(player_log "$1")" | sed 's/Start menus: screen //'; }
# say <line>: a click on the chat's input line, the line typed and sent.
say() { click 1 300 748; type_text 10 "$1"; key 50 0x1C; }
# answer_help <frame> <screen>: the screen's first-visit help answered once
# it shows, from that frame on; the next events come 40 frames later.
answer_help() { await "$1" "Start menus: box TITLE_HELP_$2"; key "$1" 0x1C; await $(($1 + 40)); }
# invitation_shown <name> <failure>: the player's panel shows an invitation:
# its sender's name, centred on its line, its refuse and accept buttons.
invitation_shown()
{
    shoot "$1"
    cp "$(last_shot "$1")" "$WORK/$1-invitation.png"
    "$TOOL" "$WORK/$1-invitation.png" From=90,471,24,10:232,216,120:3 Refuse=56,515,18,16:210,60,50:50 \
        Accept=130,515,18,16:60,170,60:50 || fail "$2"
}
# shot <name> <step>: the player's screenshot of the step, kept by name.
shot()
{
    shoot "$1"
    cp "$(last_shot "$1")" "$WORK/$1-$2.png"
}
TEXT=232,216,176

for player in alice bob carol; do
    login_keys "$player" > "$WORK/$player.events"
    start_player "$player"
done
answer_home_help alice bob carol
# Alice's create-game screen, its first map chosen.
feed alice "$(click 1 902 22)
$(answer_help 100 CREATEGAME)
$(click 150 300 216)"
until_in_log alice "screen CREATEGAME after HOME" || fail "Alice did not open the create-game screen"
feed carol "$(say "/invite Alice")"
eventually invitation_shown alice "Alice's panel does not show Carol's invitation"
feed alice "$(say "/invite Bob")"
eventually invitation_shown bob "Bob's panel does not show Alice's invitation"
feed bob "$(click 1 139 523)"
until_in_log bob "Players group: 2 player(s) listed" || fail "Bob did not join Alice's group"
# The group panel's own Create opens the create-game screen as the top
# menu's does: its maps listed, its first map chosen again.
feed alice "$(click 1 52 561)
$(await 40)
$(click 50 300 216)"
until_in_log alice "screen CREATEGAME after CREATEGAME" || fail "the group's Create did not open the create-game screen"
[ "$(grep -c "Create game: 2 map(s) listed" "$(player_log alice)")" -eq 2 ] ||
    fail "the group's Create showed no maps: $(grep "Create game:" "$(player_log alice)")"
# Alice creates the game: Carol's invitation goes, declined; her room opens.
feed alice "$(click 1 614 630)
$(answer_help 100 HOST)"
until_in_log alice "screen HOST after CREATEGAME" || fail "Alice's game did not open her host room"
until_in_log alice "Players group: 1 invitation(s) declined" || fail "Alice's creation did not decline Carol's invitation"
wait_for "$WORK/facilitator.out" "session table-" || fail "Alice's session did not reach the facilitator"
# Bob, told of the group's game on his home screen, sees its box.
until_in_log bob "Start menus: box TITLE_PLAYERSGROUP_GAME_CREATION" || fail "Bob was not told of the group's game"
# The box's title and text over the home screen, the tab "Room" at the top
# menu's right, where nothing showed before.
ROOM_TAB=950,12,60,20:$TEXT
[ "$(region_share "$TOOL" "$WORK/bob-invitation.png" $ROOM_TAB)" -eq 0 ] || fail "Bob's top menu showed the room's tab at first"
box_shown()
{
    shot bob box
    "$TOOL" "$WORK/bob-box.png" Title=428,302,170,14:$TEXT:10 Text=335,340,320,22:$TEXT:5 Tab=$ROOM_TAB:3 \
        > "$WORK/bob-box.txt" || fail "Bob's screen does not show the group game box and its tab: $(cat "$WORK/bob-box.txt")"
}
eventually box_shown
# Its OK, then the top menu's tab: his room.
feed bob "$(key 1 0x1C)
$(await 10)
$(click 20 981 22)
$(answer_help 120 TEAM)"
until_in_log bob "screen TEAM after HOME" || fail "Bob did not enter Alice's game: $(screens bob)"
# Bob's room shows Alice in the first team's first slot, him in the second's.
in_room()
{
    shot bob room
    "$TOOL" "$WORK/bob-room.png" Alice=241,140,60,10:$TEXT:3 Bob=538,140,60,10:$TEXT:3 > "$WORK/bob-room.txt" ||
        fail "Bob's room does not show Alice and him: $(cat "$WORK/bob-room.txt")"
}
eventually in_room
# Carol leaves her group of one and opens the join screen, which lists
# Alice's game; Alice invites her and she joins the game.
feed carol "$(click 1 153 561)
$(await 20)
$(click 30 822 22)
$(answer_help 130 JOIN)"
until_in_log carol "Join: 1 game(s) listed" || fail "Carol's join screen does not list Alice's game"
feed alice "$(say "/invite Carol")"
eventually invitation_shown carol "Carol's panel does not show Alice's invitation"
feed carol "$(click 1 300 244)
$(click 20 614 630)
$(answer_help 120 TEAM)"
until_in_log carol "screen TEAM after JOIN" || fail "Carol did not enter Alice's game: $(screens carol)"
until_in_log carol "Players group: 1 invitation(s) declined" || fail "Carol's join did not decline Alice's invitation"
for player in carol bob alice; do
    feed "$player" "$(quit_at 1)"
    until_ended "${PID[$player]}" || fail "$player's program did not end after its Alt+F4"
    wait "${PID[$player]}" || fail "$player's program ended with $?"
done
answers() { sed -n 's/^group answer //p' "$WORK/server.out" | tr '\n' ';'; }
[ "$(answers)" = "ACCEPT from 8 group group-2;DECLINE from 7 group group-1;DECLINE from 9 group group-2;" ] ||
    fail "not the invitations' answers: $(answers)"
count() { sed -n 's/^request //p' "$WORK/server.out" | grep -cx "$1"; }
[ "$(count RequestGroupGameCreated)" -eq 1 ] || fail "the group's game was not told once"
# Bob followed Alice without asking to join; Carol asked.
[ "$(count GameParticipationRequest)" -eq 1 ] || fail "not Carol's participation alone"
[ "$(grep -c "^relay NotificationGroupGameCreation" "$WORK/server.out")" -eq 1 ] &&
    grep -qx "relay NotificationGroupGameCreation from 7 to 8" "$WORK/server.out" ||
    fail "the group's game was not told to Bob alone"
echo "group game ok"
