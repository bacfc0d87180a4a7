#!/usr/bin/env bash
# Builds everything and runs every test twice: as built, and under
# AddressSanitizer with UndefinedBehaviorSanitizer; builds the Debian package
# and checks it; then builds the site for the browser once and runs its tests
# in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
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
echo "== the browser: the site and its tests in headless Chromium"
bash scripts/web.sh --build
bash tests/web/run.sh build-web/site
echo "== fuzz targets, a short run of each"
bash scripts/fuzz-smoke.sh build-fuzz 20
