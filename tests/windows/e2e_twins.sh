#!/usr/bin/env bash
# Every end-to-end run of khosob-headless, repeated by khosob-headless.exe
# under wine: each script runs as usual, with a stand-in runner
# (twin_headless.sh) that compares the two runs' exit codes, output, trace,
# shots and records. Passes when every script passes and no run differs.
#   bash e2e_twins.sh BUILD_DIR BUILD_WIN_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
win=$(cd "$2" && pwd)
source_dir=$(cd "$3" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh" "$win"
wine_prefix || { echo "FAIL: the wine prefix cannot be made"; exit 1; }

shim=$(mktemp -d)
trap 'rm -rf "$shim"' EXIT
# The build folder as the scripts know it, with the runner stood in for.
for f in "$build"/*; do
  [ "$(basename "$f")" = khosob-headless ] || ln -s "$f" "$shim/"
done
ln -s "$here/twin_headless.sh" "$shim/khosob-headless"
export KHOSOB_TWIN_LINUX="$build/khosob-headless"
export KHOSOB_TWIN_EXE="$win/khosob-headless.exe"
export KHOSOB_TWIN_LOG="$shim/twins.log"
: >"$KHOSOB_TWIN_LOG"

failures=0
for script in "$source_dir"/tests/e2e/*.sh; do
  grep -qE 'khosob-headless|\$runner|\$\{runner' "$script" || continue
  name=$(basename "$script" .sh)
  export KHOSOB_TWIN_NAME=$name
  if ! bash "$script" "$shim" "$source_dir" >"$shim/$name.out" 2>&1; then
    echo "FAIL: $name, with the twin runner:"
    tail -20 "$shim/$name.out"
    failures=$((failures + 1))
  fi
done
same=$(grep -c '^SAME' "$KHOSOB_TWIN_LOG")
skipped=$(grep -c '^SKIP' "$KHOSOB_TWIN_LOG")
differ=$(grep -c '^DIFF' "$KHOSOB_TWIN_LOG")
grep '^DIFF' "$KHOSOB_TWIN_LOG" | sed 's/^/FAIL: /'
[ -n "${KHOSOB_TWIN_VERBOSE:-}" ] && grep '^SKIP' "$KHOSOB_TWIN_LOG"
echo "runs of khosob-headless.exe under wine: $same equal to Linux's, $differ different, $skipped that only Linux can repeat"
[ "$same" -gt 0 ] || { echo "FAIL: no run was compared"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && [ "$differ" -eq 0 ]
