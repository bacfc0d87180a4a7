#!/usr/bin/env bash
# khosob in the browser.
#
#   scripts/web.sh --build   builds build-web/site/index.html: the whole site
#                            in one file, for any web space or a USB stick
#   scripts/web.sh           builds it and serves it on http://127.0.0.1:8080/
#
# Emscripten is Debian's (emcc); nothing is fetched while building.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
case "${1:-}" in
  --build) build_only=1 ;;
  "") ;;
  *) echo "usage: scripts/web.sh [--build]" >&2; exit 2 ;;
esac
bash scripts/deps.sh
# Debian's emcc runs its JavaScript tools with node, which must find Debian's
# own modules (acorn).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [ ! -f build-web/CMakeCache.txt ]; then
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build-web -j"$(nproc)" --target site
echo "site: $PWD/build-web/site/index.html ($(du -k build-web/site/index.html | cut -f1) KB)"
((build_only)) && exit 0
echo "serving on http://127.0.0.1:8080/ (Ctrl-C ends)"
exec python3 -m http.server --bind 127.0.0.1 --directory build-web/site 8080
