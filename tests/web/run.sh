#!/usr/bin/env bash
# Runs every browser test (each shell script here but this one and lib.sh,
# and each *_test.py) on a built site and prints the tally.
#
#   tests/web/run.sh SITE_DIR     (build-web/site)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=$(cd "${1:?usage: tests/web/run.sh SITE_DIR}" && pwd)
[ -f "$site/index.html" ] || { echo "no site in $site: scripts/web.sh --build first"; exit 1; }
passed=0 failed=0
for test in "$here"/*.sh "$here"/*_test.py; do
  case $(basename "$test") in run.sh | lib.sh) continue ;; esac
  name=$(basename "$test")
  name=${name%.*}
  case $test in *.py) runner=python3 ;; *) runner=bash ;; esac
  if out=$($runner "$test" "$site" 2>&1); then
    passed=$((passed + 1))
    echo "web $name: passed"
  else
    failed=$((failed + 1))
    echo "web $name: FAILED"
    echo "$out" | sed 's/^/    /'
  fi
done
echo "web: $passed passed, $failed failed"
((failed == 0))
