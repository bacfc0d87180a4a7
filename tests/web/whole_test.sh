#!/usr/bin/env bash
# A whole test in the page, from the disk (file://) and from a web server:
# the key script of the URL answers every question, the results screen shows
# the score, the program ends with code 0 and the page says so.
set -euo pipefail
site=$1
source "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
server_pid=""
trap '[ -z "$server_pid" ] || kill "$server_pid"; rm -rf "$work"' EXIT

keys=$(url_encode "$(whole_test_keys 18)")
check_run() {
  local where=$1 url=$2
  dump_dom "$url?trace=1&keys=$keys" "$work/dom"
  trace_of "$work/dom" >"$work/trace"
  grep -qP '\ttext\t120\t62\t5\tข้อสอบ 18 ข้อ ตอบถูก\xA0?2 ข้อ$' "$work/trace" ||
    fail "$where: no score on the results screen"
  grep -qP '\ttext\t470\t62\t5\t11$' "$work/trace" || fail "$where: no percentage"
  [ "$(tail -n1 "$work/trace" | cut -f2,3)" = "$(printf 'exit\t0')" ] ||
    fail "$where: the trace does not end with exit 0: $(tail -n1 "$work/trace")"
  grep -q 'data-exit-code="0"' "$work/dom" || fail "$where: the page does not say the program ended"
  grep -q '<div id="ended">' "$work/dom" || fail "$where: the end is not shown"
  # The trace has the headless runner's lines and no others.
  cut -f2 "$work/trace" | sort -u | grep -vxE 'text|sound|nosound|show|exit' &&
    fail "$where: unknown trace lines"
  echo "$where: ok"
}

check_run "file://" "file://$site/index.html"
start_server "$site"
check_run "web server" "$server_url/index.html"

# Without ?trace=1 the page writes no trace.
dump_dom "file://$site/index.html?keys=$keys" "$work/dom"
[ -z "$(trace_of "$work/dom")" ] || fail "a trace without ?trace=1"
grep -q 'data-exit-code="0"' "$work/dom" || fail "the script did not run without a trace"

# When the script is used up the program goes on as for a person at the
# keyboard: it waits, it does not end.
dump_dom "file://$site/index.html?trace=1&keys=Left" "$work/dom"
trace_of "$work/dom" >"$work/trace"
grep -qP '\ttext\t168\t326\t0\t' "$work/trace" || fail "the script's key did not move the menu"
grep -q 'data-exit-code' "$work/dom" && fail "the program ended when its script was used up"

# A script with an unknown word is refused in the page; the program waits
# for a person.
dump_dom "file://$site/index.html?trace=1&keys=Enter%20Bogus" "$work/dom"
grep -q 'unknown key-script word' "$work/dom" || fail "a bad script gives no message"
grep -q 'data-exit-code' "$work/dom" && fail "a bad script was played"
echo "whole test: ok"
