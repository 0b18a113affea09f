#!/usr/bin/env bash
# Two programs logged in to the scripted server's social mode, driven by
# scripted mouse and keys through their input feeds, each players-group
# panel checked by its screenshot: Alice invites Bob with the chat's
# "/invite Bob": her panel shows her with the leader's crown and Bob
# invited, his shows her invitation; he accepts it: both panels show the
# two of them, Alice crowned, and hers the cross that expels him; she
# designates him leader with his row's box: the crown moves to his row in
# both; he expels her: the group of one left ends and both panels are
# empty. Then Bob invites Alice, she accepts and leaves: the group ends;
# Alice invites Bob, who does not answer, his pointer resting on its accept
# button, whose hint says what it answers: after 20 s the invitation goes
# (declined); she folds her panel up and the chat moves up under it.
# Last, Alice adds Bob from the friends screen: his row says he is online;
# Bob chooses his other hero and her row names it; he quits and it says
# he is offline.
# Usage: GroupRelay.sh <program> <project root> <ScriptedGameCenter> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
TOOL="$4"
with_scripted_game_center "$SERVER" social

login_keys bob > "$WORK/bob.events"
login_keys alice > "$WORK/alice.events"
# The panel's first two rows at 1024 x 768 (their icons at 9..27 x 451 and
# 468, the second row's name at 34 x 469, its expel cross at 181 x 467):
# panel <name> <step> <crown 1> <crown 2> <name 2> <cross 2> <invited 2>,
# each 1 (shown) or 0 (not), checks the player's screenshot of the step.
GOLD=230,180,30
panel()
{
    local shot="$WORK/$1-$2.png" expected=("${@:3}") regions i share
    shoot "$1"
    cp "$(last_shot "$1")" "$shot"
    regions=(9,451,18,12:$GOLD 9,468,18,12:$GOLD 34,469,24,10:232,216,176 181,467,12,12:210,60,50
        9,467,18,14:70,120,220)
    for i in "${!regions[@]}"; do
        share="$(region_share "$TOOL" "$shot" "${regions[$i]}")"
        if [ "${expected[$i]}" = 1 ]; then
            [ "$share" -ge 3 ] || fail "$1's panel ($2) lacks ${regions[$i]}: $share%"
        else
            [ "$share" -eq 0 ] || fail "$1's panel ($2) shows ${regions[$i]}: $share%"
        fi
    done
}
# say <line>: a click on the chat's input line (the panels' buttons took
# the keys), the line typed and sent.
say() { click 1 300 748; type_text 10 "$1"; key 50 0x1C; }
# invitation_shown <name> <failure>: the player's panel shows an invitation:
# its sender's name, centred on its line, its refuse and accept buttons.
invitation_shown()
{
    shoot "$1"
    cp "$(last_shot "$1")" "$WORK/$1-invitation.png"
    "$TOOL" "$WORK/$1-invitation.png" From=90,471,24,10:232,216,120:3 Refuse=56,515,18,16:210,60,50:50 \
        Accept=130,515,18,16:60,170,60:50 || fail "$2"
}
declare -A PID
for player in bob alice; do
    start_fed_player $player
    PID[$player]=$!
done
answer_home_help bob alice
# Each step's panels are looked at until they show what the step did.
feed alice "$(type_text 1 "/invite Bob"; key 40 0x1C)"
eventually panel alice invited 1 0 0 0 1
eventually invitation_shown bob "Bob's panel does not show Alice's invitation"
feed bob "$(click 1 139 523)"
eventually panel alice joined 1 0 1 1 0
eventually panel bob joined 1 0 1 0 0
# Alice's pointer rests on her crown, then on Bob's cross: each tells what
# it is, where they were bare pictures.
feed alice "$(await 1)
1 CursorTo 18 457"
until_in_log alice "Tool tip shown: Group leader" || fail "Alice's crown shows no hint"
feed alice "$(await 1)
1 CursorTo 187 473"
until_in_log alice "Tool tip shown: Expel from the group" || fail "Bob's expel cross shows no hint"
shoot alice
cp "$(last_shot alice)" "$WORK/alice-expel-hint.png"
feed alice "$(click 1 17 473)"
eventually panel alice leader 0 1 1 0 0
eventually panel bob leader 0 1 1 0 0
# The leader's cross on Alice's row, the first.
feed bob "$(click 1 187 456)"
eventually panel alice expelled 0 0 0 0 0
eventually panel bob expelled 0 0 0 0 0
# Bob makes a group of his own with Alice, who leaves it: it ends for both.
feed bob "$(say "/invite Alice")"
eventually invitation_shown alice "Alice's panel does not show Bob's invitation"
feed alice "$(click 1 139 523)"
eventually panel alice member 1 0 1 0 0
feed alice "$(click 1 153 561)"
eventually panel alice left 0 0 0 0 0
eventually panel bob left 0 0 0 0 0
# An invitation left unanswered goes after its 20 s, declined: not before.
feed alice "$(say "/invite Bob")"
eventually invitation_shown bob "Bob's panel does not show Alice's second invitation"
INVITED_AT=$SECONDS
# Meanwhile his pointer rests on its accept button: its hint tells what it
# answers (drawn above right of the pointer, 145..215 x 498..518), where
# the two buttons were bare squares.
feed bob "$(await 1)
1 CursorTo 139 523"
until_in_log bob "Tool tip shown: Join this group" || fail "Bob's accept button shows no hint"
shoot bob
cp "$(last_shot bob)" "$WORK/bob-accept-hint.png"
[ "$(region_share "$TOOL" "$WORK/bob-accept-hint.png" 145,498,70,20:232,216,176)" -ge 2 ] ||
    fail "Bob's accept button's hint is not drawn beside it"
invitation_gone()
{
    shoot bob
    cp "$(last_shot bob)" "$WORK/bob-expired.png"
    [ "$(region_share "$TOOL" "$WORK/bob-expired.png" 130,515,18,16:60,170,60)" -eq 0 ] ||
        fail "Bob's unanswered invitation did not go"
}
eventually invitation_gone
[ $((SECONDS - INVITED_AT)) -ge 15 ] || fail "Bob's invitation went $((SECONDS - INVITED_AT)) s after it showed"
# Alice folds her panel up: the chat moves up under it, its tabs' row from
# 610 to 478 (its second tab's colour there).
TAB=117,91,65
[ "$(region_share "$TOOL" "$WORK/alice-left.png" 100,610,40,6:$TAB)" -ge 50 ] || fail "the chat's tabs were not under the open panel"
feed alice "$(click 1 188 432)"
chat_moved_up()
{
    shoot alice
    cp "$(last_shot alice)" "$WORK/alice-folded.png"
    [ "$(region_share "$TOOL" "$WORK/alice-folded.png" 100,478,40,6:$TAB)" -ge 50 ] &&
        [ "$(region_share "$TOOL" "$WORK/alice-folded.png" 100,610,40,6:$TAB)" -eq 0 ] ||
        fail "the chat did not move up under the folded panel"
}
eventually chat_moved_up
# Alice adds Bob from the friends screen (its help answered, the add box,
# the answer's box): his row; he quits: the row follows his status.
feed alice "$(click 1 252 30)"
until_in_log alice "Start menus: box TITLE_HELP_FRIEND" || fail "Alice's friends screen showed no help"
feed alice "$(await 1; key 1 0x1C; await 20; click 20 604 653; type_text 40 Bob; click 60 809 653)"
until_in_log alice "Start menus: box TITLE_ADD_FRIEND" || fail "Alice's friend request was not answered"
feed alice "$(await 1; key 1 0x1C)"
# The first row's status (762..807, where the wider status column draws it):
# "Online" in green, then "Offline" in grey.
STATUS=762,223,45,12
friend_online()
{
    shoot alice
    cp "$(last_shot alice)" "$WORK/alice-friend.png"
    [ "$(region_share "$TOOL" "$WORK/alice-friend.png" $STATUS:70,154,30)" -ge 3 ] || fail "Alice's friend Bob is not online"
}
eventually friend_online
# Bob chooses his second hero on his home screen: Alice's row names it
# where "---" stood.
HERO=500,223,40,12:232,216,176
[ "$(region_share "$TOOL" "$WORK/alice-friend.png" $HERO)" -eq 0 ] || fail "Alice's friends row names a hero at first"
feed bob "$(click 1 726 233)"
friend_hero()
{
    shoot alice
    cp "$(last_shot alice)" "$WORK/alice-friend-hero.png"
    [ "$(region_share "$TOOL" "$WORK/alice-friend-hero.png" $HERO)" -ge 3 ] || fail "Alice's friends row does not follow Bob's hero"
}
eventually friend_hero
feed bob "$(quit_at 1)"
until_ended "${PID[bob]}" || fail "Bob's program did not end after its Alt+F4"
friend_gone()
{
    shoot alice
    cp "$(last_shot alice)" "$WORK/alice-friend-gone.png"
    [ "$(region_share "$TOOL" "$WORK/alice-friend-gone.png" $STATUS:170,170,170)" -ge 3 ] &&
        [ "$(region_share "$TOOL" "$WORK/alice-friend-gone.png" $STATUS:70,154,30)" -eq 0 ] ||
        fail "Alice's friends row does not follow Bob's leaving"
}
eventually friend_gone
# Bob has gone already.
feed alice "$(quit_at 1)"
for player in bob alice; do
    until_ended "${PID[$player]}" || fail "$player's program did not end after its Alt+F4"
    wait "${PID[$player]}" || fail "$player's program ended with $?"
done
requests() { sed -n 's/^request //p' "$WORK/server.out" | grep "^RequestGroup" | tr '\n' ' '; }
[ "$(requests)" = "RequestGroupInvitationToJoin RequestGroupInvitationToJoinAnswer RequestGroupDesignateNewGroupLeader \
RequestGroupExpelPlayer RequestGroupInvitationToJoin RequestGroupInvitationToJoinAnswer RequestGroupLeave \
RequestGroupInvitationToJoin RequestGroupInvitationToJoinAnswer " ] || fail "not the group's requests: $(requests)"
echo "group relay ok"
