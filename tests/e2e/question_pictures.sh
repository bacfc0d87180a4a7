#!/usr/bin/env bash
# Pictures in questions as a candidate meets them: a page that turns to a
# question with a picture and back shows no trace of it, in colour and mono;
# a test without pictures draws as it always has; the teacher's tool checks
# the pictures, and the report holds them.
set -uo pipefail
e2e_go_on=1
source "$(dirname "$0")/lib.sh" "$@"

mkdir -p "$work/d"
cp "$source/data/TITLE.VUD" "$work/d/"
# A small picture in shades: a picture of the fuzz corpus as PNG, made again.
"$build/khosob-vud" show "$source/fuzz/corpus/question_picture/shades-17x9" "$work/small.png" ||
  fail "show of a corpus picture"
"$build/khosob-vud" make "$work/small.png" "$work/d/FIG.VUD" || fail "make of a picture"

# Question 1 has no picture, question 2 one that covers its empty lines.
printf '%s\r\n' "Question without a picture" "A. one" "B. two" "C. three" "" "" "" "" "" "A" \
  "Question with a picture" "@FIG" "" "A. one" "B. two" "C. three" "" "" "" "B" >"$work/d/MAIN.TST"

# Each run ends in the middle of its test: `resume = no` keeps the next one
# from offering to go on with it.
printf 'resume = no\n' >"$work/d/KHOSOB.INI"

# Home and End name the places, whatever order the shuffle chose. The same
# keys without the picture file show its line as text and no picture at all.
keys="Enter shot:a End shot:b Home shot:c End shot:d"
for mode in colour mono; do
  flag=""
  [ "$mode" = mono ] && flag="--mono"
  for run in with without; do
    [ "$run" = without ] && mv "$work/d/FIG.VUD" "$work/FIG.VUD"
    timeout 60 "$runner" $flag --dir "$work/d" --shots "$work/$mode-$run" --keys "$keys" \
      >/dev/null 2>&1
    [ "$run" = without ] && mv "$work/FIG.VUD" "$work/d/FIG.VUD"
  done
  s="$work/$mode-with" n="$work/$mode-without"
  cmp -s "$s/a.png" "$s/c.png" || fail "$mode: the first place changed after the other was shown"
  cmp -s "$s/b.png" "$s/d.png" || fail "$mode: the last place changed after the other was shown"
  # The page without a picture is the same whether a picture was shown before
  # it or none ever was; the page with it differs.
  same=0
  for shot in a b; do cmp -s "$s/$shot.png" "$n/$shot.png" && same=$((same + 1)); done
  [ "$same" -eq 1 ] || fail "$mode: $same of the two pages are as without the picture (want 1)"
done

# A test without pictures: its shots do not depend on whether files named like
# pictures lie beside it.
printf '%s\r\n' "Q" "A. @FIG" "B. two" "C. three" "" "" "" "" "" "A" >"$work/d/MAIN.TST"
timeout 60 "$runner" --dir "$work/d" --shots "$work/plain1" --keys "Enter shot:p" >/dev/null 2>&1
rm "$work/d/FIG.VUD"
timeout 60 "$runner" --dir "$work/d" --shots "$work/plain2" --keys "Enter shot:p" >/dev/null 2>&1
cmp -s "$work/plain1/p.png" "$work/plain2/p.png" || fail "an answer line became a picture"

# The teacher's tool: encode keeps a picture line as it is, and check names a
# missing picture with the line it stands on.
tst=$tool
printf '%s\n' "วงจรใดที่หลอดไฟสว่าง" "@>CIRCUIT" "ก. วงจร 1" "ข. วงจร 2" "ค. วงจร 3" "" "" "" "" "ข" \
  >"$work/circuit.txt"
"$tst" encode "$work/circuit.txt" "$work/d/MAIN.TST" 2>"$work/encode-said"
"$tst" decode "$work/d/MAIN.TST" "$work/back.txt"
cmp -s "$work/circuit.txt" "$work/back.txt" || fail "encode and decode changed a picture line"
grep -q "MAIN.TST was written" "$work/encode-said" || fail "encode wrote nothing"
status=0
"$tst" check "$work/d/MAIN.TST" >"$work/check-said" || status=$?
[ "$status" -eq 1 ] || fail "check of a missing picture exits with $status"
grep -q "MAIN.TST:2: the picture CIRCUIT.VUD is not in the test's folder" "$work/check-said" ||
  fail "check does not name the missing picture: $(cat "$work/check-said")"
"$build/khosob-vud" make "$work/small.png" "$work/d/circuit.vud"
"$tst" check "$work/d/MAIN.TST" >"$work/check-said" || fail "check of a fitting picture: $(cat "$work/check-said")"

# The report's page holds each question's picture as a PNG of its own, with
# the picture's very pixels: made back into a picture file, its colour form is
# the file's (a picture made from a PNG has no colour 0).
timeout 60 "$runner" --dir "$work/d" --keys "Enter Right Enter Ctrl-C y Enter Esc" >/dev/null 2>&1
timeout 60 "$runner" --dir "$work/d" --keys "Enter Right Right Enter Ctrl-C y Enter Esc" >/dev/null 2>&1
"$tst" report --test "$work/d/MAIN.TST" --html "$work/report.html" "$work/d/RESULTS" >/dev/null ||
  fail "no report"
[ "$(grep -o 'src="data:image/png;base64,' "$work/report.html" | wc -l)" -eq 1 ] ||
  fail "the report does not hold one picture"
if grep -o 'src="[^"]*' "$work/report.html" | grep -v '^src="data:image/png;base64,' | grep -q .; then
  fail "the report refers to something outside itself"
fi
grep -o 'data:image/png;base64,[^"]*' "$work/report.html" | cut -d, -f2 | base64 -d >"$work/embedded.png"
"$build/khosob-vud" make --no-dither "$work/embedded.png" "$work/EMBEDDED.VUD" || fail "the embedded PNG"
size=$(($(stat -c %s "$work/d/circuit.vud") / 2 + 2))  # the size words and the colour form
cmp -s -n "$size" "$work/d/circuit.vud" "$work/EMBEDDED.VUD" ||
  fail "the picture in the report is not the picture's own"

passed
