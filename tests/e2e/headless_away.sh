#!/usr/bin/env bash
# away: in khosob-headless: with integrity = note each absence between the
# first question and the hand-in goes into the record (left, left_seconds);
# one before the test (typing the student number) does not; without the
# setting the record says 0 and the trace and screens are those of the same
# script without its away: words.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
export XDG_DATA_HOME=$work/data
[ -x "$runner" ] || fail "no $runner"

folder() {
  rm -rf "$work/$1"
  mkdir -p "$work/$1"
  cp "$source/data/TITLE.VUD" "$source/data/MAIN.TST" "$work/$1/"
  printf '%s' "$2" >"$work/$1/KHOSOB.INI"
}
# The last two columns of the folder's one record.
left_of() {
  local file
  file=$(ls "$work/$1"/RESULTS/*.csv | head -n1)
  tail -n 1 "$file" | tr -d '\r' | awk -F, '{print $(NF-1) "," $NF}'
}
keys="Space Enter type:6012 away:4000 Enter Right away:30000 Down away:11000 Ctrl-C y Enter Esc Esc"

folder note $'integrity = note\nstudent-id = yes\n'
"$runner" --dir "$work/note" --keys "$keys" >/dev/null 2>&1 || fail "the run with integrity = note"
[ "$(left_of note)" = "2,41" ] || fail "integrity = note: left $(left_of note), not 2,41"

folder off $'student-id = yes\n'
"$runner" --dir "$work/off" --trace "$work/off.trace" --keys "$keys" >/dev/null 2>&1 ||
  fail "the run without the setting"
[ "$(left_of off)" = "0,0" ] || fail "without the setting: left $(left_of off)"
# The same session without away: draws the same texts (the absences only
# let the clock run).
folder plain $'student-id = yes\n'
"$runner" --dir "$work/plain" --trace "$work/plain.trace" --keys "${keys//away:/wait:}" \
  >/dev/null 2>&1 || fail "the run with waits"
diff <(grep -P '\ttext\t' "$work/off.trace" | cut -f2-) \
  <(grep -P '\ttext\t' "$work/plain.trace" | cut -f2-) >/dev/null ||
  fail "without the setting the screens of away: differ from those of wait:"
passed
