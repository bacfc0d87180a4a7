#!/usr/bin/env bash
# khosob-lab's refusals, its records written once across a restart, the
# board's reports, and two servers on one shared folder (lab_server.py).
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
for program in khosob-lab khosob-tst; do
  [ -x "$build/$program" ] || fail "no $program in $build"
done
python3 "$source/tests/e2e/lab_server.py" "$build" "$source" || fail "lab_server.py failed (its cases above)"
passed
