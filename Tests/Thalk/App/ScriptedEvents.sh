# Helpers that write lines of the scripted input devices' event file
# (SKARVEL_DIRECTINPUT_SCRIPT), sourced by the program tests: each takes the
# frame of its first event.
# key <frame> <DIK scan code>: a key pressed and let go.
key() { printf '%d KeyDown %s\n%d KeyUp %s\n' "$1" "$2" $(($1 + 2)) "$2"; }
# alt_key <frame> <DIK scan code>: the key with the left Alt held.
alt_key() { printf '%d KeyDown 0x38\n%d KeyDown %s\n%d KeyUp %s\n%d KeyUp 0x38\n' "$1" $(($1 + 2)) "$2" $(($1 + 4)) "$2" $(($1 + 5)); }
# click <frame> <x> <y>: the cursor moved there and the left button clicked.
click() { printf '%d CursorTo %d %d\n%d MouseButton 0 1\n%d MouseButton 0 0\n' "$1" "$2" "$3" $(($1 + 2)) $(($1 + 4)); }
