#!/usr/bin/env bash
# khosob-lab's refusals, its records written once across a restart, and two
# servers on one shared folder (lab_server.py).
#   tests/e2e/lab_server.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "${1:?build dir}" && pwd)
source=$(cd "${2:?source dir}" && pwd)
[ -x "$build/khosob-lab" ] || { echo "no khosob-lab in $build"; exit 1; }
exec python3 "$(dirname "$0")/lab_server.py" "$build" "$source"
