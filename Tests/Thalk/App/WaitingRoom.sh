#!/usr/bin/env bash
# Two programs in one online waiting room, through the scripted server's game
# table and the NAT facilitator: Alice creates a game of four on the first
# map (its advised size) and hosts it, Bob joins it from his join screen,
# whose own create-game settings would make a game of eight. Once Alice's
# session has told Bob the players, both rooms are shot.
# - Each room draws each player's hero in its slot (Alice's in the first
#   slot of the first team, Bob's in the first of the second), over the
#   slot's frame right of the names, and no hero in the free slots.
# - Bob's room shows the joined game's options: its player and round counts
#   read as Alice's room reads them, not as his own settings would.
# - A quit signal ends Bob's program in the joined room with 0 within the
#   quit's time (a second, 3 s on a loaded machine), as in every other state;
#   Alice's Alt+F4 ends hers.
# Usage: WaitingRoom.sh <program> <project root> <ScriptedGameCenter> <Facilitator> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
source "$(dirname "$0")/NetworkRoom.sh"
network_game "$3" "$4" "$5" online bob
# The programs play no match here.
printf '200 end\n' > "$WORK/match.txt"

host_game
join_game
until_bob_sees_everybody
# Bob's room help answered; Alice's was answered by her events.
shoot bob "$(key 1 0x1C)" 10
cp "$(last_shot bob)" "$WORK/bob-room.png"
shoot alice "" 10
cp "$(last_shot alice)" "$WORK/alice-room.png"
QUIT_SECONDS=3
[ "${SKARVEL_SANITIZED:-0}" = 1 ] && QUIT_SECONDS=5
QUIT_START="$(date +%s%N)"
stop "${PID[bob]}" TERM "$QUIT_SECONDS" || fail "SIGTERM in the joined room did not end Bob's program with 0"
echo "SIGTERM in the joined room: Bob's program ended in $((($(date +%s%N) - QUIT_START) / 1000000)) ms"
quit_players alice

# At 1024 x 768 (Tools/GuiData/RoomLayouts.py): a slot's hero picture spans
# 359..403 of the first team's slots and 656..700 of the second's; the
# first slot 104..158, the second 165..219. The options' values: players
# 378..480 x 449..472, rounds 378..480 x 479..502.
HEROES=(359,104,44,54 656,104,44,54)
FREE=(359,165,44,54 656,165,44,54)
# Both heroes are wizards in the default look, whose robe and trim take
# colours drawn at random (the same for both, the one scene of the class
# drawing every slot): a hero stands in front of its team's colour, blue then
# red, which fills the rest of the picture, and the white tip of his hood,
# which no colour changes, shows. A free slot shows none of it.
HOOD=235,235,235
WIZARD=200,180,40
SKIN=150,135,30
TEAMS=(0,0,255 255,0,0)
white() { "$TOOL" "$1" "R=$2:$HOOD:1px" | sed -n 's/^R: \([0-9]*\) pixels.*/\1/p'; }
for room in bob alice; do
    SHOT="$WORK/$room-room.png"
    for team in 0 1; do
        region="${HEROES[team]}"
        ground="$(share "$SHOT" "$region:${TEAMS[team]}")"
        [ "$ground" -ge 20 ] || fail "$room's room shows no team colour behind $region"
        [ "$ground" -le 90 ] && [ "$(white "$SHOT" "$region")" -ge 4 ] ||
            fail "$room's room shows no hero in $region: the team colour takes $ground %"
        for colour in $HOOD $WIZARD $SKIN 0,0,255 255,0,0; do
            [ "$(share "$SHOT" "${FREE[team]}:$colour")" -eq 0 ] ||
                fail "$room's room shows a hero's picture in the free slot ${FREE[team]}"
        done
    done
done
# The values' glyphs in the text colour, counted: the same count is the same
# text ("4" and "8" differ).
pixels() { "$TOOL" "$1" "R=$2:$TEXT:1px" | sed -n 's/^R: \([0-9]*\) pixels.*/\1/p'; }
for value in 378,449,102,23 378,479,102,23; do
    A="$(pixels "$WORK/alice-room.png" "$value")"
    B="$(pixels "$WORK/bob-room.png" "$value")"
    [ "${A:-0}" -ge 5 ] && [ "$A" = "$B" ] || fail "Bob's room shows other options than the game's at $value: $B, Alice's $A"
done
echo "waiting room ok"
