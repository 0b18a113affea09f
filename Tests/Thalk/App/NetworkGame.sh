#!/usr/bin/env bash
# Two or four programs play one online game from the screens, as so many
# machines would (or, with "lan", two play one on the local network):
# each runs from a copy of the game's data whose game port is its own, both
# log in to the scripted server's game table and reach the NAT facilitator on
# 127.0.0.1. Alice creates a game on the first map and enters her waiting
# room as its host, which registers her session with the facilitator; Bob
# finds her game on the join screen and joins it (then Carol and Dan, one
# after the other): the facilitator puts each through to her, and Bob's room
# shows the players as her session tells them, Alice (and Carol) in the
# first team, Bob (and Dan) in the second (his screenshot: the players'
# names in their slots). The others tick their ready boxes; Alice's Launch,
# refused until then, asks the server to start the game, and all count
# down from 5 over the room (screenshots) and load the match.
# Two players' programs are started as a player starts them, without any
# test option, and play their match as players do: Alice's game has one
# round (her choice on the create-game screen), and her hero takes the
# treasure and carries it out through his team's finish zone, which wins
# the round and the game on both machines at the same time. Each then sees
# the statistics of that match with the gains the server gave. Alice keeps
# the replay under a new name, goes home and plays it from the replays
# screen four times as fast, to the same win; Bob goes home (screenshots of
# both); each program, still in its menus, ends with 0 on its Alt+F4.
# Four players play a scripted match in lockstep (the same checksum every
# step) to the script's end; Alice's replay has the same checksum every
# step again. Their match is played by each player's keys and mouse: Bob
# learns a spell in the HUD's shop, which every machine runs; Dan pings his
# corner map, which shows on his team's maps only; Carol chats with her team
# and Dan with everybody. Alice pauses her replay
# and speeds it up from its panel.
# On the local network the programs still log in to the server, but each
# runs off the platform ("PlayOnline" off in its own start script) and no
# game goes through the server or the facilitator: the host is found by the
# join screen's question to the game port, the statistics show no gains and
# the replays tab is opened from them.
# The test waits for what one program shows before it acts in the other:
# the later keys and clicks go to the programs' input feeds.
# Usage: NetworkGame.sh <program> <project root> <ScriptedGameCenter> <Facilitator> <GuiRegionPixels> [2|4] [lan]
source "$(dirname "$0")/ProgramRun.sh"
source "$(dirname "$0")/NetworkRoom.sh"
# Four players online play a spell purchase and a ping, each player's by
# its own program (Alice's none: her program plays the replay later with
# the same script), to the script's end at its 400th step. The others play
# their match as players do, from programs started without any test option:
# Alice's game has one round, which her hero wins by carrying the treasure
# out.
FULL=false
[ "${6:-2}" = 4 ] && [ "${7:-}" != lan ] && FULL=true
PLAYED_MATCH=true
$FULL && PLAYED_MATCH=false
network_game "$3" "$4" "$5" "$([ "${7:-}" = lan ] && echo lan || echo online)" bob $([ "${6:-2}" = 4 ] && echo carol dan)
END=400
# In the match script: <turn> <player> input lines, the player's keys and
# mouse in frames from the step's; m_click <turn> <player> <x> <y> [frame].
m_click()
{
    local f="${5:-1}"
    printf '%d %d input %d CursorTo %d %d\n' "$1" "$2" "$f" "$3" "$4"
    printf '%d %d input %d MouseButton 0 1\n%d %d input %d MouseButton 0 0\n' "$1" "$2" $((f + 2)) "$1" "$2" $((f + 4))
}
if $FULL; then
    {
        # Player ids: Alice 1, Bob 2, Carol 3, Dan 4; Alice and Carol in team 1.
        # The round's briefing (20 s) holds the heroes where they are.
        # Bob learns ChuteDetoile through the HUD's shop in the briefing (his
        # first free slot at 430 x 730, the shop's seventh entry at 432 x 378).
        m_click 20 2 430 730
        m_click 50 2 432 378
        # Dan holds the left Ctrl (0x1D) and clicks his corner map: a go ping.
        printf '60 4 input 1 KeyDown 0x1D\n'
        m_click 60 4 798 145 20
        printf '60 4 input 40 KeyUp 0x1D\n'
        # Carol (team 1) says "ok" to her team: Return, the letters, Return.
        # Dan says "gg" to everybody: right Shift (0x36) with Return.
        printf '120 3 input 1 KeyDown 0x1C\n120 3 input 3 KeyUp 0x1C\n'
        printf '120 3 input 6 Char 111\n120 3 input 8 Char 107\n'
        printf '120 3 input 11 KeyDown 0x1C\n120 3 input 13 KeyUp 0x1C\n'
        printf '150 4 input 1 KeyDown 0x36\n150 4 input 3 KeyDown 0x1C\n150 4 input 5 KeyUp 0x1C\n'
        printf '150 4 input 6 KeyUp 0x36\n150 4 input 9 Char 103\n150 4 input 11 Char 103\n'
        printf '150 4 input 14 KeyDown 0x1C\n150 4 input 16 KeyUp 0x1C\n'
        # Every program's view: just after the ping, and later.
        printf '75 screenshot\n90 screenshot\n230 screenshot\n'
        printf '%d end\n' "$END"
    } > "$WORK/match.txt"
fi
# The replays screen lists two rows: their names and their delete crosses.
replays_listed()
{
    [ "$(share "$1" 252,174,60,26:$TEXT)" -ge 3 ] && [ "$(share "$1" 927,174,30,26:210,60,50)" -ge 20 ]
}

host_game
# Her create-game screen: the chosen map's thumbnail (its floor's colour),
# both maps' names in their rows, no third row.
SHOT="$(shots alice | head -n 1)"
[ -n "$SHOT" ] || fail "Alice's create-game screen was not shot"
cp "$SHOT" "$WORK/alice-create.png"
"$TOOL" "$SHOT" Thumbnail=750,232,60,100:150,60,80:60 FirstMap=246,213,60,10:$TEXT:3 SecondMap=246,229,60,10:$TEXT:3 ||
    fail "Alice's create-game screen does not show its maps and the thumbnail"
[ "$(share "$SHOT" 246,245,60,10:$TEXT)" -eq 0 ] || fail "Alice's create-game screen lists a third map"
join_game
# Bob's join screen, its row selected: Alice's game (her name, the map) in
# the first row, nothing under it.
SHOT="$(shots bob | head -n 1)"
[ -n "$SHOT" ] || fail "Bob's join screen was not shot"
cp "$SHOT" "$WORK/bob-join.png"
"$TOOL" "$SHOT" Creator=246,242,30,10:$TEXT:3 Map=366,242,60,10:$TEXT:3 || fail "Bob's join screen does not list Alice's game"
[ "$(share "$SHOT" 246,258,200,10:$TEXT)" -eq 0 ] || fail "Bob's join screen lists a second game"

# Bob's room, once Alice's session has told him the players: each player's
# name in its slot (40 x 14 from TEXT_AT), the other slots empty.
until_bob_sees_everybody
# His room's first-visit help answered: the level's picture (its floor's
# colour) beside its description.
shoot bob "$(key 1 0x1C)" 10
SHOT="$(last_shot bob)"
"$TOOL" "$SHOT" Thumbnail=548,470,18,50:150,60,80:60 || fail "Bob's room does not show the level's picture"
if [ "${#JOINING[@]}" -eq 1 ]; then
    in_its_slot "$SHOT" carol || in_its_slot "$SHOT" dan && fail "Bob's room shows more players than the two"
fi
cp "$SHOT" "$WORK/bob-room.png"

# Alice's Launch stays refused while Bob is not ready: the button is
# disabled and a click on it sends nothing in the forty frames after it.
feed alice "$LAUNCH"
frames_pass alice 40
grep -q "LaunchGame" "$(player_log alice)" && fail "Alice launched before the others were ready"
# Each ticks its ready box (Bob's room help is answered).
ready_and_launch "${JOINING[@]:1}"

# The countdown over every room, once each program shows it: the pop-up's
# title and its digit over each room. Its five seconds run on the clock: the
# pictures are asked of every program at once.
declare -A SHOTS_BEFORE=()
for player in "${PLAYERS[@]}"; do
    until_in_log "$player" "Start menus: the game starts in" || fail "$player's room did not count down"
done
for player in "${PLAYERS[@]}"; do
    SHOTS_BEFORE[$player]="$(shots "$player" | wc -l)"
    feed "$player" "$(await 1)
$(shot_keys 1)"
done
for player in "${PLAYERS[@]}"; do
    while in_time && [ "$(shots "$player" | wc -l)" -le "${SHOTS_BEFORE[$player]}" ]; do
        sleep 0.05
    done
done
for player in "${PLAYERS[@]}"; do
    cp "$(last_shot "$player")" "$WORK/$player-countdown.png"
    "$TOOL" "$WORK/$player-countdown.png" Title=330,258,200,20:$TEXT:3 Digit=328,306,20,20:$TEXT:3 ||
        fail "$player's room shows no countdown"
done
for player in "${PLAYERS[@]}"; do
    SHOTS_BEFORE[$player]="$(shots "$player" | wc -l)"
done
# Alice plays the match, fed before its briefing ends. At the go her hero
# (team 1's, at its spawn point 4 x 6, under the camera) is sent to take
# the treasure (14.25 x 12.25, at 785 x 283 on her screen), the only one
# of the first round; once he holds it and the camera has come over him
# again, the move key (R, DIK 0x13) and a click on team 1's finish zone
# (1.75 x 20.75, at 207 x 237) send him through it: he carries the treasure
# out and wins the round, and with it the game. Bob's hero waits at his
# team's spawn point.
if $PLAYED_MATCH; then
    feed alice "$(await 1 TIME_TO_GO)
$(click 10 785 283)
$(await 20 "takes the treasure first")
$(key 50 0x13)
$(click 55 207 237)"
fi
for player in "${PLAYERS[@]}"; do
    until_in_log "$player" "screen ENDSTAT" || fail "$player's match did not end on the statistics: $(screens "$player")"
done
# The match script's three pictures of each program's match.
if $FULL; then
    for player in "${PLAYERS[@]}"; do
        mapfile -t MATCH_SHOTS < <(shots "$player" | sed -n "$((SHOTS_BEFORE[$player] + 1)),\$p")
        [ "${#MATCH_SHOTS[@]}" -eq 3 ] || fail "$player's match took ${#MATCH_SHOTS[@]} pictures, not 3"
        for i in 1 2 3; do
            cp "${MATCH_SHOTS[i - 1]}" "$WORK/$player-match-$i.png"
        done
    done
fi
# The statistics' first-visit help answered, the server's gains shown under
# each team (ten for each of the two heroes to the first, five to the
# second) where "Waiting for the server..." stood; on the local network
# that text stays, as no server gives gains there.
for player in "${PLAYERS[@]}"; do
    until_in_log "$player" "Start menus: box TITLE_HELP_ENDSTAT" || fail "$player's statistics showed no help"
done
for player in "${PLAYERS[@]}"; do
    shoot "$player" "$(await 1)
$(key 1 0x1C)" 10
    SHOT="$(last_shot "$player")"
    cp "$SHOT" "$WORK/$player-stats.png"
    if $LAN; then
        [ "$(share "$SHOT" 262,560,140,24:$TEXT)" -ge 3 ] && [ "$(share "$SHOT" 657,560,140,24:$TEXT)" -ge 3 ] ||
            fail "$player's statistics on the local network do not say they wait for no server"
        continue
    fi
    shoot_until "$player" gains_shown
    cp "$SHOT" "$WORK/$player-stats.png"
    gains_shown "$SHOT" || fail "$player's statistics show no gains, or still wait for the server"
done

# Alice keeps the replay under a name of her own (the pop-up's box takes the
# keys), goes home (on the local network the statistics' Back leads to the
# login screen: the Replays tab straight away) and plays it from the
# replays screen.
shoot alice "$(click 1 510 573)
$(await 10)
$(type_text 10 Duel_1)" 20
cp "$(last_shot alice)" "$WORK/alice-save.png"
feed alice "$(click 1 512 423)"
while in_time; do
    [ -s "$WORK/alice/Documents/Skarvel/Replay/Duel_1.skv" ] && break
    sleep 0.05
done
[ -s "$WORK/alice/Documents/Skarvel/Replay/Duel_1.skv" ] || fail "Alice's replay was not kept: $(ls "$WORK/alice/Documents/Skarvel/Replay")"
shoot alice
cp "$(last_shot alice)" "$WORK/alice-kept.png"
if $LAN; then
    feed alice "$(click 1 670 29)"
    until_in_log alice "screen REPLAY after ENDSTAT" || fail "Alice did not open the replays: $(screens alice)"
else
    feed alice "$(click 1 906 573)"
    until_in_log alice "screen HOME after ENDSTAT" || fail "Alice did not go home: $(screens alice)"
    shoot alice
    cp "$(last_shot alice)" "$WORK/alice-home.png"
    feed alice "$(click 1 670 29)"
    until_in_log alice "screen REPLAY after HOME" || fail "Alice did not open the replays: $(screens alice)"
fi
# Its help answered; Duel_1 is the second row, under the match's own recording.
until_in_log alice "Start menus: box TITLE_HELP_REPLAY" || fail "Alice's replays screen showed no help"
shoot alice "$(await 1)
$(key 1 0x1C)
$(await 10)
$(click 10 400 193)" 20
cp "$(last_shot alice)" "$WORK/alice-replays.png"
replays_listed "$WORK/alice-replays.png" || fail "the replays screen does not list the match's and Alice's replays"
# The played match's replay is watched four times as fast: the panel's
# faster button (904 x 524), once its briefing shows, until the replay runs
# at twice and then four times its speed (the panel takes no click in the
# playback's first frames; twenty frames and a picture between two clicks
# keep them from making one double click).
if $PLAYED_MATCH; then
    feed alice "$(click 1 614 565)
$(await 10 "Match HUD alert: Briefing")"
    until grep -qF "Replay controls: speed x4.00" "$WORK/alice/out"; do
        in_time || fail "the replay's faster button did not answer"
        feed alice "$(click 1 904 524)"
        frames_pass alice 20
    done
else
    feed alice "$(click 1 614 565)"
fi
steps() { wc -l < "$WORK/alice/checksums"; }
# A playback also ends by itself ten seconds after its last order, once
# every hero has idled ten seconds; the heroes' idle delays come from the
# match's seed, so this replay may end before the match's last step.
replay_ended() { grep -qF "OnMatchEnd : kind 2 at" "$WORK/alice/out"; }
# until_steps <n>: Alice's replay until it has played n steps (with the
# match's) or has ended. It runs at the pace the machine gives it, a
# sanitized build's four programs a few steps a second: it is given up only
# once a minute goes by without a step (its load included).
until_steps()
{
    local last=-1 now still=0
    while now="$(steps)" && [ "$now" -lt "$1" ] && ! replay_ended; do
        if [ "$now" -ne "$last" ]; then
            last="$now"
            still=0
        elif [ $((still += 1)) -ge 600 ]; then
            return 1
        fi
        sleep 0.1
    done
}
if $FULL; then
    # Forty steps into the replay Alice pauses it on its panel (the pause and
    # play buttons share 843 x 524): no step runs until she plays it again,
    # then the faster button (904 x 524) doubles its pace.
    until_steps $((END + 40)) || fail "Alice's replay did not start: $(steps) steps"
    feed alice "$(click 1 843 524)"
    # Counted in frames, which a loaded machine stretches alike: the pause
    # holds from the first forty frames in which no step ran (a playing
    # replay runs a step in fewer), and must hold forty frames more.
    PAUSED_AT=-1
    for _ in $(seq 40); do
        before="$(steps)"
        frames_pass alice 40
        [ "$(steps)" -eq "$before" ] && PAUSED_AT="$before" && break
    done
    [ "$PAUSED_AT" -ge 0 ] || fail "the replay did not stop on its pause: $(steps) steps"
    frames_pass alice 40
    [ "$(steps)" -eq "$PAUSED_AT" ] || fail "the replay went on from step $PAUSED_AT to $(steps) while paused"
    [ "$PAUSED_AT" -lt $((2 * END)) ] || fail "the replay ended before its pause"
    # The play and the faster clicks in one feed: their frames keep them
    # apart and in order, however long the program's frames take (two feeds
    # read by one slow frame would run their clicks at once).
    feed alice "$(click 1 843 524)
$(click 21 904 524)"
fi
if $PLAYED_MATCH; then
    while ! replay_ended; do
        in_time || fail "Alice's replay did not end"
        sleep 0.1
    done
else
    until_steps $((2 * END)) || fail "Alice's replay did not play: $(steps) steps"
    # All its steps, or its own end ten seconds (200 steps) after its orders at
    # the latest: the statistics tell the step, once the playback has ended.
    while ! replay_ended; do
        in_time || fail "Alice's replay did not end: $(steps) steps"
        sleep 0.1
    done
    REPLAYED=$(($(steps) - END))
    [ "$REPLAYED" -eq "$END" ] || { replay_ended && [ "$REPLAYED" -ge 200 ]; } ||
        fail "Alice's replay ended after $REPLAYED of $END steps"
fi
# The menus come back on the replays screen (the game's log is written in
# bursts: the picture tells): both rows again, each with its delete cross.
while in_time; do
    sleep 1
    shoot alice
    replays_listed "$(last_shot alice)" && break
done
cp "$(last_shot alice)" "$WORK/alice-replays-again.png"
replays_listed "$WORK/alice-replays-again.png" || fail "the replays screen did not come back after the replay"
# The others stay to the end: their leaving is a network error in Alice's
# menus. Bob goes back from his statistics first: home, or on the local
# network to the login screen, where he is shot.
if $PLAYED_MATCH; then
    BACK_TO=HOME
    $LAN && BACK_TO=LOGIN
    feed bob "$(click 1 906 573)"
    until_in_log bob "screen $BACK_TO after ENDSTAT" || fail "Bob did not go back from his statistics: $(screens bob)"
    shoot bob "" 10
    cp "$(last_shot bob)" "$WORK/bob-back.png"
fi
quit_players "${PLAYERS[@]}"
count() { sed -n 's/^request //p' "$WORK/server.out" | grep -cx "$1"; }
screens alice | grep -qx "HOST after CREATEGAME" || fail "Alice did not host: $(screens alice)"
grep -q "Replay Duel_1 plays back: ${#PLAYERS[@]} players" "$(player_log alice)" || fail "Alice's kept replay was not the one played"
if $LAN; then
    # Nothing of the game went through the game center.
    for request in RequestSearchGame CreateGameRequest GameParticipationRequest UpdateGameStatusRequest \
        RequestGameSetStatistics; do
        [ "$(count $request)" -eq 0 ] || fail "the local network's game sent $request: $(requests)"
    done
else
    # The host's launch and its report of the end.
    [ "$(count UpdateGameStatusRequest)" -eq 2 ] || fail "not the launch and the end: $(requests)"
    [ "$(count RequestGameSetStatistics)" -eq "${#PLAYERS[@]}" ] || fail "not one statistics each: $(requests)"
fi
# Alice's hero carried the treasure out and won the game's one round; Bob's
# program ran the same match to the same win at the same time, and Alice's
# replay played it again to it.
if $PLAYED_MATCH; then
    LOG="$(player_log alice)"
    for line in "Match HUD line: Blue team takes the treasure first!" "EndRound : the match is decided" "Match HUD result: won" "Replay controls: speed x4.00 at step"; do
        grep -qF -- "$line" "$LOG" || fail "Alice's log does not show \"$line\""
    done
    grep -qF "Match HUD result: lost" "$(player_log bob)" || fail "Bob's match did not end as lost"
    WON="$(grep -o "EndRound : team 1 wins round 1 at [0-9.]*" "$LOG")"
    [ "$(echo "$WON" | wc -l)" -eq 2 ] && [ "$(echo "$WON" | sort -u | wc -l)" -eq 1 ] ||
        fail "Alice's match and replay did not end at one win: $WON"
    [ "$(grep -o "EndRound : team 1 wins round 1 at [0-9.]*" "$(player_log bob)")" = "$(echo "$WON" | head -n 1)" ] ||
        fail "Bob's match did not end at Alice's win"
    for player in alice bob; do
        [ "$(grep -c "OnMatchEnd : kind [0-9] at [0-9.]*, scores 1 - 0 after 1 rounds" "$(player_log $player)")" -eq \
            "$([ $player = alice ] && echo 2 || echo 1)" ] || fail "$player's match did not end 1 - 0 after its one round"
    done
    # (Alice's quit may reach Bob's menus later: his log to his statistics.)
    sed -n '1,/screen ENDSTAT/p' "$(player_log bob)" | grep -q "CNetError" && fail "a network error reached Bob's match"
    echo "network game ok: 2 programs played their match$($LAN && echo " on the local network")"
    exit 0
fi
# Every machine played the same match, step for step, and Alice's replay
# played it again.
for player in "${JOINING[@]}"; do
    [ "$(wc -l < "$WORK/$player/checksums")" -eq "$END" ] ||
        fail "$player's match played $(wc -l < "$WORK/$player/checksums") steps"
    head -n "$END" "$WORK/alice/checksums" | cmp -s - "$WORK/$player/checksums" || fail "$player's match differs from Alice's"
done
sed -n "$((END + 1)),$((END + REPLAYED))p" "$WORK/alice/checksums" |
    cmp -s - <(head -n "$REPLAYED" "$WORK/bob/checksums") || fail "the replay differs from the match"
if $FULL; then
    # Each program's standard output holds the whole of its log (a long run
    # goes on in a second log file).
    # Bob's purchase, run by every machine.
    grep -qF "Spell shop: ChuteDetoile bought for slot 0" "$WORK/bob/out" || fail "Bob's shop sold nothing"
    HERO="$(sed -n 's/.*BuySlot \(.*\) (2) : ChuteDetoile in slot 0.*/\1/p' "$WORK/bob/out" | head -n 1)"
    [ -n "$HERO" ] || fail "Bob's purchase did not run"
    # (Alice's replay runs them again.)
    for player in "${PLAYERS[@]}"; do
        for line in "BuySlot $HERO (2) : ChuteDetoile in slot 0"; do
            [ "$(grep -cF "$line" "$WORK/$player/out")" -eq "$([ "$player" = alice ] && echo 2 || echo 1)" ] ||
                fail "$player's match did not run \"$line\" once"
        done
    done
    # Dan's go ping on his corner map shows on his team's maps only, where
    # he clicked it (a quarter across, half way down: the map's data window
    # spans 726 to 1015 across and 37 to 254 down at 1024 x 768).
    for player in bob dan; do
        [ "$(grep -c "Mini-map: ping of player 4 shown at (0.2[0-9]*, 0.5[0-9]*), kind 1" "$WORK/$player/out")" -eq 1 ] ||
            fail "$player's map did not show Dan's ping once where he clicked it"
    done
    for player in alice carol; do
        grep -q "Mini-map: ping of player 4" "$WORK/$player/out" && fail "the other team's $player heard of Dan's ping"
    done
    # Carol's team line shows in her team's chat histories only, Dan's line
    # to everybody in every one, each once (a replay has no chat).
    for player in "${PLAYERS[@]}"; do
        TEAM_LINES="$(grep -ciE "Match HUD line: carol \(Team\) : ok$" "$WORK/$player/out")"
        [ "$TEAM_LINES" -eq "$(case $player in alice | carol) echo 1 ;; *) echo 0 ;; esac)" ] ||
            fail "$player's chat history shows Carol's team line $TEAM_LINES times"
        [ "$(grep -ciE "Match HUD line: dan \(All\) : gg$" "$WORK/$player/out")" -eq 1 ] ||
            fail "$player's chat history does not show Dan's line once"
    done
    # Alice's replay stood still from her pause to her play, then sped up.
    PANEL="$(grep -oE "Replay controls: [a-z].* at step [0-9]+" "$WORK/alice/out" | sed -E 's/^Replay controls: //')"
    PAUSED="$(echo "$PANEL" | sed -n 's/^paused at step //p')"
    [ -n "$PAUSED" ] && [ "$(echo "$PANEL" | sed -n 's/^playing at step //p')" = "$PAUSED" ] ||
        fail "the replay did not stand still from the pause to the play: \"$PANEL\""
    echo "$PANEL" | grep -qE "^speed x2.00 at step [0-9]+$" || fail "the faster button did not double the pace: \"$PANEL\""
fi
echo "network game ok: ${#PLAYERS[@]} programs$($LAN && echo " on the local network")"
