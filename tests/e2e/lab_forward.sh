#!/usr/bin/env bash
# khosob-lab --forward on a PostgreSQL of the test's own: 200 hand-ins with
# the database stopped and started again among them all arrive, each once;
# the board counts those that wait; what waits when the lab stops goes at
# its next start.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
source "$source/tests/support/postgres.sh"
pg_available || { echo "lab forward: no PostgreSQL 15 server (postgresql-15): skipped"; exit 0; }
[ -x "$build/khosob-lab" ] || fail "no khosob-lab in $build"
e2e_cleanup() { pg_teardown; }
pg_setup || fail "PostgreSQL did not start"

mkdir -p "$work/lab/RESULTS"
printf 'school = โรงเรียนบ้านทดลอง\n' >"$work/lab/KHOSOB.INI"
python3 - >"$work/bank.txt" <<'PY'
for i, k in enumerate("2413324114"):
    print("Question %d?\nA. a\nB. b\nC. c\nD. d\nANSWER: %s\n" % (i + 1, "ABCD"[int(k) - 1]))
PY
"$tool" from-aiken "$work/bank.txt" "$work/lab/DAY.TST" 2>/dev/null
# A password on the command line is refused before the lab serves.
status=0
"$build/khosob-lab" --listen 127.0.0.1:0 --forward "postgresql://district:x@/district" "$work/lab" \
  >"$work/out" 2>&1 || status=$?
[ "$status" -eq 2 ] && grep -q pgpass "$work/out" || fail "a password was taken: $status $(cat "$work/out")"
export pg_dir pg_url
python3 "$source/tests/e2e/lab_forward.py" "$build" "$work" || fail "lab_forward.py failed (its cases above)"
passed
