#!/usr/bin/env bash
# The test command on a machine with no locale at all (a fresh Debian, or CI's
# `env -i`): the end-to-end tests that read Thai from text tools pass there,
# as the test command runs them.
set -euo pipefail
source "$(dirname "$0")/lib.sh" "$@"
out=$(env -i PATH=/usr/bin:/bin HOME="$HOME" \
  bash "$source/scripts/test.sh" --e2e "$build" window_title session_settings 2>&1) || {
  echo "test command without a locale: failed:"
  echo "$out"
  exit 1
}
echo "$out"
echo "test command without a locale: ok"
