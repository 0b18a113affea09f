#!/usr/bin/env bash
# Every competence of the three hero classes that ClassSpells.sh does not
# cast, learnt and cast in two headless matches on Demo_Tokyo run side by
# side, each of two rounds: the local hero (player 0) reaches level 6 each
# round ("level SETLEVEL 6") for the ultimates, the other heroes of team 1
# learn one competence in the first round and one ultimate or two
# competences with the second round's two points. The enemies are monsters
# placed in the heroes' room (the enemy Thief of team 2 waits behind the
# corridor's closed door); the friends stand around the spawn point. Each
# competence's launch and what it does are in the log or the turn log: a
# hit on its target (the damage's draw), the state FX it gives, the state
# it dispels, the trap it lays, the chain it pulls.
# Usage: ClassCompetences.sh <program> <project root>
source "$(dirname "$0")/ProgramRun.sh"
source "$(dirname "$0")/MatchOrders.sh"
cd "$ROOT" || exit 1
OUT="$(realpath --relative-to="$ROOT" "$WORK")"

# The round the local team wins at WIN ends 10 s (200 steps) later; the
# second round's orders come once it has restarted.
WIN=300
ROUND2=520

# Lines of a run's script. buy <turn> <player> <FX> <slot>; on <turn>
# <player> <FX> <monster id> (a monster of the script, kind 1); at <turn>
# <player> <FX> <x> <y>; self <turn> <player> <FX> [hero]: on the hero
# itself or on the friend of that player (a hero's id is its player's, kind 0).
buy() { echo "$1 $2 order 18 $(fx_index "$3") $4"; }
on() { echo "$1 $2 order 5 0 0 $4 1 $(fx_index "$3")"; }
at() { echo "$1 $2 order 7 f:$4 f:$5 $(fx_index "$3")"; }
self() { echo "$1 $2 order 5 0 0 ${4:-$2} 0 $(fx_index "$3")"; }

# write_run <name> <classes of players 0 to 4> <script lines>: the run's
# script, its heroes against the Thief of player 5 (team 2).
write_run()
{
    local name="$1" classes=($2) player turn
    {
        for player in 0 1 2 3 4; do
            echo "player $player ${classes[$player]} 1"
        done
        echo "player 5 Thief 2"
        # Each round, the two monsters in the room (ids 2 and 3, after the
        # level's two patrols) and the local hero's six points.
        for turn in 2 $((ROUND2 - 10)); do
            echo "$turn monster BigDaddy 6 9"
            echo "$turn monster BigDaddy 3 9"
            echo "$turn level SETLEVEL 6"
        done
        echo "$WIN level WIN"
        printf '%s\n' "$3"
        echo "800 quit"
    } > "$WORK/$name.txt"
}

# Run A: the Wizard learns its nine competences over the two rounds, four
# Thieves six of theirs. A third monster (id 4) comes in the second round
# for the Wizard's last two, when the others may be dead.
write_run A "Wizard Thief Thief Thief Thief" "$(buy 10 0 Halte 0)
$(buy 10 0 LimitationDeVitesse 1)
$(buy 10 0 Fireball 2)
$(buy 10 0 FrostBolt 3)
$(buy 10 1 PoisonBlade 0)
$(buy 10 2 Vanish 0)
$(buy 10 3 Sprint 0)
$(buy 10 4 Fourberie 0)
$(on 40 0 Fireball 2)
$(on 80 0 FrostBolt 2)
$(on 120 0 Halte 3)
$(on 170 0 LimitationDeVitesse 3)
$(on 40 1 PoisonBlade 2)
$(self 40 2 Vanish)
$(self 40 3 Sprint)
$(self 40 4 Fourberie)
$(buy $ROUND2 0 Dispel 0)
$(buy $ROUND2 0 MagicStar 1)
$(buy $ROUND2 0 Silence 2)
$(buy $ROUND2 0 ChuteDetoile 3)
$(buy $ROUND2 0 Drain_Infernal 4)
$(buy $ROUND2 1 Lancer_de_Couteau 0)
$(buy $ROUND2 2 VosPapiers 0)
$(buy $ROUND2 3 Ambush 0)
$(buy $ROUND2 4 JmeDonneLeSpeed 0)
$(buy $ROUND2 4 HopCpourmoi 1)
$(on $((ROUND2 + 20)) 0 Silence 2)
$(on $((ROUND2 + 60)) 0 Dispel 2)
$(on $((ROUND2 + 100)) 0 MagicStar 3)
$((ROUND2 - 10)) monster BigDaddy 5 10
$(on $((ROUND2 + 140)) 0 ChuteDetoile 4)
$(on $((ROUND2 + 180)) 0 Drain_Infernal 4)
$(on $((ROUND2 + 20)) 1 Lancer_de_Couteau 3)
$(at $((ROUND2 + 20)) 2 VosPapiers 4 6)
$(on $((ROUND2 + 20)) 3 Ambush 2)
$(self $((ROUND2 + 20)) 4 JmeDonneLeSpeed)
$(on $((ROUND2 + 60)) 4 HopCpourmoi 2)"

# Run B: four Executioners learn their eleven competences (each keeps to
# what its 40 mana pays for), a Thief its mine. A third monster (id 4) comes
# in the second round where the spin is cast, just before it. The stomping
# Executioner sets off with the first casts: its walk to the monster, which
# the heroes around it hold and kill near step 140, takes some 75 steps.
write_run B "Executioner Executioner Thief Executioner Executioner" "$(buy 10 0 Fissure 0)
$(buy 10 0 CoupDeBoule 1)
$(buy 10 1 Stomp 0)
$(buy 10 2 Mine 0)
$(buy 10 3 FortAlamo 0)
$(buy 10 4 Hex 0)
$(on 40 0 Fissure 3)
$(on 100 0 CoupDeBoule 2)
$(on 40 1 Stomp 2)
$(at 40 2 Mine 5 8)
$(at 40 3 FortAlamo 4 6)
$(on 40 4 Hex 2)
$(buy $ROUND2 0 MaledictionduSang 0)
$(buy $ROUND2 0 360DeMammouth 1)
$(buy $ROUND2 1 Bulwark 0)
$(buy $ROUND2 3 Roar 0)
$(buy $ROUND2 4 TaMereElleadelaBarbe 0)
$(buy $ROUND2 4 DefenseurCentral 1)
$(on $((ROUND2 + 20)) 0 MaledictionduSang 3)
$((ROUND2 + 70)) monster BigDaddy 4 8
$(at $((ROUND2 + 80)) 0 360DeMammouth 4 8)
$(self $((ROUND2 + 20)) 1 Bulwark 2)
$(on $((ROUND2 + 150)) 3 Roar 2)
$(on $((ROUND2 + 20)) 4 TaMereElleadelaBarbe 3)
$(on $((ROUND2 + 70)) 4 DefenseurCentral 2)"

# Run C, one round: the theft. The Wizard pulls the switch that opens the
# corridor's door, the enemy Thief (player 2) comes through to take the
# treasure, and the local Thief steals it from him.
{
    echo "player 0 Thief 1"
    echo "player 1 Wizard 1"
    echo "player 2 Thief 2"
    echo "2 level SETLEVEL 6"
    buy 10 0 HopCpourmoi 0
    echo "2 1 order 11 7"
    # Once the door is open (step 210).
    echo "230 2 order 16 0"
    # He has it by then.
    self 400 0 HopCpourmoi 2
    echo "560 quit"
} > "$WORK/C.txt"

pids=()
for name in A B C; do
    within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script "$OUT/$name.txt" -match_seed 5 \
        -match_turn_log "$OUT/$name-turns.txt" > "$WORK/$name.out" 2> "$WORK/$name.err" &
    pids+=($!)
done
wait "${pids[0]}" || { cp "$WORK/A.out" "$WORK/out"; cp "$WORK/A.err" "$WORK/err"; fail "run A failed"; }
wait "${pids[1]}" || { cp "$WORK/B.out" "$WORK/out"; cp "$WORK/B.err" "$WORK/err"; fail "run B failed"; }
wait "${pids[2]}" || { cp "$WORK/C.out" "$WORK/out"; cp "$WORK/C.err" "$WORK/err"; fail "run C failed"; }

# The draw of an FX's own damage names its range.
hit() { echo "(FXActor::GiveDamage-2) - Min : $1.000000 Max : $2.000000"; }
# hits_with_attack <run> <count> <low> <high>: the FX that strike with
# their launcher's weapon draw its damage right after their mana draw.
hits_with_attack()
{
    local count
    count="$(grep -v StepStateFX "$WORK/$1-turns.txt" | grep -A1 -F "(FXActor::GiveManaDamage)" |
        grep -cF "(CCharacter::GetDamage-1) - Min : $3.000000 Max : $4.000000")"
    [ "$count" -ge "$2" ] || MISSING+=("$1: $2 weapon strikes of an FX ($3 to $4), $count seen")
}
# after <run> <line> <text>: the text is in one of the few launch and
# state-FX lines of the log after the line.
after()
{
    grep -E '^[ |]*(FX [^ ]+ launched by|State FX)' "$WORK/$1.out" | grep -A4 -F -- "$2" | grep -qF -- "$3" ||
        MISSING+=("$1: \"$3\" after \"$2\"")
}

launched() { echo "FX $1 launched by"; }
expect A "$(launched Fireball)" "$(hit 18 26)" \
    "$(launched FrostBolt)" "$(hit 8 12)" "State FX Slow on BigDaddy (2) for 4.000 s" \
    "$(launched Halte)" "$(hit 15 20)" "State FX Stun on BigDaddy (3) for 3.000 s" \
    "$(launched LimitationDeVitesse)" "$(hit 15 22)" "State FX Slow on BigDaddy (3) for 8.000 s" \
    "$(launched PoisonBlade)" "State FX Poison on BigDaddy (2) for 5.000 s" \
    "$(launched Vanish)" "State FX Invisibility on Thief (2)" \
    "$(launched Sprint)" "State FX Haste on Thief (3)" \
    "$(launched Fourberie)" "State FX Backstab on Thief (4)" \
    "$(launched Silence)" "State FX Silence on BigDaddy (2) for 4.000 s" "$(launched Dispel)" \
    "$(launched MagicStar)" "FX MagicStar follows with End" "$(hit 6 9)" \
    "$(launched ChuteDetoile)" "$(hit 20 30)" \
    "$(launched Drain_Infernal)" "FX actor FXLink of Drain_Infernal shows" "$(hit 2 3)" \
    "$(launched Lancer_de_Couteau)" "FX actor FXTargetProjectil of Lancer_de_Couteau ends" "$(hit 25 35)" \
    "FX VosPapiers launched by Thief at phase 1 on its point" "State FX Poison on BigDaddy (2) for 3.000 s" \
    "$(launched Ambush)" "FX Ambush follows with Smoke" \
    "$(launched JmeDonneLeSpeed)" "State FX Haste on Thief (4)" "State FX Evasion on Thief (4)" \
    "$(launched HopCpourmoi)" "FX actor FXSteal of HopCpourmoi ends"
# HopCpourmoi cast on a monster, which carries nothing: only its launch and
# its actor's run; run C shows the theft.
# The dispel ends the silence before its time, and the poisons with it.
after A "FX Dispel launched by" "State FX Silence of BigDaddy (2) ends"
# The ambush strikes with the thief's weapon; the knives deal their own.
hits_with_attack A 1 8 14

expect B "$(launched Fissure)" "$(hit 20 28)" "State FX Stun on BigDaddy (3)" \
    "$(launched CoupDeBoule)" "$(hit 12 18)" "State FX Stun on BigDaddy (2) for 1.000 s" \
    "$(launched Stomp)" "$(hit 10 14)" "State FX Stun on BigDaddy (2) for 2.000 s" \
    "FX Mine launched by Thief at phase 1 on its point" "Trap Mine (0) of Thief at" "fires MineBlast at BigDaddy" \
    "$(launched MineBlast)" \
    "FX FortAlamo launched by Executioner at phase 1 on its point" "State FX Fortitude on Thief (2) for 8.000 s" \
    "State FX Fortitude on Executioner (4) for 8.000 s" \
    "$(launched Hex)" "State FX Curse on BigDaddy (2) for 6.000 s" \
    "$(launched MaledictionduSang)" "State FX Bleeding on BigDaddy (3) for 8.000 s" \
    "$(launched 360DeMammouth)" \
    "FX Bulwark launched by Executioner at phase 1 on Thief" "State FX ImmuneToMalediction on Thief (2)" \
    "$(launched Roar)" "State FX Terror on BigDaddy (2) for 4.000 s" \
    "$(launched TaMereElleadelaBarbe)" "State FX Terror on BigDaddy (3) for 3.000 s" \
    "$(launched DefenseurCentral)" "FX actor FXLink of DefenseurCentral shows" "$(hit 3 5)" \
    "State FX Slow on BigDaddy (2) for 2.000 s"
# The enemy Thief carries the treasure, then the local Thief does.
expect C "(ThrowableActor::SetCarrier) Name : Thief (2)" "Steal: Thief (0) takes Treasure (0) from Thief (2)" \
    "(ThrowableActor::SetCarrier) Name : Thief (0)"
# The spin strikes with the axe.
hits_with_attack B 1 14 22
[ ${#MISSING[@]} -eq 0 ] || fail "the runs do not show ${MISSING[*]}"
exit 0
