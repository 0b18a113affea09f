#!/usr/bin/env bash
# scripts/setup on a machine where nothing is installed (stand-in dpkg-query
# and apt-get on the PATH): it asks for the Boost headers and Boost.System
# only and the LLVM linker every build links with, leaves clang to the fuzz
# build's --fuzz, and refuses other arguments.
# Usage: SetupScript.sh <project root>
set -u
ROOT="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/bin"
printf '#!/usr/bin/env bash\nexit 1\n' > "$WORK/bin/dpkg-query"
printf '#!/usr/bin/env bash\necho "apt-get $*" >> "%s"\n' "$WORK/calls" > "$WORK/bin/apt-get"
printf '#!/usr/bin/env bash\nexec "$@"\n' > "$WORK/bin/sudo"
chmod +x "$WORK/bin/"*

installs() { : > "$WORK/calls"; PATH="$WORK/bin:$PATH" bash "$ROOT/scripts/setup" "$@" > /dev/null 2>&1; grep ' install ' "$WORK/calls"; }
fail() { echo "$1"; cat "$WORK/calls"; exit 1; }

PLAIN="$(installs)"
for package in libboost-dev libboost-system-dev zip unzip lld; do
    grep -qw -- "$package" <<< "$PLAIN" || fail "setup does not install $package"
done
for package in libboost-all-dev clang; do
    grep -qw -- "$package" <<< "$PLAIN" && fail "setup installs $package for every user"
done
FUZZ="$(installs --fuzz)"
for package in clang; do
    grep -qw -- "$package" <<< "$FUZZ" || fail "setup --fuzz does not install $package"
done
PATH="$WORK/bin:$PATH" bash "$ROOT/scripts/setup" --nonsense > /dev/null 2>&1 && fail "an unknown argument is accepted"
echo "ok"
