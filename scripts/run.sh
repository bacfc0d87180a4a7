#!/usr/bin/env bash
# Builds the programs (khosob, khosob-headless, khosob-tst, khosob-vud,
# khosob-glyphsheet, khosob-lab) and the site for the browser that khosob-lab
# serves (build-web/site/index.html, by scripts/web.sh), and starts khosob
# in run/, a folder that holds the shipped files: a window, so a desktop is
# needed.
# Any arguments go to the program (the one optional number: the tune's pace).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target khosob khosob-headless khosob-tst khosob-vud khosob-glyphsheet khosob-lab
# The site: build/khosob-lab finds it in build-web/site.
bash scripts/web.sh --build >/dev/null
mkdir -p run
# The shipped title and help are kept up to date; a sample test is copied
# only when missing, so that a test the teacher changed in run/ stays.
cp data/TITLE.VUD data/HELP.TXT run/
for f in data/*.TST data/*.VUD; do
  [ -e "run/$(basename "$f")" ] || cp "$f" run/
done
cd run
exec ../build/khosob "$@"
