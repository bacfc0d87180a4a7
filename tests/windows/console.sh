#!/usr/bin/env bash
# khosob-tst.exe writing Thai to a console whose code page is 874, as
# Command Prompt's is on a Thai Windows: under wine in a terminal (script(1)
# gives it one), the report's Thai reaches the screen as Thai, standard
# output and error alike; through a pipe it stays UTF-8.
#   bash console.sh BUILD_WIN_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "$1"
wine_prefix || { echo "FAIL: the wine prefix cannot be made"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/RESULTS"
header="format,started,ended,computer,user,student_id,test_file,test_sha256,questions,right,percent,band,seconds,answers,keys"
printf '\xef\xbb\xbf%s\r\n1,2026-01-05T09:00:00+07:00,2026-01-05T09:10:00+07:00,LAB-01,u,S1,SCIM2.TST,%s,2,1,50,5,600,12,11\r\n' \
  "$header" "$(printf '%064d' 0)" >"$work/RESULTS/LAB-01.csv"
exe=$(win_path "$win_build/khosob-tst.exe")
failures=0
# The report on standard output, then a refusal on standard error, each on
# the console of code page 874.
for run in "report RESULTS|รายงานผลการสอบ SCIM2.TST" "report ผลสอบหาย.csv|ผลสอบหาย.csv: cannot open"; do
  words=${run%%|*} want=${run#*|}
  (cd "$work" && timeout 60 script -qfc "wine cmd /c 'chcp 874 >nul & $exe $words'" /dev/null \
    </dev/null >"$work/screen" 2>&1)
  grep -qF "$want" "$work/screen" || {
    echo "FAIL: khosob-tst $words on a console of code page 874: no \"$want\" on the screen"
    head -c 300 "$work/screen" | od -c | head -5
    failures=$((failures + 1))
  }
done
(cd "$work" && wine "$win_build/khosob-tst.exe" report RESULTS 2>&1 | cat >"$work/piped")
grep -qF "รายงานผลการสอบ SCIM2.TST" "$work/piped" ||
  { echo "FAIL: khosob-tst report through a pipe is not UTF-8"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "khosob-tst.exe under wine: Thai on a console of code page 874, UTF-8 through a pipe"
[ "$failures" -eq 0 ]
