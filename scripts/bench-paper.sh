#!/usr/bin/env bash
# The figures of the test on paper:
#
#   1,000 sheets       made by the print's own drawing, filled by a program at
#                      the layout's coordinates, turned up to 5 degrees, seen
#                      in perspective, in uneven light, blurred, with noise
#                      and as JPEG of quality 60, two in three as phone
#                      photographs of 1,600 x 1,200, one in three as scans,
#                      and read (paper_tests with KHOSOB_PAPER_SHEETS=1000,
#                      on two threads): no wrong answer, no wrong student
#                      number, every doubtful row named
#   a photograph       khosob-tst scan on one 1,600 x 1,200 JPEG photograph of
#                      a sheet of 45 questions, best of five   goal < 1 s
#                      beside ImageMagick's decoding of the same JPEG into
#                      grey pixels (the yardstick, best of five)
#
#   scripts/bench-paper.sh BUILD_DIR     prints its rows; exit 1 when a goal is missed
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --build "$build" -j"$(nproc)" --target paper_tests khosob-tst >/dev/null

row() { printf "%-32s %-30s %s\n" "$1" "$2" "$3"; }
missed=0
start=$EPOCHREALTIME
if LC_ALL=C.UTF-8 KHOSOB_PAPER_SHEETS=${PAPER_SHEETS:-1000} "$build/paper_tests" \
  --gtest_filter='SheetReading.PhotographedAndScanned*' >"$work/sheets.log" 2>&1; then
  verdict="all read right"
else
  verdict="FAILED"
  missed=1
  grep -E "Failure|Expected|Which|sheet-" "$work/sheets.log" | head -20 >&2
fi
took=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
row "paper: 1,000 sheets" "$verdict ($took s, 2 threads)" "no wrong answer or number"

LC_ALL=C.UTF-8 KHOSOB_PAPER_SHEETS=1 KHOSOB_PAPER_PHOTO_DIR="$work" "$build/paper_tests" \
  --gtest_filter='SheetReading.PhotographedAndScanned*' >/dev/null 2>&1
best_of_five() {
  local best="" start took
  for _ in 1 2 3 4 5; do
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || [ $? = 1 ] || { echo "bench: $* failed" >&2; exit 1; }
    took=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.6f", b - a }')
    if [ -z "$best" ] || awk -v t="$took" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$took; fi
  done
  echo "$best"
}
cd "$work"
scan=$(best_of_five "$build/khosob-tst" scan --test PAPER.TST --versions VERSIONS.csv photo.jpg)
decode=$(best_of_five convert photo.jpg -colorspace Gray pgm:/dev/null)
size=$(identify -format '%wx%h' photo.jpg)
row "paper: a photograph read" "$(awk -v s="$scan" -v d="$decode" -v z="$size" \
  'BEGIN { printf "%.0f ms (%s; %.1f x decoding it, %.0f ms)", s * 1000, z, s / d, d * 1000 }')" "< 1000 ms"
awk -v s="$scan" 'BEGIN { exit !(s >= 1) }' && missed=1
exit "$missed"
