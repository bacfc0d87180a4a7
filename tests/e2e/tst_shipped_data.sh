#!/usr/bin/env bash
# The shipped test files and help are exactly their UTF-8 sources encoded
# (the target shipped-data makes them).
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
for file in MAIN.TST ENGLISH.TST SCIENCE.TST HELP.TXT; do
  "$tool" encode "$source/data/src/$file.txt" "$work/$file"
  cmp "$source/data/$file" "$work/$file" ||
    { echo "data/$file is not data/src/$file.txt encoded: build the target shipped-data"; exit 1; }
done
"$build/khosob-vud" make --no-dither "$source/data/src/circuit.png" "$work/CIRCUIT.VUD"
cmp "$source/data/CIRCUIT.VUD" "$work/CIRCUIT.VUD" ||
  { echo "data/CIRCUIT.VUD is not data/src/circuit.png made: build the target shipped-data"; exit 1; }
echo "shipped data: ok"
