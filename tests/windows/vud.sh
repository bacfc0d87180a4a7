#!/usr/bin/env bash
# khosob-vud.exe under wine, which reads PNG through Windows' own imaging
# component: the shipped pictures made from their PNG sources are the very
# files shipped (a line drawing, the title picture), a Thai file name is
# read, and a picture shown as PNG is the same picture again.
#   bash vud.sh BUILD_DIR BUILD_WIN_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "$2"
source_dir=$(cd "$3" && pwd)
wine_prefix || { echo "FAIL: the wine prefix cannot be made"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: khosob-vud.exe $*"; failures=$((failures + 1)); }
cp "$source_dir/data/src/circuit.png" "$work/วงจร.png"
cp "$source_dir/data/src/title.png" "$work/title.png"
(cd "$work" && wine "$win_build/khosob-vud.exe" make --no-dither "วงจร.png" CIRCUIT.VUD) ||
  fail "make of a line drawing failed"
cmp -s "$work/CIRCUIT.VUD" "$source_dir/data/CIRCUIT.VUD" || fail "make: CIRCUIT.VUD is not the one shipped"
(cd "$work" && wine "$win_build/khosob-vud.exe" make title.png TITLE.VUD) || fail "make of the title failed"
cmp -s "$work/TITLE.VUD" "$source_dir/data/TITLE.VUD" || fail "make: TITLE.VUD is not the one shipped"
(cd "$work" && wine "$win_build/khosob-vud.exe" show CIRCUIT.VUD shown.png) || fail "show failed"
mkdir "$work/again"
"$build/khosob-vud" make --no-dither "$work/shown.png" "$work/again/CIRCUIT.VUD" ||
  fail "show wrote a PNG that libpng does not read"
cmp -s "$work/again/CIRCUIT.VUD" "$source_dir/data/CIRCUIT.VUD" || fail "show: the picture changed"
status=0
(cd "$work" && wine "$win_build/khosob-vud.exe" make TITLE.VUD X.VUD 2>"$work/err") || status=$?
[ "$status" -eq 1 ] && grep -q "cannot read TITLE.VUD" "$work/err" || fail "a file that is no picture gave $status"
[ "$failures" -eq 0 ] && echo "khosob-vud.exe under wine: the shipped pictures made alike"
[ "$failures" -eq 0 ]
