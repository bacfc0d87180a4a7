#!/usr/bin/env bash
# khosob-tst encode and decode: every byte the loader reads survives both
# ways, through files and through standard input and output; a character
# without a code is named with its place and nothing is written.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"

# All 256 codes, then CR LF, tab and the end mark among text.
for i in $(seq 0 255); do printf "\\x$(printf %02x "$i")"; done >"$work/ALL.TST"
printf 'a\r\nb\tc\x1Ad\r\n' >>"$work/ALL.TST"
"$tool" decode "$work/ALL.TST" "$work/all.txt"
"$tool" encode "$work/all.txt" "$work/AGAIN.TST"
cmp "$work/ALL.TST" "$work/AGAIN.TST" || fail "a file changed on its way through UTF-8"
"$tool" decode <"$work/ALL.TST" | "$tool" encode >"$work/PIPED.TST"
cmp "$work/ALL.TST" "$work/PIPED.TST" || fail "the same through standard input and output"
"$tool" decode - - <"$work/ALL.TST" | cmp - "$work/all.txt" || fail "- does not stand for the streams"

# Thai text is one code a character.
printf 'ข้อสอบ\n' | "$tool" encode | cmp - <(printf '\xa2\xe1\xcb\xc8\xcb\xb8\n') ||
  fail "Thai did not encode to its codes"

# Refusal: the place and the character itself, and nothing written.
printf 'one\nสอง `x\\\n' >"$work/bad.txt"
status=0
"$tool" encode "$work/bad.txt" "$work/BAD.TST" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "a character without a code gave exit $status"
grep -q 'bad.txt:2:5: "`" (U+0060)' "$work/err" || fail "no place for the backtick: $(cat "$work/err")"
grep -q 'bad.txt:2:7: "\\" (U+005C)' "$work/err" || fail "no place for the backslash: $(cat "$work/err")"
grep -q 'nothing was written' "$work/err" || fail "it does not say that nothing was written"
[ ! -e "$work/BAD.TST" ] || fail "a refused text was written"
echo keep >"$work/OLD.TST"
"$tool" encode "$work/bad.txt" "$work/OLD.TST" 2>/dev/null || true
[ "$(cat "$work/OLD.TST")" = keep ] || fail "a refused text changed the file it was to replace"
[ -z "$(find "$work" -name '.*' -type f)" ] || fail "a temporary file was left behind"

# The output is never the input itself, under any spelling of its name.
cp "$work/all.txt" "$work/same.txt"
status=0
"$tool" encode "$work/same.txt" "$work/./same.txt" 2>"$work/err" || status=$?
[ "$status" -eq 2 ] && grep -q "input file itself" "$work/err" || fail "the input was not kept: $status"
cmp "$work/all.txt" "$work/same.txt" || fail "the input changed"

# A folder is no input, an unknown command no command.
status=0
"$tool" decode "$work" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "a folder as input gave $status"
status=0
"$tool" frob 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "an unknown command gave $status"
# A file that Notepad saved as "Unicode" (UTF-16 with its mark) is named as
# such by every command that reads text, and nothing is written.
printf '\xff\xfe\x02\x0e1\x00.\x00\r\x00\n\x00' >"$work/unicode.txt"
for command in "encode" "from-aiken" "from-csv"; do
  status=0
  "$tool" $command "$work/unicode.txt" "$work/U16.TST" 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] || fail "$command of a UTF-16 file gave exit $status"
  grep -q "unicode.txt is saved as UTF-16" "$work/err" || fail "$command: UTF-16 not named: $(cat "$work/err")"
  grep -q "display code" "$work/err" && fail "$command: UTF-16 taken for characters without a code"
  [ ! -e "$work/U16.TST" ] || fail "$command wrote a test of a UTF-16 file"
done
# A byte that is no UTF-8, named in Thai to its last word.
printf 'ab\xff\n' >"$work/byte.txt"
LANGUAGE=th "$tool" encode "$work/byte.txt" "$work/BYTE.TST" 2>"$work/err" || true
grep -q "ให้บันทึกไฟล์เป็นข้อความ UTF-8 แล้วลองใหม่$" "$work/err" ||
  fail "the Thai message of a byte that is no UTF-8 is cut short: $(head -1 "$work/err")"
echo "tst codec: ok"
