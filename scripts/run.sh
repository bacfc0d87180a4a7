#!/usr/bin/env bash
# Builds khosob and starts it in run/, a folder that holds the shipped files.
# Any arguments go to the program (the one optional number: the tune's pace).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target khosob
mkdir -p run
# The shipped files; a test the teacher wrote in run/ is left as it is.
for f in data/TITLE.VUD data/HELP.TXT data/*.TST; do
  [ -e "$f" ] || continue
  [ -e "run/$(basename "$f")" ] || cp "$f" run/
done
cd run
exec ../build/khosob "$@"
