#!/usr/bin/env bash
# Runs every browser test (each shell script here but this one and lib.sh,
# and each *_test.py) on a built site and prints the tally. Each test starts
# a browser of its own, so they run side by side: one for every two cores
# (each browser keeps two busy), six at most.
#
#   tests/web/run.sh SITE_DIR     (build-web/site)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=$(cd "${1:?usage: tests/web/run.sh SITE_DIR}" && pwd)
[ -f "$site/index.html" ] || { echo "no site in $site: scripts/web.sh --build first"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
slots=$(($(nproc) / 2))
((slots >= 1)) || slots=1
((slots <= 6)) || slots=6

tests=()
for test in "$here"/*.sh "$here"/*_test.py; do
  case $(basename "$test") in run.sh | lib.sh) continue ;; esac
  tests+=("$test")
done

one() {
  local test=$1 name runner
  name=$(basename "$test")
  name=${name%.*}
  case $test in *.py) runner=python3 ;; *) runner=bash ;; esac
  if $runner "$test" "$site" >"$out/$name.log" 2>&1; then
    echo 0 >"$out/$name.status"
  else
    echo 1 >"$out/$name.status"
  fi
}

running=0
for test in "${tests[@]}"; do
  if ((running >= slots)); then
    wait -n
    running=$((running - 1))
  fi
  one "$test" &
  running=$((running + 1))
done
wait

passed=0 failed=0
for test in "${tests[@]}"; do
  name=$(basename "$test")
  name=${name%.*}
  if [ "$(cat "$out/$name.status" 2>/dev/null)" = 0 ]; then
    passed=$((passed + 1))
    echo "web $name: passed"
  else
    failed=$((failed + 1))
    echo "web $name: FAILED"
    sed 's/^/    /' "$out/$name.log"
  fi
done
echo "web: $passed passed, $failed failed"
((failed == 0))
