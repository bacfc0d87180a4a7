#!/usr/bin/env bash
# khosob-tst upload and report --from on a PostgreSQL of the test's own:
# each record once after uploading twice and after a kill half-way, the
# report from the database the report from the files, the table of schools
# worked by hand, and no password on the command line.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
source "$source/tests/support/postgres.sh"
pg_available || { echo "tst district: no PostgreSQL 15 server (postgresql-15): skipped"; exit 0; }
e2e_cleanup() { pg_teardown; }
pg_setup || fail "PostgreSQL did not start"
records() { pg_sql "SELECT count(*) FROM khosob.records"; }

python3 - >"$work/bank.txt" <<'PY'
for i, k in enumerate("2413324114"):
    print("Question %d?\nA. a\nB. b\nC. c\nD. d\nANSWER: %s\n" % (i + 1, "ABCD"[int(k) - 1]))
PY
"$tool" from-aiken "$work/bank.txt" "$work/DAY.TST" 2>/dev/null
python3 "$source/tests/support/district_records.py" "$work/d" "$work/DAY.TST" 2413324114 3 2 25 3

# No password on the command line, in either place a URL can hold one.
for url in "postgresql://district:district-secret@/district?host=$pg_dir" \
  "postgresql://district@/district?host=$pg_dir&password=district-secret"; do
  status=0
  "$tool" upload --to "$url" "$work"/d/*/RESULTS >/dev/null 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] && grep -q "pgpass" "$work/err" || fail "a password was taken: $status $(cat "$work/err")"
done
# Without a school the upload refuses before sending anything.
mkdir -p "$work/noschool/RESULTS" && cp "$work/d/school-001/RESULTS/LAB-01.csv" "$work/noschool/RESULTS/"
"$tool" upload --to "$pg_url" "$work/noschool/RESULTS" >/dev/null 2>"$work/err" && fail "uploaded without a school"
grep -q "no school" "$work/err" || fail "$(cat "$work/err")"

# Twice: each record once, the test once.
"$tool" upload --to "$pg_url" "$work"/d/*/RESULTS >"$work/out" 2>"$work/err" || fail "upload: $(cat "$work/err")"
grep -q "150 records read, 150 added" "$work/out" || fail "$(cat "$work/out")"
"$tool" upload --to "$pg_url" "$work"/d/*/RESULTS >"$work/out" 2>"$work/err" || fail "upload again: $(cat "$work/err")"
grep -q "150 records read, 0 added, 150 there already" "$work/out" || fail "$(cat "$work/out")"
[ "$(records)" -eq 150 ] || fail "records: $(records)"
[ "$(pg_sql "SELECT count(*), name FROM khosob.tests GROUP BY name")" = "1|DAY.TST" ] || fail "tests"
[ "$(pg_sql "SELECT count(DISTINCT school) FROM khosob.records")" -eq 3 ] || fail "schools"
# The same record quoted otherwise in another file is the same record.
sed 's/,student,/,"student",/' "$work/d/school-001/RESULTS/LAB-01.csv" >"$work/d/school-001/RESULTS/LAB-09.csv"
"$tool" upload --to "$pg_url" "$work/d/school-001/RESULTS" >"$work/out" 2>&1 || fail "$(cat "$work/out")"
grep -q "added 0\|, 0 added" "$work/out" || fail "requoted records added: $(cat "$work/out")"
rm "$work/d/school-001/RESULTS/LAB-09.csv"

# The report from the database is the report from the files, text and CSV.
(cd "$work/d/school-002" && "$tool" report --test DAY.TST --csv "$work/files.csv" RESULTS) \
  >"$work/files.txt" 2>"$work/err" || fail "report: $(cat "$work/err")"
(cd "$work/d/school-002" && "$tool" report --from "$pg_url" --school "โรงเรียนที่ 2" --test DAY.TST \
  --csv "$work/db.csv") >"$work/db.txt" 2>"$work/err" || fail "report --from: $(cat "$work/err")"
cmp "$work/files.txt" "$work/db.txt" || fail "the reports differ: $(diff "$work/files.txt" "$work/db.txt")"
cmp "$work/files.csv" "$work/db.csv" || fail "the CSVs differ"
# The whole district likewise, from a folder with no KHOSOB.INI (the
# report on the files names the school of the first folder's).
(cd "$work/d" && "$tool" report --test school-001/DAY.TST school-00{1,2,3}/RESULTS) 2>/dev/null |
  grep -v "^โรงเรียน โรงเรียนที่ 1$" >"$work/files.txt"
(cd "$work/d" && "$tool" report --from "$pg_url" --test school-001/DAY.TST) >"$work/db.txt" 2>/dev/null
cmp "$work/files.txt" "$work/db.txt" || fail "the district's reports differ: $(diff "$work/files.txt" "$work/db.txt")"
# A reader who may only read makes the same report.
pg_sql "CREATE ROLE reader LOGIN PASSWORD 'reader-secret'; GRANT USAGE ON SCHEMA khosob TO reader;
  GRANT SELECT ON ALL TABLES IN SCHEMA khosob TO reader" >/dev/null
printf '%s:5432:*:reader:reader-secret\n' "$pg_dir" >>"$PGPASSFILE"
(cd "$work/d" && "$tool" report --from "postgresql://reader@/district?host=$pg_dir" --test school-001/DAY.TST) \
  >"$work/reader.txt" 2>"$work/err" || fail "a reader's report: $(cat "$work/err")"
cmp "$work/db.txt" "$work/reader.txt" || fail "the reader's report differs"

# School 3's roster: its candidates and two who did not come.
{
  echo "student_id,name,class"
  cat "$work/d/school-003"/RESULTS/*.csv | tr -d '\r' | grep '^1,' | cut -d, -f6 | sed 's/$/,name,m.3/'
  echo "999001,absent one,m.3"
  echo "999002,absent two,m.3"
} >"$work/roster3.csv"
"$tool" upload --to "$pg_url" --roster "$work/roster3.csv" "$work/d/school-003/RESULTS" >/dev/null 2>&1 ||
  fail "the roster was not uploaded"
"$tool" upload --to "$pg_url" --roster "$work/roster3.csv" "$work"/d/*/RESULTS >/dev/null 2>"$work/err" &&
  fail "a roster taken for three schools"
# The table of schools, worked out by hand from the records.
(cd "$work/d" && "$tool" report --from "$pg_url" --test school-001/DAY.TST --by-school) \
  >"$work/by.txt" 2>"$work/err" || fail "--by-school: $(cat "$work/err")"
for s in 1 2 3; do
  want=$(cat "$work/d/school-00$s"/RESULTS/*.csv | tr -d '\r' | grep '^1,' | awk -F, '
    { n++; x = $10; sum += x; sq += x * x; if (substr($14, 1, 1) == "2") p1++ }
    END { m = sum / n; printf "%d %.2f %.2f %.2f", n, m, sqrt(sq / n - m * m), p1 / n }')
  read -r n mean sd p1 <<<"$want"
  absent=-
  [ "$s" = 3 ] && absent=2
  grep -E "^ +$n +$absent +$mean +$sd .* โรงเรียนที่ $s\$" "$work/by.txt" >/dev/null ||
    fail "school $s: want n $n mean $mean sd $sd: $(cat "$work/by.txt" | tail -12)"
  grep -E "^ +$p1 .* โรงเรียนที่ $s\$" "$work/by.txt" >/dev/null || fail "school $s item 1 p $p1"
done

# Killed half-way: what was sent is whole transactions, and the upload
# again leaves each record once.
pg_sql "TRUNCATE khosob.records" >/dev/null
python3 "$source/tests/support/district_records.py" "$work/big" "$work/DAY.TST" 2413324114 2 30 1000 5
"$tool" upload --to "$pg_url" "$work"/big/*/RESULTS >/dev/null 2>&1 &
uploader=$!
for _ in $(seq 1 400); do
  [ "$(records)" -gt 0 ] && break
  sleep 0.02
done
kill -9 "$uploader" 2>/dev/null || true
wait "$uploader" 2>/dev/null || true
half=$(records)
[ $((half % 20000)) -eq 0 ] || fail "a transaction was cut: $half records"
[ "$half" -lt 60000 ] || echo "tst district: the upload ended before the kill ($half records)"
"$tool" upload --to "$pg_url" "$work"/big/*/RESULTS >"$work/out" 2>&1 || fail "$(cat "$work/out")"
[ "$(records)" -eq 60000 ] || fail "after the kill and again: $(records)"
passed
