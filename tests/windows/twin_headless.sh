#!/usr/bin/env bash
# Stands in for khosob-headless in the end-to-end runs: runs the Linux runner
# as asked (its outputs are what the run sees), and khosob-headless.exe under
# wine on a copy of the same folder made before, then compares the two:
# exit code, standard output and error, trace, shots and every file left in
# the folder (the records), byte for byte. A difference is written to
# $KHOSOB_TWIN_LOG; so is a run that cannot be repeated on Windows (a link,
# a pipe, a file without write permission or a mount in the folder, a
# results folder outside it, a zone with summer time), as skipped.
set -uo pipefail
real=$KHOSOB_TWIN_LINUX
exe=$KHOSOB_TWIN_EXE
log=$KHOSOB_TWIN_LOG
here=$(dirname "$(readlink -f "$0")")
source "$here/lib.sh" "$(dirname "$exe")"

args=("$@")
dir="" trace="" shots=""
for ((i = 0; i < ${#args[@]}; i++)); do
  case ${args[i]} in
    --dir) dir=${args[i + 1]:-} ;;
    --trace) trace=${args[i + 1]:-} ;;
    --shots) shots=${args[i + 1]:-} ;;
  esac
done
given_dir=$dir
[ -n "$dir" ] || dir=$PWD
where="${KHOSOB_TWIN_NAME:-e2e}: khosob-headless ${args[*]}"

skip=""
missing=""
if [ ! -d "$dir" ]; then
  # A folder that is not there: the refusal is compared.
  missing=$dir
  dir=""
elif [ "$(find "$dir" -maxdepth 3 | wc -l)" -gt 200 ]; then
  # A run in a large folder that it did not name (the command line's own
  # checks) is compared by its answer alone, from an empty folder.
  [ -n "$given_dir" ] && skip="a large folder" || dir=""
elif [ -n "$(find "$dir" -maxdepth 3 \( ! -type f ! -type d \) -o ! -perm -u+w -o -perm -o+t 2>/dev/null | head -1)" ]; then
  skip="a link, a pipe, a file without write permission (Linux-only setup)"
elif findmnt -rn -o TARGET 2>/dev/null | grep -q "^$(realpath "$dir")/" ||
  [ "$(findmnt -n -o TARGET -T "$dir")" != "$(findmnt -n -o TARGET -T "${TMPDIR:-/tmp}")" ]; then
  skip="a mount in or over the folder (Linux-only setup)"
elif grep -qisE '^[[:space:]]*results[[:space:]]*=[[:space:]]*/' "$dir"/[Kk][Hh][Oo][Ss][Oo][Bb].[Ii][Nn][Ii] 2>/dev/null; then
  skip="a results folder outside the folder"
elif [ -n "${TZ:-}" ] && [ "$(TZ=$TZ date -d 2026-01-15 +%z)" != "$(TZ=$TZ date -d 2026-07-15 +%z)" ]; then
  skip="a zone with summer time"
fi

twin=""
if [ -z "$skip" ]; then
  twin=$(mktemp -d)
  if [ -n "$dir" ]; then cp -a "$dir" "$twin/dir"; else mkdir "$twin/dir"; fi
  cp -a "$twin/dir" "$twin/before"
  touch "$twin/began"
  sleep 0.01
fi

# The Linux run, as the end-to-end script asked for it.
out=$(mktemp) err=$(mktemp)
"$real" "$@" >"$out" 2>"$err"
code=$?

if [ -n "$skip" ]; then
  printf 'SKIP\t%s\t%s\n' "$where" "$skip" >>"$log"
else
  wargs=()
  for ((i = 0; i < ${#args[@]}; i++)); do
    a=${args[i]}
    wargs+=("$a")
    # An option without its value, or with an empty one, goes as it is.
    [ $((i + 1)) -lt ${#args[@]} ] && [ -n "${args[i + 1]}" ] || continue
    case $a in
      --dir)
        if [ -n "$missing" ]; then wargs+=("$(win_path "$missing")"); else wargs+=("$(win_path "$twin/dir")"); fi
        i=$((i + 1))
        ;;
      --trace) wargs+=("$(win_path "$twin/trace")"); i=$((i + 1)) ;;
      --shots) wargs+=("$(win_path "$twin/shots")"); i=$((i + 1)) ;;
      --keys-file) wargs+=("$(win_path "$(realpath "${args[i + 1]}")")"); i=$((i + 1)) ;;
    esac
  done
  wtz=""
  [ -n "${TZ:-}" ] && wtz=$(win_tz "$TZ")
  # Without --dir the Windows run takes place in the copy.
  if [ -n "$wtz" ]; then
    (cd "$twin/dir" && TZ=$wtz wine "$exe" "${wargs[@]}" >"$twin/out" 2>"$twin/err")
  else
    (cd "$twin/dir" && env -u TZ wine "$exe" "${wargs[@]}" >"$twin/out" 2>"$twin/err")
  fi
  wcode=$?
  # A missing folder is named in both messages by its own path.
  wdir=$twin/dir
  [ -z "$missing" ] || { dir=$missing; wdir=$missing; }
  python3 "$here/compare_twin.py" "$where" "$log" "$code" "$wcode" "$out" "$twin/out" "$err" \
    "$twin/err" "$dir" "$wdir" "${trace:-}" "$twin/trace" "${shots:-}" "$twin/shots" \
    "$twin/before"
  rm -rf "$twin"
fi
cat "$out"
cat "$err" >&2
rm -f "$out" "$err"
exit $code
