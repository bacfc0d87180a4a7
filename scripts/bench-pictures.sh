#!/usr/bin/env bash
# The cost of a question picture: the CPU time of khosob-headless from a key
# to the next page, for a page with a 600 x 240 picture against the same page
# with text in its place, each worked out from a run of 1,000 page turns less
# a run of none (best of three).
#
#   scripts/bench-pictures.sh BUILD_DIR     prints: RATIO WITH_US WITHOUT_US
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - "$work/big.png" <<'PY'
import sys
from PIL import Image, ImageDraw
# A diagram with shades: a gradient sky, a hill and a grid, 600 x 240.
im = Image.new("RGB", (600, 240))
for y in range(240):
    for x in range(600):
        im.putpixel((x, y), (x * 255 // 599, 120 + y // 3, 255 - y))
d = ImageDraw.Draw(im)
d.polygon([(0, 239), (200, 90), (420, 239)], fill=(40, 140, 40), outline=(0, 0, 0))
for x in range(0, 600, 50):
    d.line([(x, 0), (x, 239)], fill=(255, 255, 255))
im.save(sys.argv[1])
PY
for kind in with without; do
  mkdir "$work/$kind"
  cp data/TITLE.VUD "$work/$kind/"
done
"$build/khosob-vud" make "$work/big.png" "$work/with/BIG.VUD"
# A picture of 240 rows from line 1 covers all nine lines: the question's
# answers are the boxes of the answer row alone.
question() {
  printf '%s\r\n' "$1" "" "" "" "" "" "" "" "" "A"
}
{ question "@BIG"; question "@BIG"; } >"$work/with/MAIN.TST"
{ question "The same page, with a line of text where the picture stands"
  question "The same page, with a line of text where the picture stands"; } >"$work/without/MAIN.TST"

cpu() { # cpu DIR TURNS: the best of three runs' CPU seconds
  local keys="Enter" best=""
  for ((i = 0; i < $2; i++)); do keys+=" PgDn"; done
  keys+=" Ctrl-C y Enter Esc Esc"
  for _ in 1 2 3; do
    local t
    t=$( { TIMEFORMAT="%3U %3S"; time "$build/khosob-headless" --dir "$1" --keys "$keys" \
      >/dev/null 2>&1; } 2>&1 | awk '{ print $1 + $2 }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}
turns=1000
with=$(awk -v a="$(cpu "$work/with" $turns)" -v b="$(cpu "$work/with" 0)" -v n=$turns \
  'BEGIN { printf "%.1f", (a - b) / n * 1e6 }')
without=$(awk -v a="$(cpu "$work/without" $turns)" -v b="$(cpu "$work/without" 0)" -v n=$turns \
  'BEGIN { printf "%.1f", (a - b) / n * 1e6 }')
awk -v w="$with" -v o="$without" 'BEGIN { printf "%.2f %s %s\n", (o > 0 ? w / o : 0), w, o }'
