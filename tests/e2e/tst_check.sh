#!/usr/bin/env bash
# khosob-tst check: one line FILE:LINE: for each finding, a summary, and the
# exit code: 0 nothing found, 1 something found, 2 a file not read.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"

# The shipped files are clean.
"$tool" check "$source/data/MAIN.TST" "$source/data/ENGLISH.TST" "$source/data/HELP.TXT" \
  >"$work/out" || fail "the shipped files gave findings: $(cat "$work/out")"
grep -q "MAIN.TST: the program shows 18 questions; nothing to mend" "$work/out" ||
  fail "no summary for MAIN.TST: $(cat "$work/out")"

# A test with a key that names no answer, then a blank line between questions.
q() { printf '%s\nA. one\nB. two\nC. three\n\n\n\n\n\n%s\n' "$1" "$2"; }
{ q First D; q Second B; printf '\n'; q Third A; } >"$work/T.TST"
status=0
"$tool" check "$work/T.TST" >"$work/out" || status=$?
[ "$status" -eq 1 ] || fail "findings gave exit $status"
grep -q "^$work/T.TST:10: the key of question 1" "$work/out" || fail "no key finding: $(cat "$work/out")"
grep -q "^$work/T.TST:21: a blank line where question 3 must begin" "$work/out" ||
  fail "no blank-line finding: $(cat "$work/out")"
# T.TST is a name of one letter, which the selection screen cannot take.
grep -q "^$work/T.TST: the selection screen cannot take this file's name" "$work/out" ||
  fail "no finding about the name: $(cat "$work/out")"
tail -n 1 "$work/out" | grep -q "finds the test empty and shows no question; 3 findings" ||
  fail "wrong summary: $(tail -n 1 "$work/out")"

# Names are found without regard to case, as the program finds them.
status=0
"$tool" check "$work/t.tst" >/dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "t.tst was not read as T.TST: exit $status"

# A file that cannot be read wins over findings.
status=0
"$tool" check "$work/T.TST" "$work/NONE.TST" >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "a missing file gave exit $status"
grep -q "NONE.TST: cannot be read" "$work/err" || fail "no word of the missing file"
echo "tst check: ok"
