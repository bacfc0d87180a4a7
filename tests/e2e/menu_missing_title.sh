#!/usr/bin/env bash
# Without TITLE.VUD the program says so in text mode and ends with 0; the
# default test file is created empty when missing and left alone otherwise.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"

status=0
"$build/khosob-headless" --dir "$work" --trace "$work/trace" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || { echo "exit code $status"; cat "$work/err"; exit 1; }
printf '\nfile TITLE.VUD not found\n\n' | cmp -s - "$work/out" ||
  { echo "the report was:"; cat -A "$work/out"; exit 1; }
[ -f "$work/MAIN.TST" ] && [ ! -s "$work/MAIN.TST" ] || { echo "no empty MAIN.TST"; exit 1; }
# No screen was drawn and no tune played.
if awk -F'\t' '$2 == "text" || $2 == "sound" { found = 1 } END { exit !found }' "$work/trace"; then
  echo "something was drawn or sounded"; exit 1
fi

# A test the teacher wrote (in any case of its name) is kept as it is.
rm "$work/MAIN.TST"
printf 'A question\r\n' >"$work/main.tst"
"$build/khosob-headless" --dir "$work" >/dev/null
[ "$(cat "$work/main.tst")" = "$(printf 'A question\r')" ] || { echo "main.tst was changed"; exit 1; }
[ ! -e "$work/MAIN.TST" ] || { echo "a second MAIN.TST was made"; exit 1; }
echo "missing title: ok"
