# Helpers of the tests whose programs play one network game from the
# screens, as so many machines would, sourced after ProgramRun.sh: each
# program runs from a copy of the game's data whose game port is its own,
# logs in to the scripted server's game table and reaches the NAT
# facilitator on 127.0.0.1 (on the local network it runs off the platform,
# "PlayOnline" off in its own start script). Alice creates a game on the
# first map and hosts it; the others join it, one after the other.
# Each program plays the match script $WORK/match.txt, which the test
# writes before it starts them; with PLAYED_MATCH=true the programs are
# started as a player starts them, without any test option, Alice's game is
# of one round and its players play it to its end. After the match each
# stays in its menus, as a player's program does, until it is told to quit.

# network_game <ScriptedGameCenter> <Facilitator> <GuiRegionPixels>
# <online|lan> <joining player...>: the server and the facilitator up to the
# test's deadline, the players' tables and their first input events. The joining
# players are bob, carol and dan, in this order, each with its game port
# and, in the room, the slot the host gives it: the first slot of the second
# team, then the second slot of the first and of the second team. TEXT_AT is
# where the slot's player name stands (its title line), READY_AT its ready
# box.
network_game()
{
    TOOL="$3"
    JOINING=("${@:5}")
    PLAYERS=(alice "${JOINING[@]}")
    # GAME_PORT_BASE moves every port, for a run beside the others.
    local base="${GAME_PORT_BASE:-2152}"
    declare -gA PORT=([alice]=$base [bob]=$((base + 10)) [carol]=$((base + 20)) [dan]=$((base + 30)))
    declare -gA TEXT_AT=([alice]=241,140 [bob]=538,140 [carol]=241,201 [dan]=538,201)
    declare -gA READY_AT=([bob]="730 132" [carol]="433 192" [dan]="730 192")
    declare -gA PID=()
    PLAYED_MATCH="${PLAYED_MATCH:-false}"
    LAN=false
    if [ "$4" = lan ]; then
        # The clients ask the host's port and take any port of their own.
        LAN=true
        PORT=([alice]=$base [bob]=$base [carol]=$base [dan]=$base)
    fi
    with_scripted_game_center "$1" table
    if ! $LAN; then
        "$2" "$(left_seconds)" > "$WORK/facilitator.out" 2> "$WORK/facilitator.err" &
        wait_for "$WORK/facilitator.out" "port " || fail "the facilitator did not start: $(cat "$WORK/facilitator.err")"
        sed -i "0,/<Port>12227<\/Port>/s||<Port>$(sed -n 's/^port //p' "$WORK/facilitator.out")</Port>|" Data/Config.xml
    fi
    # Each room's first-visit help answered. DIK: 0x1C Return.
    # A screenshot of Alice's create-game screen once its first map is
    # chosen, and of each join screen once its row is selected (before
    # their buttons).
    {
        create_game_keys alice "$($PLAYED_MATCH && echo 1)"
        shot_keys 1010
        await 1300 "Start menus: box TITLE_HELP_HOST"
        key 1300 0x1C
    } > "$WORK/alice.events"
    # On the local network the join screen lists the host once its question
    # to the network is answered, which a loaded machine may take any number
    # of frames to get: a picture at frame 1000, then join_game takes the row
    # once a picture shows it.
    local player
    for player in "${JOINING[@]}"; do
        if $LAN; then
            {
                join_screen_keys "$player"
                shot_keys 1000
            } > "$WORK/$player.events"
            continue
        fi
        {
            join_game_keys "$player"
            shot_keys 1160
        } > "$WORK/$player.events"
    done
}

# start_player <name>: the program in a folder of its own, on a game port
# away from the default one, which other tests may hold; PID[<name>] is its
# process.
start_player()
{
    mkdir -p "$WORK/$1"
    : > "$WORK/$1.feed"
    cp -r Data "$WORK/$1/" || fail "cannot copy the data"
    if $LAN; then
        mkdir -p "$WORK/$1/Documents/Skarvel/Scripts"
        printf 'function PreInit()\n    Set("PlayOnline", "0")\nend\n\nfunction PostInit()\nend\n' \
            > "$WORK/$1/Documents/Skarvel/Scripts/Init.lua"
    fi
    sed -i "0,/<Port>2132<\/Port>/s||<Port>${PORT[$1]}</Port>|" "$WORK/$1/Data/Config.xml"
    # The join screen asks this machine, not the local network's broadcast address.
    $LAN && sed -i "s|<Address>255.255.255.255</Address>|<Address>127.0.0.1</Address>|" "$WORK/$1/Data/Config.xml"
    local options=(-match_script "$WORK/match.txt" -match_checksums "$WORK/$1/checksums")
    $PLAYED_MATCH && options=()
    (cd "$WORK/$1" && XDG_DOCUMENTS_DIR="$WORK/$1/Documents" SKARVEL_DIRECTINPUT=script \
        SKARVEL_DIRECTINPUT_SCRIPT="$WORK/$1.events" SKARVEL_DIRECTINPUT_FEED="$WORK/$1.feed" \
        SDL_VIDEODRIVER=offscreen exec "$PROGRAM" "${options[@]}" > "$WORK/$1/out" 2> "$WORK/$1/err") &
    PID[$1]=$!
}
screens() { grep -o "Start menus: screen [A-Z]* after [A-Z]*" "$(player_log "$1")" | sed 's/Start menus: screen //'; }
share() { region_share "$TOOL" "$1" "$2"; }
TEXT=232,216,176

# host_game: Alice's program until her game opens her host room (and her
# session reached the facilitator).
host_game()
{
    start_player alice
    until_in_log alice "screen HOST after CREATEGAME" || fail "Alice's game did not open her host room"
    $LAN || wait_for "$WORK/facilitator.out" "session table-" || fail "Alice's session did not reach the facilitator"
}

# join_game: the joining players' programs, each until it entered Alice's
# game.
join_game()
{
    local player
    for player in "${JOINING[@]}"; do
        start_player "$player"
        $LAN && join_listed_game "$player"
        until_in_log "$player" "screen TEAM after JOIN" || fail "$player did not enter Alice's game: $(screens "$player")"
    done
}
# join_listed_game <player>: from its first picture on, the join screen shot
# until Alice's game is listed (her name and the map in the first row); then
# its row is taken and shot, that picture left as the player's first, and
# Join pressed.
join_listed_game()
{
    while in_time && [ -z "$(shots "$1")" ]; do
        sleep 0.05
    done
    local listed=false
    while in_time; do
        "$TOOL" "$(last_shot "$1")" Creator=246,242,30,10:$TEXT:3 Map=366,242,60,10:$TEXT:3 > /dev/null &&
            listed=true && break
        rm -f "$(last_shot "$1")"
        sleep 0.5
        shoot "$1"
    done
    $listed || fail "$1's join screen never listed Alice's game"
    rm -f $(shots "$1")
    shoot "$1" "$(click 1 300 244)" 10
    feed "$1" "$(click 1 614 630)"
    # A search of the network that the host answered late drops its row,
    # and the selection with it, until the next one: once two more searches
    # have ended without the room, the row is taken and Join pressed again.
    local searches
    while in_time; do
        searches="$(lan_searches "$1")"
        while in_time && ! grep -qF "screen TEAM after JOIN" "$WORK/$1/out"; do
            [ "$(lan_searches "$1")" -ge $((searches + 2)) ] && break
            sleep 0.1
        done
        grep -qF "screen TEAM after JOIN" "$WORK/$1/out" && return 0
        feed "$1" "$(click 1 300 244; click 10 614 630)"
    done
}
lan_searches() { grep -c "Join: [0-9]* game(s) listed" "$WORK/$1/out"; }

# in_its_slot <picture> <player>: the player's name in its slot (40 x 14
# from TEXT_AT).
in_its_slot() { [ "$(share "$1" "${TEXT_AT[$2]}",40,14:$TEXT)" -ge 3 ]; }
all_in_their_slots()
{
    local player
    for player in "${PLAYERS[@]}"; do
        in_its_slot "$1" "$player" || return 1
    done
}
# until_bob_sees_everybody: Bob's room shot until Alice's session has told
# him the players, each in its slot; SHOT is the last picture.
until_bob_sees_everybody()
{
    local player
    while in_time; do
        sleep 1
        shoot bob
        SHOT="$(last_shot bob)"
        all_in_their_slots "$SHOT" && break
    done
    for player in "${PLAYERS[@]}"; do
        in_its_slot "$SHOT" "$player" || fail "Bob's room does not show $player in its slot"
    done
}

# ready_and_launch <player...>: the named joining players answer their
# room's first-visit help, every joining player ticks its ready box, and
# Alice's Launch (enabled once her room's next refresh sees them all ready)
# starts the game, also a later one of the same programs.
LAUNCH="$(click 1 722 630)"
# Counted in her standard output, which holds every log line also once the
# log has gone on in its next numbered file; placed <player>: the player's
# last room has shown it in its slot.
launches() { grep -cF "LaunchGame..." "$WORK/alice/out"; }
placed()
{
    [ "$(grep -cF "room shows the local player" "$WORK/$1/out")" -ge \
        "$(grep -cF "screen TEAM after JOIN" "$WORK/$1/out")" ]
}
ready_and_launch()
{
    local player before
    before="$(launches)"
    # The help box takes its key once it has faded in; the ready box its
    # click once the help has faded out: a press on a box still fading goes
    # to the box, and a release alone on the ready box leaves it unticked.
    for player in "$@"; do
        until_in_log "$player" "Start menus: box TITLE_HELP_TEAM" || fail "$player's room showed no help"
        feed "$player" "$(await 1; key 1 0x1C)"
    done
    for player in "${JOINING[@]}"; do
        # The box shows once the host's session has placed the player, which
        # the last to join may learn after its room opened.
        while ! placed "$player"; do
            in_time || fail "$player's room never showed its player in a slot"
            sleep 0.05
        done
        # shellcheck disable=SC2086 # the box's x and y
        feed "$player" "$(await 20; click 20 ${READY_AT[$player]})"
    done
    while in_time; do
        sleep 1
        feed alice "$LAUNCH"
        for _ in $(seq 20); do
            [ "$(launches)" -gt "$before" ] && return 0
            sleep 0.05
        done
    done
    fail "Alice's Launch did not start the game once the others were ready"
}

# gains_shown <picture>: the statistics show the server's gains under each
# team (ten for each hero of the first, five to the second) where "Waiting
# for the server..." stood.
gains_shown()
{
    [ "$(share "$1" 229,564,20,16:$TEXT)" -ge 3 ] && [ "$(share "$1" 624,564,16,16:$TEXT)" -ge 3 ] &&
        [ "$(share "$1" 262,560,140,24:$TEXT)" -eq 0 ] && [ "$(share "$1" 657,560,140,24:$TEXT)" -eq 0 ]
}

# quit_players <player...>: Alt+F4 in each program, still in its menus
# (none left by itself after its match), which must then end with 0.
quit_players()
{
    local player
    for player in "$@"; do
        kill -0 "${PID[$player]}" 2> /dev/null && ! grep -qF "Init CStateGameQuit" "$WORK/$player/out" ||
            fail "$player's program left its menus before its Alt+F4"
        feed "$player" "$(quit_at 1)"
    done
    for player in "$@"; do
        until_ended "${PID[$player]}" || fail "$player's program did not end after its Alt+F4"
        wait "${PID[$player]}" || fail "$player's program ended with $?"
    done
}
