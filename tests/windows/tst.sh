#!/usr/bin/env bash
# khosob-tst.exe under wine against the Linux khosob-tst on the shipped
# sources: encode, check and decode give the same files, output and exit
# codes, through pipes too; and from-aiken writes a Thai test.
#   bash tst.sh BUILD_DIR BUILD_WIN_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "$2"
source_dir=$(cd "$3" && pwd)
wine_prefix || { echo "FAIL: the wine prefix cannot be made"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/linux" "$work/windows"
failures=0 compared=0
same() {  # what, linux command..., -- windows command...
  local what=$1
  shift
  local linux=() windows=()
  while [ "$1" != -- ]; do linux+=("$1"); shift; done
  shift
  windows=("$@")
  (cd "$work/linux" && "$build/khosob-tst" "${linux[@]}" >out 2>err; echo $? >code)
  (cd "$work/windows" && wine "$win_build/khosob-tst.exe" "${windows[@]}" >out 2>err; echo $? >code)
  for f in out err code; do
    if ! cmp -s "$work/linux/$f" "$work/windows/$f"; then
      echo "FAIL: khosob-tst $what: the $f differs"
      diff "$work/linux/$f" "$work/windows/$f" | head -5
      failures=$((failures + 1))
    fi
  done
  compared=$((compared + 1))
}
for src in "$source_dir"/data/src/*.txt; do
  name=$(basename "$src" .txt)
  cp "$src" "$work/linux/in.txt"
  cp "$src" "$work/windows/in.txt"
  same "encode $name" encode in.txt "$name" -- encode in.txt "$name"
  cmp -s "$work/linux/$name" "$work/windows/$name" ||
    { echo "FAIL: khosob-tst encode $name: the files differ"; failures=$((failures + 1)); }
  case $name in *.TST) same "check $name" check "$name" -- check "$name" ;; esac
  same "decode $name" decode "$name" back.txt -- decode "$name" back.txt
  cmp -s "$work/linux/back.txt" "$work/windows/back.txt" ||
    { echo "FAIL: khosob-tst decode $name: the files differ"; failures=$((failures + 1)); }
done
# Standard input and output, in binary on both: CR LF stays CR LF.
printf 'A\r\nB\r\n' | "$build/khosob-tst" encode >"$work/linux/pipe"
printf 'A\r\nB\r\n' | wine "$win_build/khosob-tst.exe" encode >"$work/windows/pipe"
cmp -s "$work/linux/pipe" "$work/windows/pipe" ||
  { echo "FAIL: khosob-tst encode through a pipe differs"; failures=$((failures + 1)); }
printf 'ข้อใดถูก\nA. หนึ่ง\nB. สอง\nC. สาม\nANSWER: A\n' >"$work/windows/bank.txt"
(cd "$work/windows" && wine "$win_build/khosob-tst.exe" from-aiken bank.txt BANK.TST >/dev/null 2>err)
[ -s "$work/windows/BANK.TST" ] || { echo "FAIL: from-aiken wrote no test"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "khosob-tst.exe under wine: $compared runs equal to Linux's"
[ "$failures" -eq 0 ]
