#!/usr/bin/env bash
# The options saved on a full disk: the user folder is a small file system of
# its own (a tmpfs in a mount namespace of the test). Logged in to the
# scripted server, the player opens the options screen; the disk is filled.
# Move rebound to E, Apply; Undo; the music volume turned down on the
# audio-video tab, Apply: each time the screen tells that the settings could
# not be saved (never that they were), the options and binding files are
# whole and as before, no temporary file is left, and the program goes on.
# Room is made again and the same Apply saves the volume; Alt+F4 ends the
# run with 0.
# Usage: OptionsDiskFull.sh <program> <project root> <ScriptedGameCenter>
# A mount of the test's own, gone with it; where none can be made the test
# cannot run (77, skipped).
if [ -z "${SKARVEL_OWN_MOUNTS:-}" ]; then
    unshare -rm true 2> /dev/null || { echo "no mount namespace here"; exit 77; }
    SKARVEL_OWN_MOUNTS=1 exec unshare -rm bash "$0" "$@"
fi
source "$(dirname "$0")/ProgramRun.sh"
SERVER="$3"
mkdir -p "$XDG_DOCUMENTS_DIR"
mount -t tmpfs -o size=32m tmpfs "$XDG_DOCUMENTS_DIR" || { echo "no tmpfs can be mounted here"; exit 77; }
# The work folder goes as ProgramRun.sh's does, once its file system is off.
trap 'kill -KILL $(jobs -p) 2> /dev/null; [ -n "${KEEP_WORK:-}" ] && cp -r "$WORK" "$KEEP_WORK"
    umount -l "$XDG_DOCUMENTS_DIR"; rm -rf "$WORK"' EXIT
with_scripted_game_center "$SERVER" normal

login_keys alice > "$WORK/events"
fed_program alice
boxes_told() { grep -c "Start menus: box $1" "$WORK/out"; }

until_out "screen HOME after LOGIN" || fail "home was not reached"
until_out "Start menus: box TITLE_HELP_HOME" || fail "home showed no help"
# Home's help answered; the top menu's options tab (461, 30), its help.
feed alice "$(await 1; key 1 0x1C; await 10; click 20 461 30)"
until_out "screen OPTION after HOME" || fail "the options screen did not open"
until_out "Start menus: box TITLE_HELP_OPTION" || fail "the options screen showed no help"
CONFIG="$USER_FOLDER/Config.xml"
INPUTS="$USER_FOLDER/Inputs/UserInputs.xml"
cp "$CONFIG" "$WORK/Config.before" && cp "$INPUTS" "$WORK/UserInputs.before" &&
    cp "$USER_FOLDER/Inputs/Inputs.xml" "$WORK/Inputs.before" || fail "no options files to keep"
# The disk full: what is left is taken by a filler.
dd if=/dev/zero of="$USER_FOLDER/filler" bs=64k 2> /dev/null
[ "$(df --output=avail -B1 "$USER_FOLDER" | tail -n 1)" -lt 4096 ] || fail "the disk is not full"
# At 1024 x 768 (Tools/GuiData/OptionLayouts.py): the controls tab's Move
# row (600, 323) double-clicked, E (0x12), Apply (562, 641), once the
# screen's help is answered.
feed alice "$(await 1; key 1 0x1C; await 10; double_click 10 600 323; key 40 0x12; click 70 562 641)"
until_out "Start menus: box TITLE_OPTIONS_NOT_SAVED" ||
    fail "the failed save of the keys was not told: $(grep "Start menus: box" "$WORK/out" | tail -n 3)"
# The box is told once the save has been tried and has failed, in the same
# frame: the files now hold what that save left of them.
cmp -s "$INPUTS" "$WORK/UserInputs.before" && cmp -s "$USER_FOLDER/Inputs/Inputs.xml" "$WORK/Inputs.before" ||
    fail "the binding files changed on a full disk"
# The box answered, Undo (748, 641) and its box; the audio-video tab (606,
# 161), the music volume's bar clicked left of its thumb (700, 436): a page
# down from the saved 0.8; Apply.
feed alice "$(key 1 0x1C; click 30 748 641)"
until_out "Start menus: box CHANGERREVERTED_TITLE" || fail "Undo told nothing"
feed alice "$(key 1 0x1C; click 30 606 161; click 60 700 436; click 90 562 641)"
until_out "Start menus: box TITLE_OPTIONS_NOT_SAVED" 2 ||
    fail "the failed save of the volume was not told: $(grep "Start menus: box" "$WORK/out" | tail -n 3)"
[ "$(boxes_told CHANGERSAVED_TITLE)" -eq 0 ] || fail "a failed save was told as saved"
cmp -s "$CONFIG" "$WORK/Config.before" || fail "the options file changed on a full disk: $(head -c 300 "$CONFIG")"
grep -qF "Could not save configuration file : $CONFIG" "$WORK/out" || fail "the options file's save was not tried"
cmp -s "$INPUTS" "$WORK/UserInputs.before" && cmp -s "$USER_FOLDER/Inputs/Inputs.xml" "$WORK/Inputs.before" ||
    fail "the binding files changed on a full disk"
LEFT="$(find "$USER_FOLDER" -name '*.xml.*' | tr '\n' ' ')"
[ -z "$LEFT" ] || fail "temporary files left on the full disk: $LEFT"
# Room again: the box answered, the same Apply saves the change.
rm -f "$USER_FOLDER/filler"
feed alice "$(key 1 0x1C; click 30 562 641)"
until_out "Start menus: box CHANGERSAVED_TITLE" ||
    fail "the save with room was not told: $(grep "Start menus: box" "$WORK/out" | tail -n 3)"
[ "$(boxes_told TITLE_OPTIONS_NOT_SAVED)" -eq 2 ] || fail "the save with room was told as failed"
MUSIC="$(tr -d ' \n\r\t' < "$CONFIG" | sed -n 's|.*<Volumes><Music>\([0-9.]*\)</Music>.*|\1|p')"
awk -v m="$MUSIC" 'BEGIN { exit !(m > 0.688 && m < 0.69) }' || fail "the music volume was saved as \"$MUSIC\""
feed alice "$(quit_at 1)"
until_ended "$PID" || fail "the program did not quit"
wait "$PID"
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "exit code $STATUS, expected 0"
echo "options on a full disk ok"
