#!/usr/bin/env bash
# khosob-start, the menu entry's command, in a tree laid out as the package
# installs it (bin/ and share/khosob/), with a stub khosob on PATH that notes
# where it was started and with what: the first start fills ~/khosob, later
# starts bring the title and the help up to date and leave the teacher's
# files alone, and a ~/khosob that is no folder stops it with a message.
set -euo pipefail
e2e_name=khosob-start
source "$(dirname "$0")/lib.sh" "$@"

prefix=$work/usr
mkdir -p "$prefix/bin" "$prefix/share/khosob"
cp "$source/packaging/khosob-start" "$prefix/bin/"
shipped=(TITLE.VUD HELP.TXT)
for f in "$source"/data/*.TST; do shipped+=("$(basename "$f")"); done
for f in "${shipped[@]}"; do cp "$source/data/$f" "$prefix/share/khosob/"; done
# The installed files carry the time the package was built.
touch -d "2026-01-01 08:00" "$prefix"/share/khosob/*
# The stub writes its folder and each argument on a line of its own.
cat >"$prefix/bin/khosob" <<'EOF'
#!/bin/sh
{ pwd -P; printf '%s\n' "$@"; } >"$STUB_LOG"
exit "${STUB_STATUS:-0}"
EOF
chmod +x "$prefix/bin/khosob"
# And a stub of the desktop's notifier, which the start's messages reach
# when no terminal shows them (its standard error is a file here).
cat >"$prefix/bin/notify-send" <<'EOF'
#!/bin/sh
printf '%s\n' "$@" >>"$NOTE_LOG"
EOF
chmod +x "$prefix/bin/notify-send"
export PATH="$prefix/bin:$PATH" STUB_LOG=$work/stub.log NOTE_LOG=$work/notes.log

# start HOME ARGS...: runs khosob-start, its status in $status, its messages
# in $work/err.
start() {
  local home=$1
  shift
  rm -f "$STUB_LOG" "$NOTE_LOG"
  status=0
  HOME=$home khosob-start "$@" 2>"$work/err" || status=$?
}
stub_ran_in() {
  [ -f "$STUB_LOG" ] || fail "khosob was not started ($(cat "$work/err"))"
  [ "$(head -n 1 "$STUB_LOG")" = "$(cd "$1" && pwd -P)" ] || fail "khosob ran in $(head -n 1 "$STUB_LOG"), not $1"
}
same_as_shipped() {
  cmp -s "$prefix/share/khosob/$2" "$1/$2" || fail "$1/$2 is not the shipped file"
}

# An empty home, and homes whose path a shell could misread: blanks, a
# leading dash, quotes, a dollar sign, a star, a trailing slash.
for home in "$work/home" "$work/odd home/-n 'x' \$(false) *" "$work/slash/"; do
  mkdir -p "$home"
  start "$home" 3 "two words" ""
  [ "$status" -eq 0 ] || fail "the first start in \"$home\" gave $status: $(cat "$work/err")"
  dir=${home%/}/khosob
  [ -d "$dir" ] || fail "no folder $dir"
  for f in "${shipped[@]}"; do same_as_shipped "$dir" "$f"; done
  [ "$(ls -A "$dir" | wc -l)" -eq "${#shipped[@]}" ] || fail "$dir holds more than the shipped files: $(ls -A "$dir")"
  [ "$(ls -A "$home")" = khosob ] || fail "the first start left more than ~/khosob in $home: $(ls -A "$home")"
  stub_ran_in "$dir"
  printf '%s\n' 3 "two words" "" | cmp -s - <(tail -n +2 "$STUB_LOG") ||
    fail "the arguments did not reach khosob as given: $(tail -n +2 "$STUB_LOG")"
  [ ! -s "$work/err" ] && [ ! -e "$NOTE_LOG" ] || fail "a message on a good start: $(cat "$work/err")"
done
[ "$(ls -A "$work" | sort | tr '\n' '|')" = "err|home|odd home|slash|stub.log|usr|" ] &&
  [ "$(ls -A "$work/odd home")" = "-n 'x' \$(false) *" ] ||
  fail "something was made outside the homes: $(ls -A "$work" "$work/odd home")"

# A teacher's home: a test of their own, a changed MAIN.TST, a removed sample
# test, results, settings, and a help newer than the installed one (their
# own edit): all left as they are. The title, older than the installed one,
# is brought up to date.
home=$work/teacher
mkdir -p "$home"
start "$home"
dir=$home/khosob
echo "own test" >"$dir/PHYSICS.TST"
echo "changed" >"$dir/MAIN.TST"
rm -f "$dir/ENGLISH.TST"
mkdir "$dir/RESULTS"
echo "format,started" >"$dir/RESULTS/LAB1.csv"
echo "student-id = yes" >"$dir/KHOSOB.INI"
echo "the teacher's own help" >"$dir/HELP.TXT"
echo "an old title" >"$dir/TITLE.VUD"
touch -d "2025-06-01 08:00" "$dir/TITLE.VUD"
touch -d "2026-03-01 08:00" "$dir/HELP.TXT"
kept=$work/kept
cp -a "$dir" "$kept"
start "$home" 1
[ "$status" -eq 0 ] || fail "a later start gave $status: $(cat "$work/err")"
stub_ran_in "$dir"
same_as_shipped "$dir" TITLE.VUD
for f in PHYSICS.TST MAIN.TST RESULTS/LAB1.csv KHOSOB.INI HELP.TXT; do
  cmp -s "$kept/$f" "$dir/$f" || fail "$f of the teacher was changed"
  [ "$(stat -c %Y "$kept/$f")" = "$(stat -c %Y "$dir/$f")" ] || fail "$f of the teacher was touched"
done
[ ! -e "$dir/ENGLISH.TST" ] || fail "a sample test the teacher removed came back"
[ -z "$(ls -A "$dir" | grep '^\.' || true)" ] || fail "a partial copy was left: $(ls -A "$dir")"

# An updated package: its newer help and title replace the copies; a missing
# title comes back. A link by that name is replaced, not written through.
echo "new help" >"$prefix/share/khosob/HELP.TXT"
touch -d "2026-06-01 08:00" "$prefix/share/khosob/HELP.TXT"
rm "$dir/TITLE.VUD"
echo "elsewhere" >"$work/target"
touch -d "2025-01-01 08:00" "$work/target"
rm "$dir/HELP.TXT"
ln -s "$work/target" "$dir/HELP.TXT"
start "$home"
[ "$status" -eq 0 ] || fail "the start after an update gave $status: $(cat "$work/err")"
same_as_shipped "$dir" HELP.TXT
same_as_shipped "$dir" TITLE.VUD
[ ! -L "$dir/HELP.TXT" ] || fail "the link HELP.TXT was kept"
[ "$(cat "$work/target")" = elsewhere ] || fail "the copy was written through the link HELP.TXT"
cmp -s "$kept/MAIN.TST" "$dir/MAIN.TST" || fail "the update changed MAIN.TST"
cp "$source/data/HELP.TXT" "$prefix/share/khosob/HELP.TXT"

# ~/khosob as a link to a folder (a share, say) is used where it leads.
home=$work/linked
mkdir -p "$home" "$work/share-folder"
ln -s "$work/share-folder" "$home/khosob"
start "$home"
[ "$status" -eq 0 ] || fail "a ~/khosob linked to a folder gave $status: $(cat "$work/err")"
stub_ran_in "$work/share-folder"
same_as_shipped "$work/share-folder" HELP.TXT

# ~/khosob that is no folder: a file, a link to a file, a link that leads
# nowhere. A message that names it, exit 1, nothing changed, no khosob.
home=$work/nofolder
mkdir -p "$home"
echo "notes" >"$work/notes"
for kind in file link-to-file dangling-link; do
  rm -rf "${home:?}/khosob"
  case $kind in
    file) echo "my notes" >"$home/khosob" ;;
    link-to-file) ln -s "$work/notes" "$home/khosob" ;;
    dangling-link) ln -s "$work/nothing" "$home/khosob" ;;
  esac
  start "$home"
  [ "$status" -eq 1 ] || fail "a ~/khosob that is a $kind gave $status"
  grep -q "$home/khosob is not a folder" "$work/err" || fail "no clear message for a $kind: $(cat "$work/err")"
  [ ! -e "$STUB_LOG" ] || fail "khosob was started with a ~/khosob that is a $kind"
  grep -q "$home/khosob is not a folder" "$NOTE_LOG" || fail "the desktop was not told of a $kind"
  [ "$(ls -A "$home")" = khosob ] || fail "something was made beside a ~/khosob that is a $kind"
done
[ "$(cat "$work/notes")" = notes ] || fail "the linked file was changed"

# No usable home, or no khosob: a message and exit 1.
for home in "" "relative/home"; do
  start "$home"
  [ "$status" -eq 1 ] && grep -q "HOME" "$work/err" || fail "HOME=\"$home\" gave $status: $(cat "$work/err")"
done
status=0
(unset HOME && khosob-start 2>"$work/err") || status=$?
[ "$status" -eq 1 ] || fail "an unset HOME gave $status"
mv "$prefix/bin/khosob" "$work/khosob.stub"
start "$work/home"
[ "$status" -eq 1 ] && grep -q "khosob is not installed" "$work/err" || fail "a missing khosob gave $status: $(cat "$work/err")"
mv "$work/khosob.stub" "$prefix/bin/khosob"

# The program's exit code is the start's.
STUB_STATUS=7 start "$work/home"
[ "$status" -eq 7 ] || fail "khosob's exit code 7 came back as $status"

# Reached through a link (as from /usr/local/bin), it still finds its files.
mkdir -p "$work/local/bin"
ln -s "$prefix/bin/khosob-start" "$work/local/bin/khosob-start"
rm -rf "$work/home/khosob"
status=0
HOME=$work/home "$work/local/bin/khosob-start" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "started through a link it gave $status: $(cat "$work/err")"
same_as_shipped "$work/home/khosob" MAIN.TST
echo "khosob-start: ok"
