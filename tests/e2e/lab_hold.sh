#!/usr/bin/env bash
# khosob-lab --hold with forty simulated pages, the board's start, and the
# board's marks of leaving the test (lab_hold.py).
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
[ -x "$build/khosob-lab" ] || fail "no khosob-lab in $build"
python3 "$source/tests/e2e/lab_hold.py" "$build" "$source" || fail "lab_hold.py failed (its cases above)"
passed
