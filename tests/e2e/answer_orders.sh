#!/usr/bin/env bash
# The answers of a test that keeps its question order (shuffle-answers = yes,
# shuffle-questions = no) come in another order at another start: four starts
# at four times give more than one order, two seats started at one time
# differ, and one seat started twice at one time gives the same order (the
# headless runner stays repeatable). With shuffle-answers = no every start
# shows the file's order.
#   bash answer_orders.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
e2e_go_on=1
source "$(dirname "$0")/lib.sh" "$@"
[ -x "$runner" ] || { echo "FAIL: $runner is missing"; exit 1; }

folder() {
  local d=$work/$1
  mkdir -p "$d"
  cp "$source/data/TITLE.VUD" "$source/data/HELP.TXT" "$d/"
  for q in 1 2 3; do
    printf '%s\r\n' "Q$q" "A. one" "B. two" "C. three" "D. four" "" "" "" "" "B"
  done >"$d/MAIN.TST"
  # Each start ends on a question page: `resume = no` keeps the next start
  # from offering to go on with it.
  printf '%s\r\n' "shuffle-answers = $2" "shuffle-questions = no" "resume = no" >"$d/KHOSOB.INI"
}

# The answer lines of the three question pages of one start at CLOCK, as one
# line; an extra command before the runner (a seat of another name) may
# come first.
orders() {
  local d=$work/$1 clock=$2
  shift 2
  "$@" "$runner" --dir "$d" --clock "2026-01-05 $clock" --trace "$d/trace" \
    --keys "wait:20000 Enter wait:3000 Enter Enter" >/dev/null 2>&1
  grep -P '^\d+\ttext\t42\t' "$d/trace" | cut -f6 | tr '\n' ' '
}

folder moving yes
declare -A seen=()
for clock in 08:00:00 08:00:01 09:30:00 13:15:42; do
  order=$(orders moving "$clock")
  [ -n "$order" ] || fail "no question page at $clock"
  seen[$order]=1
done
[ "${#seen[@]}" -ge 2 ] || fail "four starts at four times gave one answer order: ${!seen[*]}"
[ "$(orders moving 08:00:00)" = "$(orders moving 08:00:00)" ] ||
  fail "one seat started twice at one time gave two orders"

# Two seats: the same run under two computer names, where the system lets
# a process have a name of its own (not for the Windows twin of the runner,
# whose wine server knows one name).
if [ -z "${KHOSOB_TWIN_EXE:-}" ] && unshare -r -u true 2>/dev/null; then
  seat() { unshare -r -u sh -c 'hostname "$0" && exec "$@"' "$@"; }
  [ "$(orders moving 08:00:00 seat ROOM2-PC07)" != "$(orders moving 08:00:00 seat ROOM2-PC08)" ] ||
    fail "two seats at one time gave one answer order"
else
  echo "answer orders: two seats left out (no computer name of a process's own here)"
fi

folder still no
for clock in 08:00:00 08:00:01 09:30:00; do
  order=$(orders still "$clock")
  [ "$order" = "$(printf 'A. one B. two C. three D. four %.0s' 1 2 3)" ] ||
    fail "shuffle-answers = no at $clock: $order"
done

passed
