#!/usr/bin/env bash
# Builds everything and runs every test twice: as built, and under
# AddressSanitizer with UndefinedBehaviorSanitizer; builds the Debian package
# and checks it; builds the Windows programs with mingw-w64 and tests them
# under wine; then builds the site for the browser once and runs its tests in
# headless Chromium.
#
#   scripts/test.sh --e2e BUILD NAME...   runs only the named end-to-end tests
#                                         (tests/e2e/NAME.sh) of a built folder
set -euo pipefail
cd "$(dirname "$0")/.."
# The same locale on every machine, whatever the caller's (none at all on a
# fresh one): UTF-8 for the text tools, the teacher's tool in English.
export LC_ALL=C.UTF-8
unset LANGUAGE
# A record the programs cannot write goes to the user's data folder: the
# tests keep theirs apart from the real one.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
if [ "${1:-}" = --e2e ]; then
  build=$2
  shift 2
  for name in "$@"; do bash "tests/e2e/$name.sh" "$build" .; done
  exit 0
fi
bash scripts/deps.sh
jobs=$(nproc)
run() {
  local dir=$1; shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 300)
}
echo "== tests"
run build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== the Debian package"
deb=$(KHOSOB_JOBS=$jobs bash scripts/package.sh)
bash tests/package/check_deb.sh "$deb" .
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run build-asan -DCMAKE_BUILD_TYPE=Debug -DKHOSOB_SANITIZE=ON
echo "== Windows: the programs built with mingw-w64, tested under wine"
cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-win -j"$jobs"
bash tests/windows/run.sh build build-win .
echo "== the browser: the site and its tests in headless Chromium"
bash scripts/web.sh --build
bash tests/web/run.sh build-web/site
echo "== fuzz targets, a short run of each"
bash scripts/fuzz-smoke.sh build-fuzz 20
