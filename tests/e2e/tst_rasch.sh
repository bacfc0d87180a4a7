#!/usr/bin/env bash
# The Rasch difficulties of the items CSV against R's eRm on the same
# responses: LSAT-7 and a simulated data set of three schools.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
support=$source/tests/support

# bank KEYS: a test of one question per key, as DAY.TST
bank() {
  python3 - "$1" >"$work/bank.txt" <<'PY'
import sys
for i, k in enumerate(sys.argv[1]):
    print("Question %d?" % (i + 1))
    for c in "ABCD":
        print("%s. answer %s of %d" % (c, c, i + 1))
    print("ANSWER: " + "ABCD"[int(k) - 1])
    print()
PY
  "$tool" from-aiken "$work/bank.txt" "$work/DAY.TST" 2>/dev/null
}

# compare CSV RESPONSES: the report's columns against eRm's on the 0/1 matrix
compare() {
  if ! Rscript -e 'library(eRm)' >/dev/null 2>&1; then
    echo "tst rasch: R's eRm is not installed (r-cran-erm): the comparison is skipped"
    return 0
  fi
  # eRm gives easiness (betapar, summing to zero): a difficulty is its negative.
  Rscript -e 'suppressMessages(library(eRm)); x <- as.matrix(read.table(commandArgs(TRUE)[1]));
    m <- RM(x); cat(sprintf("%.3f %.3f\n", -m$betapar, m$se.beta), sep="")' \
    "$2" >"$work/erm.txt" 2>"$work/erm.err" || fail "eRm: $(cat "$work/erm.err")"
  tr -d '\r' <"$1" | tail -n +2 | awk -F, '{print $(NF-1), $NF}' >"$work/ours.txt"
  paste -d' ' "$work/ours.txt" "$work/erm.txt" | awk '
    { if (($1 - $3) ^ 2 > 0.0011 ^ 2 || ($2 - $4) ^ 2 > 0.0011 ^ 2) bad = bad "\n" $0; n++ }
    END { if (bad != "" || n == 0) { print "ours and eRm differ:" bad; exit 1 } }' ||
    fail "$(cat "$work/ours.txt") / $(cat "$work/erm.txt")"
}

# LSAT-7 as records of a test keyed 12341: a 1 is the key, a 0 the next answer.
bank 12341
sha=$(sha256sum "$work/DAY.TST" | cut -c1-64)
python3 - "$support/lsat7.txt" "$sha" "$work" <<'PY'
import sys
lines = ["format,started,ended,computer,user,student_id,test_file,test_sha256,questions,right,"
         "percent,band,seconds,answers,keys"]
keys, matrix, n = "12341", [], 0
for row in open(sys.argv[1]):
    if row.startswith("#") or not row.strip():
        continue
    pattern, count = row.split()
    for _ in range(int(count)):
        n += 1
        answers = "".join(k if p == "1" else str(int(k) % 4 + 1) for p, k in zip(pattern, keys))
        right = pattern.count("1")
        percent = (200 * right + 5) // 10
        band = 1 if percent >= 90 else 2 if percent >= 80 else 3 if percent >= 70 else 4 if percent >= 60 else 5
        lines.append("1,2026-01-05T09:00:00+07:00,2026-01-05T09:10:00+07:00,LAB-01,s,%d,DAY.TST,%s,5,%d,%d,%d,600,%s,%s"
                     % (n, sys.argv[2], right, percent, band, answers, keys))
        matrix.append(" ".join(pattern))
open(sys.argv[3] + "/LSAT7.csv", "w").write("\r\n".join(lines) + "\r\n")
open(sys.argv[3] + "/lsat7.matrix", "w").write("\n".join(matrix) + "\n")
PY
"$tool" report --test "$work/DAY.TST" --csv "$work/lsat7-items.csv" "$work/LSAT7.csv" >/dev/null 2>"$work/err" ||
  fail "report: $(cat "$work/err")"
# LSAT-7's difficulties as the literature gives them, whatever R says:
# item 4 the hardest (0.805), item 5 the easiest (-0.667).
tr -d '\r' <"$work/lsat7-items.csv" | grep -q '^4,.*,0\.805,0\.067$' || fail "item 4: $(cat "$work/lsat7-items.csv")"
tr -d '\r' <"$work/lsat7-items.csv" | grep -q '^5,.*,-0\.667,0\.082$' || fail "item 5: $(cat "$work/lsat7-items.csv")"
compare "$work/lsat7-items.csv" "$work/lsat7.matrix"

# Scored again after the test: question 5 left out, question 1 with its
# wrong answer as a second key (so everyone got it right). Neither has a
# difficulty; the other three are those of their own responses.
"$tool" report --test "$work/DAY.TST" --drop 5 --key 1=1,2 --csv "$work/rescored-items.csv" \
  "$work/LSAT7.csv" >/dev/null 2>"$work/err" || fail "report, scored again: $(cat "$work/err")"
tr -d '\r' <"$work/rescored-items.csv" | grep -q '^1,"1,2",.*,,$' || fail "item 1: $(cat "$work/rescored-items.csv")"
tr -d '\r' <"$work/rescored-items.csv" | grep -q '^5,.*,,$' || fail "item 5: $(cat "$work/rescored-items.csv")"
grep -v '^1,\|^5,' "$work/rescored-items.csv" >"$work/rescored-kept.csv"
cut -d' ' -f2-4 "$work/lsat7.matrix" >"$work/rescored.matrix"
compare "$work/rescored-kept.csv" "$work/rescored.matrix"

# A simulated district of three schools, ten items, pooled.
rm -f "$work/DAY.TST"
bank 2413324114
python3 "$support/district_records.py" "$work/sim" "$work/DAY.TST" 2413324114 3 2 150 7
"$tool" report --test "$work/DAY.TST" --csv "$work/sim-items.csv" "$work"/sim/*/RESULTS >/dev/null 2>"$work/err" ||
  fail "report: $(cat "$work/err")"
# The 0/1 matrix of the same records, by the keys.
for f in "$work"/sim/*/RESULTS/*.csv; do tail -n +2 "$f"; done | tr -d '\r' |
  awk -F, -v keys=2413324114 '{ s = ""; for (i = 1; i <= 10; i++) s = s (i > 1 ? " " : "") (substr($14, i, 1) == substr(keys, i, 1)); print s }' \
    >"$work/sim.matrix"
compare "$work/sim-items.csv" "$work/sim.matrix"
passed
