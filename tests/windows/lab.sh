#!/usr/bin/env bash
# khosob-lab.exe under wine through the lab server's own end-to-end cases
# (tests/e2e/lab_server.py), the same as Linux's khosob-lab passes: the PIN,
# records written once, the reports, slow connections, a held log, a second
# server on the port, other sites' names. Reports are compared with the
# Linux khosob-tst of BUILD_DIR.
#   bash lab.sh BUILD_DIR BUILD_WIN_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "$2"
source_dir=$(cd "$3" && pwd)
wine_prefix || { echo "FAIL: the wine prefix cannot be made"; exit 1; }
if [ ! -f "$win_build/khosob-lab.exe" ] || [ ! -x "$build/khosob-tst" ]; then
  echo "FAIL: no khosob-lab.exe in $win_build or no khosob-tst in $build"
  exit 1
fi
# The output goes through a file: wine's own services, started by the
# first program, outlive the run and would hold a pipe open.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
KHOSOB_LAB_EXE="$win_build/khosob-lab.exe" timeout 300 \
  python3 "$source_dir/tests/e2e/lab_server.py" "$build" "$source_dir" </dev/null >"$out" 2>&1
status=$?
cat "$out"
[ "$status" -eq 0 ] || { echo "FAIL: khosob-lab.exe under wine (exit $status)"; exit 1; }
echo "khosob-lab.exe: ok"
