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
# The help of the Windows zip: the same pages, those where Windows differs
# in its own words, and nothing of the Linux package in it.
python3 "$source/scripts/windows-help.py" "$source/data/src/HELP.TXT.txt" \
  "$source/data/src/HELP.TXT.windows.txt" >"$work/help-windows.txt" ||
  { echo "the Windows help pages do not replace pages of HELP.TXT"; exit 1; }
mkdir -p "$work/windows"
"$tool" encode "$work/help-windows.txt" "$work/windows/HELP.TXT"
"$tool" check "$work/windows/HELP.TXT" >"$work/out" ||
  { echo "the Windows help: $(cat "$work/out")"; exit 1; }
[ "$(grep -c '^-' "$work/help-windows.txt")" -eq "$(grep -c '^-' "$source/data/src/HELP.TXT.txt")" ] ||
  { echo "the Windows help has not the pages of HELP.TXT"; exit 1; }
if grep -nE '~/|/mnt/|แพ็กเกจ|man khosob|Education' "$work/help-windows.txt"; then
  echo "the Windows help speaks of the Linux package"
  exit 1
fi
# The readme of the Windows zip names every file shipped beside the programs.
for file in "$source"/data/*.TST "$source"/data/*.VUD HELP.TXT khosob-vud.exe; do
  grep -qF "$(basename "$file")" "$source/packaging/windows/readme-th.txt" ||
    { echo "อ่านก่อน.txt does not name $(basename "$file")"; exit 1; }
done
echo "shipped data: ok"
