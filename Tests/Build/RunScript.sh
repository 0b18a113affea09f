#!/usr/bin/env bash
# scripts/run, with a stand-in cmake on the PATH that prints build progress
# and then fails: the progress and the error reach the user, the script fails,
# and only the program's target is asked for.
# Usage: RunScript.sh <project root>
set -u
ROOT="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

mkdir -p "$WORK/project/scripts" "$WORK/bin"
cp "$ROOT/scripts/run" "$ROOT/scripts/build" "$WORK/project/scripts/"
# Everything is installed already: setup has nothing to do here.
printf '#!/usr/bin/env bash\nexit 0\n' > "$WORK/project/scripts/setup"
cat > "$WORK/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
echo "cmake $*" >> "$CALLS"
if [ "$1" = "--build" ]; then
    echo "[1/3] Building CXX object Src/Thalk/CMakeFiles/Skarvel.dir/App/WinMain.cpp.o"
    echo "WinMain.cpp:1:1: error: something is broken" >&2
    exit 1
fi
mkdir -p "$WORK_BUILD" && touch "$WORK_BUILD/build.ninja"
FAKE
chmod +x "$WORK/bin/cmake" "$WORK/project/scripts/"*

OUTPUT="$(CALLS="$WORK/calls" WORK_BUILD="$WORK/project/build" PATH="$WORK/bin:$PATH" \
    "$WORK/project/scripts/run" 2>&1)"
STATUS=$?
fail() { echo "$1"; echo "--- output:"; echo "$OUTPUT"; echo "--- calls:"; cat "$WORK/calls"; exit 1; }
[ "$STATUS" -ne 0 ] || fail "a failed build must fail scripts/run"
grep -q '\[1/3\] Building' <<< "$OUTPUT" || fail "the build's progress is not shown"
grep -q 'error: something is broken' <<< "$OUTPUT" || fail "the build's error is not shown"
grep -q -- '--build .* --target Skarvel' "$WORK/calls" || fail "the build is not limited to the program"
echo "ok"
