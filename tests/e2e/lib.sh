# What every end-to-end script shares; not a test of its own. A script
# begins with
#
#   set -euo pipefail             (set -uo pipefail to go on after a failed case)
#   source "$(dirname "$0")/lib.sh" "$@"
#
# and is its cases only. It is run with the build folder and the source
# folder (ctest, scripts/test.sh --e2e) and then has:
#
#   $build, $source   the two folders, as absolute paths
#   $runner, $tool    khosob-headless and khosob-tst of the build
#   $work             a temporary folder of its own, removed when the script
#                     ends (after e2e_cleanup, when the script defines one)
#   fail MESSAGE      a case failed: the script stops with exit code 1, or,
#                     with e2e_go_on=1 set before, goes on to its other cases
#   passed [MESSAGE]  the last line: exit code 1 when a case failed, else
#                     "NAME: ok" (or MESSAGE)
#
# NAME is the script's name with blanks for underscores, or e2e_name when
# the script sets it before.

build=$(cd "${1:?the build folder}" && pwd)
source=$(cd "${2:-$(dirname "${BASH_SOURCE[0]}")/../..}" && pwd)
runner=$build/khosob-headless
tool=$build/khosob-tst
e2e_name=${e2e_name:-$(basename "$0" .sh | tr _ ' ')}
e2e_go_on=${e2e_go_on:-0}
e2e_failures=0

work=$(mktemp -d)
# The programs keep a record they cannot write in the user's data folder:
# each script has its own, never the real one of whoever runs the tests.
export XDG_DATA_HOME="$work/.data-home"
e2e_exit() {
  local status=$?
  if declare -F e2e_cleanup >/dev/null; then e2e_cleanup; fi
  # Cases take rights away from files in it (a read-only folder, say).
  chmod -R u+rwx "$work" 2>/dev/null
  rm -rf "$work"
  exit "$status"
}
trap e2e_exit EXIT

fail() {
  if [ "$e2e_go_on" = 1 ]; then
    echo "FAIL: $*"
    e2e_failures=$((e2e_failures + 1))
    return 0
  fi
  echo "$e2e_name: $*"
  exit 1
}

passed() {
  if [ "$e2e_failures" -gt 0 ]; then
    echo "$e2e_name: $e2e_failures failed"
    exit 1
  fi
  echo "${1:-$e2e_name: ok}"
}
