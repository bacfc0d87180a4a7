#!/usr/bin/env bash
# The district's figures for scripts/bench.sh, on a PostgreSQL of the
# bench's own (tests/support/postgres.sh): 1,000,000 records in the results
# files of 500 schools (tests/support/district_records.py, 2,000 each),
#   upload          khosob-tst upload of all of them into an empty database,
#                   beside psql's own \copy of the same rows (their lines and
#                   columns, as a CSV) into a table of the same form
#   report --from   khosob-tst report --from the database on all of them,
#                   beside khosob-tst report on the files
#   memory          the peak resident memory of upload and of report --from
# Prints "UPLOAD COPY FROM FILES UPLOAD_KB FROM_KB": seconds, then KB.
#
#   scripts/bench-district.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
tool=$build/khosob-tst
work=$(mktemp -d)
source tests/support/postgres.sh
trap 'pg_teardown; rm -rf "$work"' EXIT
pg_setup >/dev/null || { echo "bench-district: PostgreSQL did not start" >&2; exit 1; }

python3 - >"$work/bank.txt" <<'PY'
keys = "24133241142413324114241332411424133241142413324114"
for i, k in enumerate(keys):
    print("Question %d?\nA. a\nB. b\nC. c\nD. d\nANSWER: %s\n" % (i + 1, "ABCD"[int(k) - 1]))
PY
"$tool" from-aiken "$work/bank.txt" "$work/DAY.TST" 2>/dev/null
python3 tests/support/district_records.py "$work/d" "$work/DAY.TST" \
  24133241142413324114241332411424133241142413324114 500 1 2000 11

# seconds and peak KB of a command: "SECONDS KB"
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" ||
    { echo "bench-district: $* failed: $(tail -3 "$work/err")" >&2; exit 1; }
  cat "$work/time"
}
read -r upload upload_kb < <(measure "$tool" upload --to "$pg_url" "$work"/d/*/RESULTS)
# The yardstick: the same rows as psql's \copy takes them from a CSV, into
# a table of the records' own form with its key.
pg_sql "CREATE TABLE copied (LIKE khosob.records INCLUDING ALL)" >/dev/null
pg_sql "COPY (SELECT * FROM khosob.records) TO STDOUT WITH CSV" >"$work/rows.csv"
read -r copy _ < <(measure psql "$pg_url" -qAt -c "\\copy copied FROM '$work/rows.csv' WITH CSV")
read -r from from_kb < <(cd "$work/d" && measure "$tool" report --from "$pg_url" --test school-001/DAY.TST)
read -r files _ < <(cd "$work/d" && measure "$tool" report --test school-001/DAY.TST ./*/RESULTS)
echo "$upload $copy $from $files $upload_kb $from_kb"
