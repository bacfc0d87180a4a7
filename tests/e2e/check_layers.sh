#!/usr/bin/env bash
# The floors of the house (scripts/check-layers.sh): the source tree keeps
# them, and the check finds an include that runs upwards or sideways and a
# circle of parts that use each other.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"

bash "$source/scripts/check-layers.sh" "$source" >"$work/out" || fail "$(cat "$work/out")"

# A small tree of its own with each fault in it.
tree() {
  rm -rf "$work/t"
  mkdir -p "$work/t/src/platform" "$work/t/src/screen" "$work/t/src/shell" "$work/t/src/teacher"
  printf '#pragma once\n' >"$work/t/src/platform/files.h"
  printf '#pragma once\n#include "platform/files.h"\n' >"$work/t/src/screen/text.h"
  printf '#pragma once\n' >"$work/t/src/shell/startup.h"
  printf '#pragma once\n' >"$work/t/src/teacher/check.h"
}
refused() {  # refused WHAT: the check fails on the tree, naming WHAT
  local status=0
  bash "$source/scripts/check-layers.sh" "$work/t" >"$work/out" || status=$?
  [ "$status" -eq 1 ] || fail "exit $status for $1: $(cat "$work/out")"
  grep -qF "$1" "$work/out" || fail "no word of $1: $(cat "$work/out")"
}

tree
bash "$source/scripts/check-layers.sh" "$work/t" >"$work/out" || fail "a sound tree refused: $(cat "$work/out")"
printf '#include "shell/startup.h"\n' >>"$work/t/src/screen/text.h"
refused "src/screen/text.h: the room screen includes shell/startup.h of the room shell"
tree
printf '#include "teacher/check.h"\n' >>"$work/t/src/shell/startup.h"
refused "the room shell includes teacher/check.h of the room teacher"
tree
printf '#include "screen/glyphs.h"\n' >"$work/t/src/screen/text.cpp"
printf '#pragma once\n' >"$work/t/src/screen/glyphs.h"
printf '#include "screen/text.h"\n' >"$work/t/src/screen/glyphs.cpp"
refused "these use each other in a circle: src/screen/glyphs, src/screen/text"
tree
mkdir -p "$work/t/src/hosts/dos"
printf '#pragma once\n' >"$work/t/src/hosts/dos/dos_host.h"
refused "the room hosts/dos is not in the table of rooms"
passed
