#!/usr/bin/env bash
# scripts/run.sh builds every program that README's table of programs offers
# after it, so that each is in build/ when the reader tries it.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
programs=$(awk '/^## Programs/ { on = 1; next } /^## / { on = 0 }
  on && /^\| `khosob/ { sub(/^\| `/, ""); sub(/[ `].*/, ""); print }' "$source/README.md")
[ -n "$programs" ] || { echo "run.sh programs: README's table of programs not found"; exit 1; }
targets=" $(grep -o -- '--target .*' "$source/scripts/run.sh" | sed 's/^--target //') "
for p in $programs; do
  case $targets in
    *" $p "*) ;;
    *) echo "run.sh programs: scripts/run.sh does not build $p"; exit 1 ;;
  esac
done
echo "run.sh programs: ok ($(echo $programs))"
