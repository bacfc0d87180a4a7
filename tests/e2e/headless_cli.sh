#!/usr/bin/env bash
# khosob-headless as a user runs it: its command line, its refusals, and a
# whole run of the program in virtual time.
#   bash headless_cli.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
e2e_go_on=1
source "$(dirname "$0")/lib.sh" "$@"


# Runs the runner; its exit code, standard output and error are kept.
run() {
  "$runner" "$@" >"$work/out" 2>"$work/err"
  code=$?
}

expect_code() {
  [ "$code" -eq "$1" ] || fail "$2: exit code $code, not $1 (stderr: $(cat "$work/err"))"
}

expect_err() {
  grep -qF -- "$1" "$work/err" || fail "$2: stderr lacks '$1': $(cat "$work/err")"
}

# Width and height of a PNG, read from its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}'
}

[ -x "$runner" ] || { echo "FAIL: $runner is missing"; exit 1; }

# An unknown word of the script: refused before the program starts, naming
# the word and its position.
mkdir -p "$work/empty"
run --dir "$work/empty" --keys "Enter Down Entr Esc"
expect_code 2 "unknown key word"
expect_err '"Entr"' "unknown key word"
expect_err "position 3" "unknown key word"
[ ! -e "$work/empty/MAIN.TST" ] || fail "the program ran despite the bad script"

# The same from a file, counted after the words of --keys.
printf 'Down\nwait:abc\n' >"$work/keys.txt"
run --dir "$work/empty" --keys "Esc" --keys-file "$work/keys.txt"
expect_code 2 "bad key file word"
expect_err '"wait:abc" at position 3' "bad key file word"

# Bad options: a message and the usage on standard error.
for bad in "--colour" "--clock 2026-13-01_09:00:00" "--dir" "--shots ''" "1 2"; do
  eval "run $bad"
  expect_code 2 "option $bad"
  expect_err "usage: khosob-headless" "option $bad"
done
run --help
expect_code 0 "--help"
grep -qF -- "--keys-file" "$work/out" || fail "--help shows no usage"

run --dir "$work/no/such/folder"
expect_code 2 "missing --dir"

# A folder without the title picture: the program creates MAIN.TST, reports
# the missing file on the text screen and ends with 0; the trace says so.
mkdir -p "$work/bare"
run --dir "$work/bare" --trace "$work/bare.trace"
expect_code 0 "no title picture"
[ -e "$work/bare/MAIN.TST" ] || fail "MAIN.TST was not created"
grep -qF "TITLE.VUD" "$work/out" || fail "no report of the missing title: $(cat "$work/out")"
[ "$(tail -n 1 "$work/bare.trace" | cut -f 2-)" = "$(printf 'exit\t0')" ] ||
  fail "the trace does not end with the exit: $(tail -n 3 "$work/bare.trace")"

# With the shipped title picture: the menu waits for a key, the script ends,
# the shots are the screen's own size.
title=""
for candidate in "$build/data/TITLE.VUD" "$build/TITLE.VUD" "$source/data/TITLE.VUD"; do
  if [ -e "$candidate" ]; then
    title=$candidate
    break
  fi
done
if [ -n "$title" ]; then
  for mode in colour mono; do
    dir="$work/$mode"
    mkdir -p "$dir/run"
    cp "$title" "$dir/run/"
    args=()
    size=640x350
    if [ "$mode" = mono ]; then
      args=(--mono)
      size=720x348
    fi
    run "${args[@]}" --dir "$dir/run" --keys "shot:menu" --shots "$dir/shots" \
      --trace "$dir/trace"
    expect_code 3 "$mode menu"
    [ "$(cat "$work/err")" = "script ended: the program waits for a key" ] ||
      fail "$mode: stderr is not the script-end line: $(cat "$work/err")"
    for shot in menu final; do
      if [ -e "$dir/shots/$shot.png" ]; then
        [ "$(png_size "$dir/shots/$shot.png")" = "$size" ] ||
          fail "$mode $shot.png is $(png_size "$dir/shots/$shot.png"), not $size"
      else
        fail "$mode: no $shot.png"
      fi
    done
    grep -qP '^\d+\tshow\t1$' "$dir/trace" || fail "$mode: the trace shows no page 1"
    grep -qP '^\d+\tsound\t\d+$' "$dir/trace" || fail "$mode: the opening tune is not traced"
    [ "$(tail -n 1 "$dir/trace" | cut -f 2-)" = "$(printf 'exit\t3')" ] ||
      fail "$mode: the trace does not end with exit 3"
  done
else
  echo "note: no TITLE.VUD built yet; the menu run is left out"
fi

passed
