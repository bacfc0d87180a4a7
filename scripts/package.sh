#!/usr/bin/env bash
# Builds the Debian package build-deb/khosob_<version>_<arch>.deb: the
# programs in Release with Debian's hardening flags, stripped, with the
# dependencies that dpkg-shlibdeps finds for them, and the site for the
# browser (built by scripts/web.sh). Prints the package's path. Then makes
# build-win/khosob-<version>-windows.zip: the Windows programs (mingw-w64,
# build-win), the shipped files (the help in its Windows wording), the site,
# and อ่านก่อน.txt, the README for
# Windows in Thai; says its path on standard error.
#
#   scripts/package.sh [BUILD_DIR]      (default: build-deb)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}
bash scripts/deps.sh >&2
# The browser's site, one file: the package carries it for a technician to
# copy to a web space or a USB stick, and khosob-lab serves it.
bash scripts/web.sh --build >&2
# The flags Debian builds its own packages with (hardening included).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DKHOSOB_BUILD_TESTS=OFF \
  -DKHOSOB_WEB_SITE="$PWD/build-web/site/index.html" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >&2
cmake --build "$build" -j"${KHOSOB_JOBS:-6}" --target khosob khosob-headless khosob-tst khosob-vud \
  khosob-lab packaging-files >&2
rm -f "$build"/khosob_*.deb
(cd "$build" && cpack -G DEB >&2)
deb=$(ls "$build"/khosob_*.deb)

# --- The zip for Windows -------------------------------------------------------
win=build-win
cmake -S . -B "$win" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >&2
cmake --build "$win" -j"${KHOSOB_JOBS:-6}" --target khosob khosob-headless khosob-tst khosob-vud >&2
version=$(sed -n 's/^project(khosob VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=khosob-$version-windows
stage=$win/zip/$name
rm -rf "$win/zip"
mkdir -p "$stage/web"
for program in khosob khosob-headless khosob-tst khosob-vud; do
  x86_64-w64-mingw32-strip -o "$stage/$program.exe" "$win/$program.exe"
done
# The pictures (the title, the sample science test's circuit) and the tests.
cp data/*.VUD data/*.TST "$stage/"
# The help in Windows' own words where Windows differs (where the files are,
# drive letters, Notepad).
python3 scripts/windows-help.py data/src/HELP.TXT.txt data/src/HELP.TXT.windows.txt \
  >"$win/HELP-windows.txt"
"$build/khosob-tst" encode "$win/HELP-windows.txt" "$stage/HELP.TXT" >&2
cp build-web/site/index.html "$stage/web/index.html"
# --- The lab server in the zip ---------------------------------------------
# khosob-lab.exe, and the start file that runs it on this folder and opens
# its board (CR LF, as cmd.exe wants). อ่านก่อน.txt has its own part on it.
cmake --build "$win" -j"${KHOSOB_JOBS:-6}" --target khosob-lab >&2
x86_64-w64-mingw32-strip -o "$stage/khosob-lab.exe" "$win/khosob-lab.exe"
sed 's/$/\r/' packaging/windows/khosob-lab-start.cmd >"$stage/khosob-lab-start.cmd"
# ---------------------------------------------------------------------------
# The README as Notepad reads it best: UTF-8 with its mark, CR LF.
printf '\xef\xbb\xbf' >"$stage/อ่านก่อน.txt"
sed -e "s/@VERSION@/$version/" -e 's/$/\r/' packaging/windows/readme-th.txt >>"$stage/อ่านก่อน.txt"
# Python's zip marks names as UTF-8, which Windows' Explorer reads: the Thai
# name stays Thai.
python3 - "$win/zip" "$name" "$win/$name.zip" <<'PY'
import os, sys, zipfile
root, name, out = sys.argv[1:4]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for base, dirs, files in os.walk(os.path.join(root, name)):
        dirs.sort()
        for f in sorted(files):
            path = os.path.join(base, f)
            z.write(path, os.path.relpath(path, root))
PY
echo "the zip for Windows: $win/$name.zip ($(du -k "$win/$name.zip" | cut -f1) KiB)" >&2
echo "$deb"
