#!/usr/bin/env bash
# Files the program cannot make or read, through the whole program: a
# read-only folder (no MAIN.TST is made, the file selection goes straight
# back to the menu), a test or help file that cannot be opened (the screen's
# own message, then the menu), and a read failure inside a test (the run
# time's error stop, which says what failed). Root writes and reads where
# permissions forbid it, so as root the runs that need a permission refusal
# are made as the user "nobody".
#   bash fault_files.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
e2e_go_on=1
source "$(dirname "$0")/lib.sh" "$@"
chmod 0755 "$work"

session_missing="ไม่พบไฟล์ข้อสอบที่เลือก"
help_missing="ไม่พบข้อมูลของคู่มือวิธีใช้โปรแกรมข้อสอบ"
exit_line="ขอบคุณที่ใช้โปรแกรมข้อสอบ"
not_writable="บันทึกผลสอบในโฟลเดอร์นี้ไม่ได้"

# Runs a permission case as a user whom permissions bind: ourselves, or
# "nobody" when we are root (and can become nobody).
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  if command -v setpriv >/dev/null &&
    setpriv --reuid=65534 --regid=65534 --clear-groups "$runner" --help >/dev/null 2>&1; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    as_user=(skip)
  fi
fi

new_folder() {
  rm -rf "$work/d"
  mkdir "$work/d"
  cp "$source/data/TITLE.VUD" "$source/data/HELP.TXT" "$work/d/"
  printf '%s\n' "2 + 2 = ?" "A. 3" "B. 4" "" "" "" "" "" "" "B" >"$work/d/MAIN.TST"
  : >"$work/trace"
  chmod 0666 "$work/trace"
  if [ "${as_user[0]:-}" = setpriv ]; then chown -R 65534:65534 "$work/d"; fi
}

# run KEYS [as-user]: the program in the folder; sets $code.
run() {
  local prefix=()
  [ "${2:-}" = as-user ] && prefix=("${as_user[@]}")
  code=0
  "${prefix[@]}" "$runner" --dir "$work/d" --trace "$work/trace" --keys "$1" \
    >"$work/out" 2>&1 || code=$?
}
drawn() { awk -F'\t' -v t="$1" '$2 == "text" && index($6, t) { n++ } END { print n + 0 }' "$work/trace"; }
ends_with() {
  [ "$code" -eq "$1" ] || fail "$2: exit code $code, want $1 ($(head -c 300 "$work/out"))"
  [ "$(tail -n 1 "$work/trace" | cut -f2-)" = "$(printf 'exit\t%s' "$1")" ] ||
    fail "$2: the trace does not end with the exit"
}

# A read-only folder: start-up cannot make MAIN.TST and goes on; the file
# selection cannot make its probe file, says so in a box and then lets the
# candidate choose all the same (0 goes back); taking the test says that
# there is none.
if [ "${as_user[0]:-}" = skip ]; then
  echo "note: read-only folder skipped (root, and cannot run as nobody)"
else
  new_folder
  rm "$work/d/MAIN.TST"
  chmod 0555 "$work/d"
  run "Right Enter Enter 0 Enter Left Enter Enter Esc Esc" as-user
  chmod 0755 "$work/d"
  ends_with 0 "read-only folder"
  [ -e "$work/d/MAIN.TST" ] && fail "read-only folder: MAIN.TST was made"
  [ -e "$work/d/DUMMY.FIL" ] && fail "read-only folder: DUMMY.FIL was made"
  [ "$(drawn "$not_writable")" -eq 1 ] || fail "read-only folder: no box that says why"
  [ "$(drawn "filename(")" -eq 1 ] || fail "read-only folder: no selection screen after the box"
  [ "$(drawn "$session_missing")" -eq 1 ] || fail "read-only folder: no missing-test message"
  [ "$(drawn "$exit_line")" -eq 1 ] || fail "read-only folder: no exit screen"
fi

# Files that cannot be opened: a folder in their place, or no permission.
unopenable_cases=(
  "test-folder MAIN.TST folder Enter session_missing"
  "help-folder HELP.TXT folder F1 help_missing"
  "test-no-permission MAIN.TST chmod Enter session_missing"
  "help-no-permission HELP.TXT chmod F1 help_missing"
)
for c in "${unopenable_cases[@]}"; do
  read -r name file how key message <<<"$c"
  new_folder
  mode=""
  if [ "$how" = folder ]; then
    rm "$work/d/$file"
    mkdir "$work/d/$file"
  else
    [ "${as_user[0]:-}" = skip ] && continue
    chmod 0000 "$work/d/$file"
    mode=as-user
  fi
  run "$key Enter Esc Esc" $mode
  ends_with 0 "$name"
  [ "$(drawn "${!message}")" -eq 1 ] || fail "$name: no message that the file is missing"
  [ "$(drawn "$exit_line")" -eq 1 ] || fail "$name: the menu did not come back"
done

# A read failure inside the file (a window on memory that cannot be read):
# the run time's error stop, in text mode, with its code.
for key in Enter F1; do
  new_folder
  ln -sf /proc/self/mem "$work/d/MAIN.TST"
  ln -sf /proc/self/mem "$work/d/HELP.TXT"
  run "$key"
  ends_with 161 "read failure ($key)"
  grep -qx "Runtime error 161: Device read fault" "$work/out" ||
    fail "read failure ($key): the report was '$(cat "$work/out")'"
done

passed
