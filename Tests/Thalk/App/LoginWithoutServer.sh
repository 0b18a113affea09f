#!/usr/bin/env bash
# The login sent while the game center cannot be reached (its port closed):
# the box that says so has its OK button; Return answers it and the login
# form is free again, with the account still typed.
# Usage: LoginWithoutServer.sh <program> <project root> <ScriptedGameCenter> <GuiRegionPixels>
source "$(dirname "$0")/ProgramRun.sh"
TOOL="$4"
# The scripted server gives the data its port, then goes: nothing answers there.
with_scripted_game_center "$3" normal
SERVER_PID=$!
kill -KILL "$SERVER_PID"
wait "$SERVER_PID" 2> /dev/null
{
    login_keys alice
    await 400 "OkDialBox TITLE_CANTCONTACTSERVER"
    shot_keys 400
    key 440 0x1C
    await 460
    shot_keys 460
    quit_at 520
} > "$WORK/events"
run_menu_events
take_png_shots 2
[ "$(grep -c "OkDialBox TITLE_CANTCONTACTSERVER" "$LOG")" -ge 1 ] || fail "the login did not tell that the game center is out of reach"
share() { region_share "$TOOL" "$1" "$2"; }
# At 1024 x 768: the box's OK button and title over the login; once
# answered, neither, and the account's letters in their box again.
BOX_OK=470,446,80,18:95,67,44
BOX_TITLE=430,300,170,16:232,216,176
ACCOUNT=636,295,40,14:232,216,176
[ "$(share "${SHOTS[0]}" $BOX_OK)" -ge 50 ] && [ "$(share "${SHOTS[0]}" $BOX_TITLE)" -ge 3 ] ||
    fail "the box that tells the game center is out of reach has no OK button"
[ "$(share "${SHOTS[1]}" $BOX_OK)" -eq 0 ] && [ "$(share "${SHOTS[1]}" $BOX_TITLE)" -eq 0 ] ||
    fail "the box stayed over the login once answered"
[ "$(share "${SHOTS[1]}" $ACCOUNT)" -ge 3 ] || fail "the login form lost the account typed"
