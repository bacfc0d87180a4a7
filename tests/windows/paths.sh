#!/usr/bin/env bash
# khosob-tst.exe under wine reads every form of path a Windows teacher
# writes: a drive letter and a Thai folder (S:\ผลสอบ ม.3\RESULTS, the
# command อ่านก่อน.txt gives), the long form \\?\, "\" between the parts as
# dragging a file into Command Prompt gives it, and wildcards, which
# Command Prompt leaves to the program. KHOSOB.INI named with "\" is checked
# as settings, and a test's folder is no part of its name.
#   bash paths.sh BUILD_WIN_DIR SOURCE_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "$1"
source_dir=$(cd "$2" && pwd)
wine_prefix || { echo "FAIL: the wine prefix cannot be made"; exit 1; }
work=$(mktemp -d)
# The school's drive S: is a folder of the test's own.
drive="$WINEPREFIX/dosdevices/s:"
[ -e "$drive" ] && { echo "FAIL: the prefix has a drive S: already"; exit 1; }
ln -s "$work/share" "$drive"
trap 'rm -f "$drive"; rm -rf "$work"' EXIT
class="$work/share/ผลสอบ ม.3"
mkdir -p "$class/RESULTS" "$work/share/other"
header="format,started,ended,computer,user,student_id,test_file,test_sha256,questions,right,percent,band,seconds,answers,keys"
for pc in 01 02; do
  printf '\xef\xbb\xbf%s\r\n1,2026-01-05T09:00:00+07:00,2026-01-05T09:10:00+07:00,LAB-%s,u,S%s,SCIM2.TST,%s,2,1,50,5,600,12,11\r\n' \
    "$header" "$pc" "$pc" "$(printf '%064d' 0)" >"$class/RESULTS/LAB-$pc.csv"
done
echo "not records" >"$class/RESULTS/LAB-01.csvx"
printf 'results = RESULTS\r\n' >"$class/KHOSOB.INI"
cp "$source_dir/data/MAIN.TST" "$class/SCIM2.TST"
cp "$source_dir/data/MAIN.TST" "$class/SCIM3.TST"

failures=0
# Each case: what | the folder it runs in | the exit code | text the output
# must hold | text it must not hold | the words.
cases=(
  "a drive's Thai folder|other|0|จำนวนผู้สอบ (n): 2 คน|is a folder|report|S:\\ผลสอบ ม.3\\RESULTS"
  "the folder with a separator at its end|other|0|จำนวนผู้สอบ (n): 2 คน|is a folder|report|S:\\ผลสอบ ม.3\\RESULTS\\"
  "the long form|other|0|จำนวนผู้สอบ (n): 2 คน|is a folder|report|\\\\?\\S:\\ผลสอบ ม.3\\RESULTS"
  "a wildcard with a drive|other|0|จำนวนผู้สอบ (n): 2 คน|LAB-01.csvx|report|S:\\ผลสอบ ม.3\\RESULTS\\*.csv"
  "a wildcard from the folder|class|0|จำนวนผู้สอบ (n): 2 คน|Invalid name|report|RESULTS\\LAB-0?.CSV"
  "a wildcard that matches nothing|class|1|RESULTS\\*.txt|จำนวนผู้สอบ|report|RESULTS\\*.txt"
  "settings named with \\|other|0|KHOSOB.INI: the program uses|the program shows|check|S:\\ผลสอบ ม.3\\KHOSOB.INI"
  "a test named with \\|other|0|SCIM2.TST: the program shows 18 questions; nothing to mend|selection screen|check|..\\ผลสอบ ม.3\\SCIM2.TST"
  "tests by a wildcard|other|0|SCIM3.TST: the program shows 18 questions; nothing to mend|selection screen|check|..\\ผลสอบ ม.3\\SCIM?.TST"
)
for c in "${cases[@]}"; do
  IFS='|' read -r -a f <<<"$c"
  what=${f[0]} code=${f[2]} want=${f[3]} unwanted=${f[4]}
  words=("${f[@]:5}")
  [ "${f[1]}" = class ] && folder=$class || folder=$work/share/other
  (cd "$folder" && wine "$win_build/khosob-tst.exe" "${words[@]}" >"$work/out" 2>&1; echo $? >"$work/code")
  got=$(cat "$work/code")
  if [ "$got" != "$code" ] || ! grep -qF -- "$want" "$work/out" || grep -qF -- "$unwanted" "$work/out"; then
    echo "FAIL: khosob-tst $what (${words[*]}): exit code $got (not $code), or the output is wrong:"
    head -5 "$work/out"
    failures=$((failures + 1))
  fi
done
# The program itself, with a KHOSOB.INI saved as Notepad's "ANSI" (TIS-620)
# that names the Thai folder on the drive: the record goes there.
lab=$work/share/lab
mkdir -p "$lab"
cp "$source_dir/data/TITLE.VUD" "$lab/"
printf '%s\r\n' "2 + 2 = ?" "A. 3" "B. 4" "C. 5" "" "" "" "" "" "B" >"$lab/MAIN.TST"
printf 'results = S:\\\xBC\xC5\xCA\xCD\xBA \xC1.3\\RESULTS\r\n' >"$lab/KHOSOB.INI"
TZ=ICT-7 wine "$win_build/khosob-headless.exe" --dir "$(win_path "$lab")" \
  --keys "Enter Right Enter Ctrl-C y Enter Esc Esc" >/dev/null 2>&1
if ! grep -q ',MAIN.TST,' "$class"/RESULTS/*.csv || [ -e "$lab/RESULTS" ]; then
  echo "FAIL: khosob-headless.exe: the record of a KHOSOB.INI in TIS-620 did not reach S:\ผลสอบ ม.3\RESULTS"
  ls "$lab" "$class/RESULTS"
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "khosob-tst.exe under wine: ${#cases[@]} forms of path read right; a KHOSOB.INI in TIS-620 is read"
[ "$failures" -eq 0 ]
