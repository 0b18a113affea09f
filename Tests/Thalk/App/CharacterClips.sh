#!/usr/bin/env bash
# Demo_Tokyo on an off-screen GL device with the committed clips script and a
# picture every four steps: each drawn character's model plays the clip of
# its state (the log's pose lines name the sequence its model plays and where
# its bones are drawn). The Executioner stands with his weapon up while idle
# and swings it down ahead, towards the monster, while he hits it; the
# monster stands while it fights, lies on the ground by the end of its death,
# and leaves the scene. The pictures show the blade where the log puts the
# weapon's tip, the standing monster's body above its feet, the dead one's
# body lying beside them, and nothing there once it left.
# Usage: CharacterClips.sh <program> <project root> <GuiRegionPixels tool>
source "$(dirname "$0")/ProgramRun.sh"
PIXELS="$3"
cd "$ROOT" || exit 1
DATA=Tests/Thalk/App/Data/CharacterClips.txt
BLADE=150,139,158

{
    grep '^player ' "$DATA"
    {
        grep -E '^[0-9]+ ' "$DATA" | grep -v ' quit$'
        for step in $(seq 4 4 240); do printf '%d screenshot\n' "$step"; done
    } | sort -s -n -k1,1
    grep -E '^[0-9]+ quit$' "$DATA"
} > "$WORK/clips.txt"
SDL_VIDEODRIVER=offscreen within_deadline "$PROGRAM" -level_name Demo_Tokyo -match_script "$WORK/clips.txt" \
    -match_seed 3 > "$WORK/out" 2> "$WORK/err" || fail "the run failed"
LOG="$WORK/out"
take_png_shots 60

# One line a drawn character and picture: picture (from 1), name, sequence
# played, state, feet x y, head x y, weapon tip x y (window), head height,
# weapon up.
awk '/Screenshot at step/ { n++ }
    /Screenshot pose / {
        gsub(",", "")
        for (i = 1; $i != "pose"; i++) {}
        if ($(i + 6) == "no") next
        print n, $(i + 1), $(i + 4), $(i + 6), $(i + 9), $(i + 10), $(i + 13), $(i + 14), $(i + 18), $(i + 19),
            $(i + 22), $(i + 25)
    }' "$LOG" > "$WORK/poses"
[ -s "$WORK/poses" ] || fail "the log has no poses"

# Every drawn character plays a sequence, and the Executioner's and the
# monster's are those of their states (a state changed in the picture's own
# step shows its clip from the next frame on).
! awk '$3 == -1' "$WORK/poses" | grep -q . || fail "a character plays nothing: $(awk '$3 == -1' "$WORK/poses" | head -n 1)"
awk 'BEGIN {
        clip["Executioner CCharacterStateIdle"] = " 0 "; clip["Executioner CCharacterStateWait"] = " 20 "
        clip["Executioner CCharacterStateMove"] = " 1 2 9 "; clip["Executioner CCharacterStateHit"] = " 3 4 "
        clip["Gunter_Melee CCharacterStateIdle"] = " 0 "; clip["Gunter_Melee CCharacterStateMove"] = " 1 "
        clip["Gunter_Melee CCharacterStateHit"] = " 2 3 "; clip["Gunter_Melee CCharacterStateDeath"] = " 4 "
    }
    $2 == "Executioner" || $2 == "Gunter_Melee" {
        seen[$2]++
        if (index(clip[$2 " " $4], " " $3 " ") > 0) { matched[$2]++; shown[$2 " " $4] = 1 }
    }
    END {
        for (who in seen)
            if (matched[who] * 100 < seen[who] * 80) { print who, "plays its state clip in", matched[who] + 0, "of", seen[who]; bad = 1 }
        split("Executioner CCharacterStateIdle|Executioner CCharacterStateMove|Executioner CCharacterStateHit|" \
              "Gunter_Melee CCharacterStateMove|Gunter_Melee CCharacterStateHit|Gunter_Melee CCharacterStateDeath", want, "|")
        for (k in want) if (!(want[k] in shown)) { print "no picture of", want[k], "playing its clip"; bad = 1 }
        exit bad
    }' "$WORK/poses" > "$WORK/clips" || fail "$(cat "$WORK/clips")"

# pick <awk condition> [<sort options>]: the first pose line that meets it.
pick() { awk "$1" "$WORK/poses" | sort -s ${2:--n} | head -n 1; }
# near <picture> <x> <y> <half width> <half height> <r,g,b>: the pixels of
# the box around the point near the colour.
near()
{
    local box
    box=$(awk -v x="$2" -v y="$3" -v w="$4" -v h="$5" 'BEGIN { printf "%d,%d,%d,%d", x - w, y - h, 2 * w, 2 * h }')
    "$PIXELS" "${SHOTS[$(($1 - 1))]}" "R=$box:$6:1px" | sed -n 's/^R: \([0-9]*\) pixels.*/\1/p'
}
# mean <picture> <x> <y> <half size>: the mean colour of the box, "r,g,b".
mean() { region_mean "$PIXELS" "${SHOTS[$(($1 - 1))]}" "$2" "$3" "$4"; }
# at <pose line> <share>: the window point that share of the way from its feet to its head.
at() { awk -v s="$2" '{ printf "%.1f %.1f", $5 + s * ($7 - $5), $6 + s * ($8 - $6) }' <<< "$1"; }

# The blow: idle, the weapon stands upright above the head; at the lowest
# point of a blow it points ahead to the monster, east of him, below his head.
IDLE="$(pick '$2 == "Executioner" && $4 == "CCharacterStateIdle" && $3 == 0')"
BLOW="$(pick '$2 == "Executioner" && $4 == "CCharacterStateHit" && ($3 == 3 || $3 == 4) { print $12, $0 }' -n)"
BLOW="${BLOW#* }"
[ -n "$IDLE" ] && [ -n "$BLOW" ] || fail "no idle or no hitting Executioner in the pictures"
read -r in _ _ _ ifx ify _ ihy itx ity _ iu <<< "$IDLE"
read -r bn _ _ _ bfx bfy _ bhy btx bty _ bu <<< "$BLOW"
awk -v u="$iu" -v t="$ity" -v h="$ihy" 'BEGIN { exit !(u > 0.9 && t < h) }' ||
    fail "the idle Executioner's weapon is not up: $IDLE"
awk -v u="$bu" -v t="$btx" -v f="$bfx" -v y="$bty" -v h="$bhy" 'BEGIN { exit !(u < 0.5 && t > f + 15 && y > h) }' ||
    fail "no blow of the Executioner swings his weapon down ahead: $BLOW"
count="$(near "$in" "$itx" "$((${ity%.*} + 4))" 3 5 "$BLADE")"
[ "${count:-0}" -ge 6 ] || fail "picture $in shows ${count:-no} pixels of the blade at the idle weapon's tip"
count="$(near "$bn" "$btx" "$bty" 5 5 "$BLADE")"
[ "${count:-0}" -ge 6 ] || fail "picture $bn shows ${count:-no} pixels of the blade where the blow puts its tip"
read -r ux uy < <(awk -v a="$bfx" -v b="$bfy" -v c="$ifx" -v d="$ify" -v x="$itx" -v y="$ity" \
    'BEGIN { printf "%.1f %.1f", a + x - c, b + y - d + 4 }')
count="$(near "$bn" "$ux" "$uy" 3 5 "$BLADE")"
[ "${count:-0}" -lt 3 ] || fail "picture $bn still shows the blade upright ($count pixels at $ux $uy)"

# The damage markers each picture shows: picture, x y width height.
awk '/Screenshot at step/ { n++ }
    /Screenshot damage marker / {
        for (i = 1; $i != "marker"; i++) {}
        print n, $(i + 5), $(i + 6), $(i + 7), $(i + 8)
    }' "$LOG" > "$WORK/markers"
# The death: the monster's last standing picture in which nothing covers
# where its colour is read (the Executioner's blade ends on his side of it,
# short of its chest by more than the box read there: a blow across it
# covers it; no damage marker lies over its middle or its chest), and its
# last one dying.
ALIVE="$(awk 'FILENAME == ARGV[1] { box[$1] = box[$1] " " $2 " " $3 " " $4 " " $5; next }
    $2 == "Executioner" { tip[$1] = $9; feet[$1] = $5 }
    $2 == "Gunter_Melee" && $4 == "CCharacterStateHit" && $11 > 1.5 && ($1 in tip) {
        chest = $5 + 0.7 * ($7 - $5)
        if ((tip[$1] - chest) * (feet[$1] - chest) <= 0 || (tip[$1] - chest) ^ 2 <= 12 ^ 2) next
        k = split(box[$1], b, " ")
        for (j = 1; j < k; j += 4)
            for (share = 5; share <= 7; share += 2) {
                x = $5 + share / 10 * ($7 - $5); y = $6 + share / 10 * ($8 - $6)
                if (x + 4 > b[j] && x - 4 < b[j] + b[j + 2] && y + 4 > b[j + 1] && y - 4 < b[j + 1] + b[j + 3]) next
            }
        print
    }' "$WORK/markers" "$WORK/poses" | sort -s -rn | head -n 1)"
DEAD="$(pick '$2 == "Gunter_Melee" && $4 == "CCharacterStateDeath"' -rn)"
[ -n "$ALIVE" ] && [ -n "$DEAD" ] || fail "no fighting monster in sight or no dying one in the pictures"
read -r an _ _ _ afx afy ahx ahy _ _ _ _ <<< "$ALIVE"
read -r dn _ _ _ dfx dfy dhx dhy _ _ dh _ <<< "$DEAD"
awk -v h="$dh" 'BEGIN { exit !(h < 0.8) }' || fail "the dying monster does not lie down: $DEAD"
# Its colour, from the middle of its standing body, against the floor's
# beside it: a place shows the monster when its colour is nearer to the
# monster's than half the distance between the two. Colours are compared by
# their shares of red, green and blue (in thousandths), however lit.
MONSTER="$(mean "$an" $(at "$ALIVE" 0.5) 2)"
FLOOR="$(mean "$an" "$(awk -v x="$afx" 'BEGIN { print x + 30 }')" "$(awk -v y="$afy" 'BEGIN { print y - 20 }')" 3)"
[ -n "$MONSTER" ] && [ -n "$FLOOR" ] || fail "no colour read from picture $an"
apart()
{
    awk -v p="$1" -v q="$2" 'BEGIN {
        split(p, a, ","); split(q, b, ","); m = a[1] + a[2] + a[3] + 1; n = b[1] + b[2] + b[3] + 1; d = 0
        for (c = 1; c <= 3; c++) d += (1000 * a[c] / m - 1000 * b[c] / n) ^ 2
        printf "%.0f", sqrt(d) }'
}
CONTRAST="$(apart "$MONSTER" "$FLOOR")"
[ "$CONTRAST" -ge 60 ] || fail "the monster ($MONSTER) is drawn in the floor's colour ($FLOOR)"
# shows <picture> <x> <y>: whether the box of 6 x 6 pixels there shows the monster.
shows() { [ $(($(apart "$(mean "$1" "$2" "$3" 3)" "$MONSTER") * 2)) -lt "$CONTRAST" ]; }
read -r sx sy <<< "$(at "$ALIVE" 0.7)"
shows "$an" "$sx" "$sy" || fail "picture $an does not show the standing monster's chest at $sx $sy"
read -r ux uy < <(awk -v a="$dfx" -v b="$dfy" -v c="$afx" -v d="$afy" -v x="$sx" -v y="$sy" \
    'BEGIN { printf "%.1f %.1f", a + x - c, b + y - d }')
! shows "$dn" "$ux" "$uy" || fail "picture $dn still shows the monster standing (at $ux $uy)"
read -r lx ly <<< "$(at "$DEAD" 0.6)"
shows "$dn" "$lx" "$ly" || fail "picture $dn does not show the monster's body lying at $lx $ly"

# Then it leaves: no pose in the last picture, and the ground where it lay
# (where the camera, on the Executioner, shows it now) is bare.
LAST="$(awk 'END { print $1 }' "$WORK/poses")"
! awk -v n="$LAST" '$1 == n && $2 == "Gunter_Melee"' "$WORK/poses" | grep -q . || fail "the dead monster did not leave"
grep -q "Screenshot leaving Gunter_Melee" "$LOG" || fail "the monster never waited for its removal"
DEADEXEC="$(awk -v n="$dn" '$1 == n && $2 == "Executioner"' "$WORK/poses")"
LASTEXEC="$(awk -v n="$LAST" '$1 == n && $2 == "Executioner"' "$WORK/poses")"
read -r gx gy < <(awk -v x="$lx" -v y="$ly" '
    NR == 1 { a = $5; b = $6 } NR == 2 { printf "%.1f %.1f", x + $5 - a, y + $6 - b }' <<< "$DEADEXEC
$LASTEXEC")
! shows "$LAST" "$gx" "$gy" || fail "the last picture still shows the monster's body (at $gx $gy)"
echo "idle $in, blow $bn, standing $an, lying $dn, gone $LAST"
exit 0
