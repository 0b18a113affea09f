#!/usr/bin/env bash
# UsageOnCommandLine.sh <Skarvel>: asking for help, or giving a value outside
# its allowed set, prints the usage and ends the program at once with code 0.
set -u
program="$1"

help=$(timeout 20 "$program" /? 2>/dev/null) || { echo "/? did not exit 0"; exit 1; }
grep -q "^Usage : Skarvel \[@argfile\] \[/?|h|help\] \[/v|version\] \[heap\]$" <<<"$help" || { echo "no usage line"; echo "$help"; exit 1; }
grep -q "^/? : Show usage$" <<<"$help" || { echo "no help line"; exit 1; }
grep -q "^Expected" <<<"$help" && { echo "help must not carry an error"; exit 1; }

bad=$(timeout 20 "$program" heap_magic 2>/dev/null) || { echo "a rejected line did not exit 0"; exit 1; }
head -n 1 <<<"$bad" | grep -q "^Expected argument 'heap'.$" || { echo "no error heading the usage"; echo "$bad"; exit 1; }
echo "usage ok"
