#!/usr/bin/env bash
# Builds the Debian package build-deb/khosob_<version>_<arch>.deb: the
# programs in Release with Debian's hardening flags, stripped, with the
# dependencies that dpkg-shlibdeps finds for them, and the site for the
# browser (built by scripts/web.sh). Prints the package's path.
#
#   scripts/package.sh [BUILD_DIR]      (default: build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}
bash scripts/deps.sh >&2
# The browser's site, one file: the package carries it for a technician to
# copy to a web space or a USB stick.
bash scripts/web.sh --build >&2
# The flags Debian builds its own packages with (hardening included).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DKHOSOB_BUILD_TESTS=OFF \
  -DKHOSOB_WEB_SITE="$PWD/build-web/site/index.html" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >&2
cmake --build "$build" -j"${KHOSOB_JOBS:-6}" --target khosob khosob-headless khosob-tst khosob-vud \
  packaging-files >&2
rm -f "$build"/khosob_*.deb
(cd "$build" && cpack -G DEB >&2)
deb=$(ls "$build"/khosob_*.deb)
echo "$deb"
