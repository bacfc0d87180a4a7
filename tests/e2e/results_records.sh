#!/usr/bin/env bash
# The results records as a lab meets them: what a session leaves in
# RESULTS/, the settings of KHOSOB.INI, the notice on a medium that takes no
# record, many computers writing into one folder at once, and the teacher's
# check of the settings file.
#   bash results_records.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
e2e_go_on=1
source "$(dirname "$0")/lib.sh" "$@"
mounts=()
e2e_cleanup() {
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
}
# Records kept on the computer go to the test's folder, never the user's.
export XDG_DATA_HOME=$work/data

[ -x "$runner" ] || { echo "FAIL: $runner is missing"; exit 1; }

header='format,started,ended,computer,user,student_id,test_file,test_sha256,questions,right,percent,band,seconds,answers,keys,resumed,lost_seconds,left,left_seconds'
# One whole record of format 2: the fifteen fields of format 1 (the times
# with their offset, the answers and keys one place per question), then how
# often it was resumed, the time lost, how often and how long it was left.
record_re='^2,[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2},[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2},[^,]*,[^,]*,[A-Za-z0-9]*,[^,]*,[0-9a-f]{64},[0-9]+,[0-9]+,[0-9]+,[1-5],[0-9]+,[-1-5.]+,[-1-5]+,-?[0-9]+,[0-9]+,[0-9]+,[0-9]+'$'\r''$'

# Two questions; the right answers are B and A.
two_questions() {
  printf '%s\r\n' "2 + 2 = ?" "A. 3" "B. 4" "C. 5" "" "" "" "" "" "B" \
    "3 + 3 = ?" "A. 6" "B. 7" "C. 8" "" "" "" "" "" "A"
}

new_folder() {
  rm -rf "$1"
  mkdir -p "$1"
  cp "$source/data/TITLE.VUD" "$1/"
  two_questions >"$1/MAIN.TST"
}

# Runs one session in folder $1 with the keys $2 (answers only), then leaves.
session() {
  "$runner" --dir "$1" --trace "$work/trace" --keys "Enter ${2:-} Ctrl-C y Enter Esc Esc" \
    >"$work/out" 2>"$work/err"
  code=$?
}

results_file() {
  ls "$1"/RESULTS/*.csv 2>/dev/null | head -1
}

notice="ผลสอบครั้งนี้ไม่ได้บันทึกลงไฟล์"
kept="ผลสอบครั้งนี้เก็บไว้ที่เครื่องนี้ก่อน แล้วจะส่งให้ครูภายหลัง"
# The one record of the pending file $1, in the form of a results file.
# The pending file of this computer's records kept for the results folder
# $2 (as its note names it), within the pending folder $1.
kept_file() {
  local files=("$1"/to-*/"${host:-computer}.csv")
  [ "${#files[@]}" -eq 1 ] && [ -f "${files[0]}" ] || return 1
  grep -qxF "$2"$'\r' "$(dirname "${files[0]}")/destination.txt" || return 1
  echo "${files[0]}"
}

pending_record() {
  [ "$(head -1 "$1" 2>/dev/null | tail -c +4 | tr -d '\r')" = "$header" ] && [ "$(wc -l <"$1")" -eq 2 ] &&
    sed -n 2p "$1" | grep -Eq "$record_re"
}

# --- A session without KHOSOB.INI: the only change is the new folder --------
d=$work/plain
new_folder "$d"
before=$(cd "$d" && ls -A)
TZ=Asia/Bangkok session "$d" "Right Right Enter"
[ "$code" -eq 0 ] || fail "plain: exit code $code ($(cat "$work/err"))"
after=$(cd "$d" && ls -A | grep -vx RESULTS)
[ "$before" = "$after" ] || fail "plain: the folder changed beyond RESULTS: '$after'"
file=$(results_file "$d")
[ -n "$file" ] || fail "plain: no results file"
host=$(hostname | tr -cd 'A-Za-z0-9_-')
[ "$(basename "$file")" = "${host:-computer}.csv" ] || fail "plain: the file is $(basename "$file")"
[ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')" = "efbbbf" ] || fail "plain: no byte-order mark"
[ "$(head -1 "$file" | tail -c +4 | tr -d '\r')" = "$header" ] || fail "plain: the header is $(head -1 "$file")"
[ "$(wc -l <"$file")" -eq 2 ] || fail "plain: $(wc -l <"$file") lines"
line=$(sed -n 2p "$file")
echo "$line" | grep -Eq "$record_re" || fail "plain: not a whole record: $line"
IFS=, read -r format started ended computer user student test_file sha questions right percent band seconds answers keys resumed lost left left_seconds <<<"$line"
# The virtual clock's day in the zone of TZ; the start is the end less the
# seconds that the results screen showed.
[ "${started%%T*}" = "2026-01-05" ] && [ "${started: -6}" = "+07:00" ] || fail "plain: started $started"
[ "${ended%%T*}" = "2026-01-05" ] && [ "${ended: -6}" = "+07:00" ] || fail "plain: ended $ended"
[ $(($(date -d "$ended" +%s) - $(date -d "$started" +%s))) -eq "$seconds" ] ||
  fail "plain: $started to $ended is not $seconds seconds"
grep -Eq "ใช้เวลา[^	]*[^0-9]${seconds} วินาที$" "$work/trace" || fail "plain: the screen did not show $seconds seconds"
[ "$computer" = "$(hostname)" ] || fail "plain: computer $computer"
[ "$user" = "$(id -un)" ] || fail "plain: user $user"
[ "$test_file" = "MAIN.TST" ] || fail "plain: test_file $test_file"
[ "$sha" = "$(sha256sum "$d/MAIN.TST" | cut -d' ' -f1)" ] || fail "plain: the digest is not of MAIN.TST"
[ "$questions" = 2 ] || fail "plain: questions $questions"
# The keys stay in file order, whatever order the session showed.
[ "$keys" = "21" ] || fail "plain: keys $keys"
[ "$resumed,$lost,$left,${left_seconds%$'\r'}" = "0,0,0,0" ] ||
  fail "plain: a session never cut says $resumed,$lost,$left,$left_seconds"
case ${answers} in 2- | -2) ;; *) fail "plain: answers $answers" ;; esac
grep -q "$notice\|$kept" "$work/trace" && fail "plain: the notice was shown"

# A second session appends; the file is never begun again.
TZ=Asia/Bangkok session "$d" ""
[ "$(wc -l <"$file")" -eq 3 ] || fail "append: $(wc -l <"$file") lines"
[ "$(grep -c "^2," "$file")" -eq 2 ] || fail "append: not two records"
[ "$(grep -c format, "$file")" -eq 1 ] || fail "append: the header came twice"

# Recording changes no screen: the menu and the results screen are the same
# pixels with it and with it switched off.
for mode in on off; do
  d=$work/screen-$mode
  new_folder "$d"
  [ "$mode" = off ] && printf 'results =\n' >"$d/KHOSOB.INI"
  "$runner" --dir "$d" --shots "$work/shots-$mode" \
    --keys "shot:menu Enter Ctrl-C y shot:results Enter Esc Esc" >/dev/null 2>&1 ||
    fail "screens $mode: exit code $?"
done
for shot in menu results; do
  cmp -s "$work/shots-on/$shot.png" "$work/shots-off/$shot.png" ||
    fail "screens: $shot.png differs with recording on"
done
[ -d "$work/screen-on/RESULTS" ] && [ ! -e "$work/screen-off/RESULTS" ] ||
  fail "screens: recording on and off did not write and not write"

# --- KHOSOB.INI: the student number, another folder, recording off -------------
d=$work/settings
new_folder "$d"
printf '\xef\xbb\xbf# ห้องคอมพิวเตอร์ 2\r\nstudent-id = yes\r\nresults = %s\r\n' "$work/share/RESULTS" \
  >"$d/khosob.ini"
mkdir -p "$work/share"
"$runner" --dir "$d" --trace "$work/trace" --keys "Enter type:M3012 Enter Ctrl-C y Enter Esc Esc" \
  >/dev/null 2>"$work/err" || fail "student-id: exit code $? ($(cat "$work/err"))"
[ ! -e "$d/RESULTS" ] || fail "student-id: the records went to the program's folder"
file=$(results_file "$work/share")
[ -n "$file" ] && cut -d, -f6 "$file" | tail -1 | grep -qx M3012 || fail "student-id: no M3012 in the record"
# Esc at the panel: back to the menu, no session, no record.
"$runner" --dir "$d" --trace "$work/trace" --keys "Enter Esc Esc Esc" >/dev/null 2>&1 ||
  fail "student-id Esc: exit code $?"
[ "$(wc -l <"$file")" -eq 2 ] || fail "student-id Esc: a record was written"
grep -q "พร้อมทำข้อสอบแล้ว" "$work/trace" && fail "student-id Esc: the intro was shown"

printf 'results =\n' >"$d/KHOSOB.INI" && rm -f "$d/khosob.ini"
session "$d" ""
[ "$code" -eq 0 ] && [ ! -e "$d/RESULTS" ] || fail "off: exit $code or a RESULTS folder"
grep -q "$notice" "$work/trace" && fail "off: the notice was shown"

# --- A medium that takes no record: the notice, exit 0 ----------------------------
# A folder that takes no new files (a plain user only: root writes anywhere).
if [ "$(id -u)" -ne 0 ]; then
  d=$work/locked
  new_folder "$d"
  chmod a-w "$d"
  session "$d" ""
  [ "$code" -eq 0 ] || fail "locked: exit code $code"
  grep -q "$kept" "$work/trace" || fail "locked: no notice"
  chmod u+w "$d"
fi
# The results folder is a file.
d=$work/isfile
new_folder "$d"
echo x >"$d/RESULTS"
session "$d" ""
[ "$code" -eq 0 ] || fail "file in the way: exit code $code"
grep -q "$kept" "$work/trace" || fail "file in the way: no notice"
pending_file=$(kept_file "$d/pending" RESULTS) && pending_record "$pending_file" ||
  fail "file in the way: the record was not kept in pending/"
# The teacher's check of the settings beside it says what waits.
printf 'results = RESULTS\n' >"$d/KHOSOB.INI"
"$tool" check "$d/KHOSOB.INI" >"$work/out" 2>&1
grep -q "KHOSOB.INI: 1 record is kept on this computer (pending/)" "$work/out" ||
  fail "check: the kept record was not counted: $(cat "$work/out")"
# The report reads the records kept, named by their pending folder.
"$tool" report "$d/pending" >"$work/out" 2>&1 || fail "report of pending/: exit code $? ($(cat "$work/out"))"
grep -q "(n): 1 " "$work/out" || fail "report of pending/: the kept record was not read: $(head -3 "$work/out")"
# The folder is there at the next start: the record goes in, once.
rm "$d/RESULTS"
"$runner" --dir "$d" --keys "Esc Esc" >/dev/null 2>&1 || fail "delivery: exit code $?"
[ "$(grep -Ec "$record_re" "$(results_file "$d")")" -eq 1 ] || fail "delivery: the kept record did not arrive once"
[ -e "$pending_file" ] && fail "delivery: the pending file, its records delivered, is still there"
"$tool" check "$d/KHOSOB.INI" >"$work/out" 2>&1
grep -q "kept on this computer" "$work/out" && fail "check: a record still counted after delivery"
grep -q "พบปัญหาของดิสก์" "$work/trace" && fail "file in the way: a disk dialog"

# A read-only medium and a full disk: small tmpfs mounts, for root only.
if [ "$(id -u)" -eq 0 ] && mkdir -p "$work/ro" "$work/full" &&
  mount -t tmpfs -o size=256k tmpfs "$work/ro" 2>/dev/null; then
  mounts+=("$work/ro")
  new_folder "$work/ro/d"
  mount -o remount,ro "$work/ro"
  session "$work/ro/d" "Right Enter"
  [ "$code" -eq 0 ] || fail "read-only: exit code $code ($(cat "$work/err"))"
  # Neither the folder nor the program's pending/ takes it: the user's data folder.
  grep -q "$kept" "$work/trace" || fail "read-only: no notice"
  pending_record "$(kept_file "$XDG_DATA_HOME/khosob/pending" "$(cd "$work/ro/d" && pwd -P)/RESULTS")" ||
    fail "read-only: the record was not kept in the user's data folder"
  rm -rf "$XDG_DATA_HOME"
  # Nowhere to keep it: the screen says it was not saved.
  XDG_DATA_HOME=$work/ro/data session "$work/ro/d" "Right Enter"
  grep -q "$notice" "$work/trace" || fail "read-only, nowhere to keep: no notice"
  grep -q "พบปัญหาของดิสก์" "$work/trace" && fail "read-only: a disk dialog"
  grep -q "^[0-9]*	exit	0$" "$work/trace" || fail "read-only: no exit 0 in the trace"

  mount -t tmpfs -o size=64k tmpfs "$work/full" && mounts+=("$work/full")
  new_folder "$work/full/d"
  mkdir "$work/full/d/RESULTS"
  # The results file fills all but 96 bytes of its last page: the record
  # begins to fit there, then the disk is full.
  csv="$work/full/d/RESULTS/${host:-computer}.csv"
  { printf '\xef\xbb\xbf%s\r\n' "$header"; head -c $((4000 - 3 - ${#header} - 2 - 2)) /dev/zero | tr '\0' x
    printf '\r\n'; } >"$csv"
  cp "$csv" "$work/before.csv"
  dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null
  session "$work/full/d" "Right Enter"
  [ "$code" -eq 0 ] || fail "full: exit code $code ($(cat "$work/err"))"
  grep -q "$kept" "$work/trace" || fail "full: no notice"
  pending_record "$(kept_file "$XDG_DATA_HOME/khosob/pending" "$(cd "$work/full/d" && pwd -P)/RESULTS")" ||
    fail "full: the record was not kept in the user's data folder"
  rm -rf "$XDG_DATA_HOME"
  cmp -s "$csv" "$work/before.csv" || fail "full: the file changed ($(wc -c <"$csv") bytes): a torn record was left"
else
  echo "read-only and full disk: skipped (needs root and tmpfs mounts)"
fi

# --- Forty computers of the same name write into one folder at once ------------
d=$work/lab
new_folder "$d"
mkdir "$d/RESULTS"
# The records are what this case is about: no attempt's journal of forty
# runs at once (kept in the folder's pending/ when the data folder cannot
# take it) stands in the folder for a copy of it to catch half written.
printf 'resume = no\n' >"$d/KHOSOB.INI"
# A record cut short by a power failure stands at the end already.
printf '\xef\xbb\xbf%s\r\n1,2026-01-05T09:0' "$header" >"$d/RESULTS/${host:-computer}.csv"
pids=()
for i in $(seq 1 40); do
  "$runner" --dir "$d" --keys "Enter Right Enter Right Right Enter Ctrl-C y Enter Esc Esc" \
    >/dev/null 2>&1 &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || fail "lab: a run ended with $?"; done
file="$d/RESULTS/${host:-computer}.csv"
[ "$(grep -c . "$file")" -eq 42 ] || fail "lab: $(grep -c . "$file") lines, not 42"
[ "$(grep -Ec "$record_re" "$file")" -eq 40 ] || fail "lab: $(grep -Ec "$record_re" "$file") whole records, not 40"
[ "$(sed -n 2p "$file")" = $'1,2026-01-05T09:0\r' ] || fail "lab: the cut line did not stay as it was"
[ "$(grep -c $'\xef\xbb\xbf' "$file")" -eq 1 ] || fail "lab: a byte-order mark inside the file"

# --- Killed while it delivers kept records, then started again ----------------
# Every record is in the results file at least once afterwards.
d=$work/kill
new_folder "$d"
mkdir -p "$d/pending"
pending_file="$d/pending/${host:-computer}.csv"
{
  printf '\xef\xbb\xbf%s\r\n' "$header"
  for i in $(seq 1 5000); do
    printf '1,2026-01-05T09:00:00+07:00,2026-01-05T09:10:00+07:00,LAB,u,S%d,MAIN.TST,%s,2,1,50,5,600,1-,21\r\n' \
      "$i" "$(printf '%064d' 0)"
  done
} >"$work/pending.csv"
# Round 0 kills it for certain in the middle of the delivery: another
# computer holds the results file's lock meanwhile, so it waits there; the
# other rounds kill it at a moment left to chance.
for round in 0 1 2 3 4 5; do
  rm -rf "$d/RESULTS"
  mkdir "$d/RESULTS"
  cp "$work/pending.csv" "$pending_file"
  holder=
  if [ "$round" -eq 0 ]; then
    # The holder is the sleep itself, with the lock on its file descriptor:
    # killing it lets go.
    (
      exec 9>>"$d/RESULTS/${host:-computer}.csv"
      flock 9
      exec sleep 5
    ) &
    holder=$!
    sleep 0.2
  fi
  # The run that is killed is the runner itself, never a wrapper around it
  # (the Windows build's tests wrap the runner to repeat each run under
  # wine): a wrapper killed would leave its runner writing on.
  "${KHOSOB_TWIN_LINUX:-$runner}" --dir "$d" --keys "Esc Esc" >/dev/null 2>&1 &
  pid=$!
  if [ "$round" -eq 0 ]; then sleep 0.5; else sleep "0.0$((RANDOM % 10))"; fi
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if [ -n "$holder" ]; then
    [ "$(grep -c '^1,' "$pending_file")" -eq 5000 ] || fail "kill 0: the records left the pending file under a lock"
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
  fi
  "$runner" --dir "$d" --keys "Esc Esc" >/dev/null 2>&1 || fail "kill $round: the next start ended with $?"
  file=$(results_file "$d")
  missing=$(comm -23 <(seq 1 5000 | sed 's/^/S/' | sort) \
    <(cut -d, -f6 "$file" 2>/dev/null | sort -u) | wc -l)
  [ "$missing" -eq 0 ] || fail "kill $round: $missing records missing after the next start"
  # Delivered whole, the pending file is taken away.
  [ "$(cat "$pending_file" 2>/dev/null | grep -c '^1,')" -eq 0 ] || fail "kill $round: records still pending"
done

# --- The teacher's check of KHOSOB.INI ------------------------------------------
printf '\xef\xbb\xbf# ห้อง 2\r\nstudent-id = yes\r\ncolour = blue\r\ntime-limit = 900\r\n' \
  >"$work/KHOSOB.INI"
status=0
"$tool" check "$work/khosob.ini" >"$work/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "check: exit $status"
grep -q "khosob.ini:3: the key \"colour\" is unknown" "$work/out" || fail "check: no unknown key: $(cat "$work/out")"
grep -q "khosob.ini:4: time-limit = \"900\" is left out: write the minutes as a whole number from 1 to 600" \
  "$work/out" || fail "check: no range: $(cat "$work/out")"
tail -1 "$work/out" | grep -q "student-id = yes, results = RESULTS.*; 2 findings" ||
  fail "check: summary $(tail -1 "$work/out")"
printf 'results = R\n' >"$work/KHOSOB.INI"
"$tool" check "$work/KHOSOB.INI" "$source/data/MAIN.TST" >"$work/out" 2>&1 ||
  fail "check: a clean file gave $?: $(cat "$work/out")"
status=0
"$tool" check "$work/none/KHOSOB.INI" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "check: a missing settings file gave $status"

passed
