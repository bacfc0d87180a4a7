#!/usr/bin/env bash
# The unit tests built for Windows (cmake/windows.cmake), each .exe run under
# wine. Passes when every one passes.
#   bash unit.sh BUILD_WIN_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "$1"
wine_prefix || { echo "FAIL: the wine prefix cannot be made"; exit 1; }
failures=0 passed=0
for test in "$win_build"/*_tests.exe; do
  name=$(basename "$test" .exe)
  if wine "$test" --gtest_brief=1 >"$win_build/$name.log" 2>&1; then
    passed=$((passed + 1))
  else
    echo "FAIL: $name under wine:"
    grep -E "Failure|FAILED|error" "$win_build/$name.log" | head -20
    failures=$((failures + 1))
  fi
done
echo "unit tests under wine: $passed programs passed, $failures failed"
[ "$passed" -gt 0 ] && [ "$failures" -eq 0 ]
