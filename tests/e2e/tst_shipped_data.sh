#!/usr/bin/env bash
# The shipped test files and help are exactly their UTF-8 sources encoded
# (the target shipped-data makes them).
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
for file in MAIN.TST ENGLISH.TST HELP.TXT; do
  "$tool" encode "$source/data/src/$file.txt" "$work/$file"
  cmp "$source/data/$file" "$work/$file" ||
    { echo "data/$file is not data/src/$file.txt encoded: build the target shipped-data"; exit 1; }
done
echo "shipped data: ok"
