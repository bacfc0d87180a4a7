#!/usr/bin/env bash
# The Windows programs under wine, after a build with mingw-w64 in
# BUILD_WIN_DIR (cmake/mingw-w64.cmake): the unit tests as .exe files, every
# end-to-end run of the runner compared with Linux's, two writers of one
# records file at once, khosob-tst.exe against khosob-tst, the forms of
# path and the console it meets, the window on a virtual display (closing
# it in a test asks first) and how a teacher starts it, khosob-vud.exe
# against the shipped pictures, and the lab server's cases against
# khosob-lab.exe, and an attempt cut short and resumed (resume.sh).
#   bash run.sh BUILD_DIR BUILD_WIN_DIR SOURCE_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 win=$2 source_dir=$3
passed=0 failed=0
for step in "unit.sh $win" "e2e_twins.sh $build $win $source_dir" "tst.sh $build $win $source_dir" \
  "paths.sh $win $source_dir" "console.sh $win" "two_writers.sh $win $source_dir" "window.sh $win $source_dir" \
  "window_close.sh $win $source_dir" "start.sh $win $source_dir" "vud.sh $build $win $source_dir" \
  "lab.sh $build $win $source_dir" "resume.sh $win $source_dir"; do
  # shellcheck disable=SC2086  # the step's words
  if bash "$here"/$step; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
source "$here/lib.sh" "$win"
wineserver -k 2>/dev/null
echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
