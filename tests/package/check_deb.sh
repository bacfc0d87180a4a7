#!/usr/bin/env bash
# The Debian package as a school's technician gets it: every file at its
# place, the control fields and dependencies, a menu entry that validates,
# icons of their sizes, manual pages that render, stripped programs that run,
# and no error from lintian (when it is installed).
#
#   tests/package/check_deb.sh PACKAGE.deb SOURCE_DIR
set -euo pipefail
deb=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "package: $*"
  failed=1
}

version=$(sed -n 's/^project(khosob VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "khosob_${version}_${arch}.deb" ] || fail "named $(basename "$deb"), not khosob_${version}_${arch}.deb"

# The files, each at its place and of its kind (f: a file, x: a program,
# l: a link).
dpkg-deb -c "$deb" >"$work/list"
dpkg-deb -x "$deb" "$work/root"
expected=(
  x:usr/bin/khosob x:usr/bin/khosob-headless x:usr/bin/khosob-tst x:usr/bin/khosob-vud
  x:usr/bin/khosob-start x:usr/bin/khosob-lab x:usr/bin/khosob-lab-start
  f:usr/share/khosob/TITLE.VUD f:usr/share/khosob/HELP.TXT f:usr/share/khosob/web/index.html
  f:usr/share/applications/khosob-lab.desktop
  f:usr/share/man/man1/khosob-lab.1.gz l:usr/share/man/man1/khosob-lab-start.1.gz
  f:usr/share/applications/khosob.desktop
  f:usr/share/icons/hicolor/48x48/apps/khosob.png f:usr/share/icons/hicolor/128x128/apps/khosob.png
  f:usr/share/icons/hicolor/scalable/apps/khosob.svg
  f:usr/share/man/man1/khosob.1.gz f:usr/share/man/man1/khosob-tst.1.gz
  f:usr/share/man/man1/khosob-vud.1.gz
  l:usr/share/man/man1/khosob-start.1.gz l:usr/share/man/man1/khosob-headless.1.gz
  f:usr/share/doc/khosob/copyright f:usr/share/doc/khosob/changelog.gz
  f:usr/share/doc/khosob/README.md
  f:usr/share/locale/th/LC_MESSAGES/khosob.mo
)
for f in "$source"/data/*.TST "$source"/data/*.VUD; do
  [ "$(basename "$f")" = TITLE.VUD ] || expected+=("f:usr/share/khosob/$(basename "$f")")
done
for entry in "${expected[@]}"; do
  kind=${entry%%:*} path=${entry#*:}
  line=$(awk -v p="./$path" '$6 == p' "$work/list")
  [ -n "$line" ] || { fail "no /$path"; continue; }
  mode=${line%% *}
  case $kind in
    x) [ "$mode" = "-rwxr-xr-x" ] || fail "/$path is $mode, not a program" ;;
    f) [ "$mode" = "-rw-r--r--" ] || fail "/$path is $mode, not a plain file" ;;
    l) [ "${mode:0:1}" = l ] || fail "/$path is not a link" ;;
  esac
done
for f in TITLE.VUD HELP.TXT "$(cd "$source/data" && ls ./*.TST ./*.VUD)"; do
  for g in $f; do
    cmp -s "$source/data/$g" "$work/root/usr/share/khosob/$g" || fail "/usr/share/khosob/$g is not data/$g"
  done
done
# No manual page in a section other than 1: every program is a user command.
awk '$6 ~ /^\.\/usr\/share\/man\/man[02-9]/ { print "package: a manual page outside section 1: " $6; bad = 1 } END { exit bad }' \
  "$work/list" || failed=1

# The browser's site: one HTML file, the one scripts/web.sh built, fetching
# nothing from elsewhere.
site=$work/root/usr/share/khosob/web/index.html
if [ -f "$site" ]; then
  head -c 200 "$site" | grep -qi "<!doctype html" || fail "/usr/share/khosob/web/index.html is not an HTML page"
  grep -qiE "<(script|link|img)[^>]* (src|href)=[\"']?(https?:)?//" "$site" &&
    fail "/usr/share/khosob/web/index.html fetches from elsewhere"
  if [ -f "$source/build-web/site/index.html" ]; then
    cmp -s "$source/build-web/site/index.html" "$site" || fail "/usr/share/khosob/web/index.html is not the built site"
  fi
fi

# The README of the installed program: what is where, how to start, where
# the tests and results go; nothing of the source tree.
readme=$work/root/usr/share/doc/khosob/README.md
if [ -f "$readme" ]; then
  for words in "khosob-start" "~/khosob" "RESULTS" "/usr/share/khosob/web/index.html" "man khosob"; do
    grep -qF -- "$words" "$readme" || fail "the installed README does not mention $words"
  done
  grep -nE "scripts/|build/" "$readme" && fail "the installed README speaks of the source tree"
fi

awk '$2 != "root/root" { print "package: owned by " $2 ": " $6; bad = 1 } END { exit bad }' "$work/list" || failed=1

# The control fields. Depends: what the programs link, nothing to build with.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = khosob ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), the project's is $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is $(field Architecture)"
[ "$(field Section)" = education ] || fail "Section is $(field Section)"
depends=$(field Depends)
tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' >"$work/depends"
for needed in libsdl2-2.0-0 libpng16-16 libthai0 libc6 libstdc++6; do
  grep -qxF "$needed" "$work/depends" || fail "Depends lacks $needed: $depends"
done
while read -r package; do
  case $package in
    libc6 | libgcc-s1 | libstdc++6 | libsdl2-2.0-0 | libpng16-16 | libthai0 | libcsv3) ;;
    *) fail "Depends has $package, which none of the programs needs" ;;
  esac
done <"$work/depends"
grep -q -- "-dev" <<<"$depends" && fail "Depends has a -dev package: $depends"
field Description | grep -q "^ khosob" || fail "no long description"

# The menu entry.
desktop=$work/root/usr/share/applications/khosob.desktop
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "the menu entry does not validate"
fi
for line in "Name=khosob" "Name\[th\]=ข้อสอบ" "Comment=.+" "Comment\[th\]=.+" "Exec=khosob-start" \
  "Icon=khosob" "Categories=(.*;)?Education;.*" "Terminal=false"; do
  grep -qEx "$line" "$desktop" || fail "the menu entry has no line $line"
done
grep -q "^Categories=.*Game" "$desktop" && fail "the menu entry files the program under games"
# The lab server's entry: in a terminal window, where Ctrl-C ends it.
lab_desktop=$work/root/usr/share/applications/khosob-lab.desktop
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$lab_desktop" || fail "the lab server's menu entry does not validate"
fi
for line in "Name=khosob ห้องสอบ" "Exec=khosob-lab-start" "Terminal=true" "Icon=khosob"; do
  grep -qEx "$line" "$lab_desktop" || fail "the lab server's menu entry has no line $line"
done

# The icons: PNGs of their sizes, made from the SVG that ships beside them.
for size in 48 128; do
  png=$work/root/usr/share/icons/hicolor/${size}x${size}/apps/khosob.png
  read -r w h < <(od -An -j16 -N8 -tu1 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
  [ "$w $h" = "$size $size" ] || fail "the ${size} pixel icon is $w x $h"
done
cmp -s "$source/packaging/icons/khosob.svg" "$work/root/usr/share/icons/hicolor/scalable/apps/khosob.svg" ||
  fail "the SVG icon is not packaging/icons/khosob.svg"

# The manual pages: compressed without a time stamp, rendered without a
# warning, naming every command of khosob-tst and every setting.
man=$work/root/usr/share/man
for page in man1/khosob.1.gz man1/khosob-tst.1.gz man1/khosob-vud.1.gz man1/khosob-lab.1.gz; do
  [ -f "$man/$page" ] || continue
  gzip -t "$man/$page" || fail "$page is not gzip"
  [ "$(od -An -j4 -N4 -tu4 "$man/$page" | tr -d ' ')" = 0 ] || fail "$page carries a time stamp"
  if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$man/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
  fi
  zcat "$man/$page" | grep -q "khosob $version" || fail "$page does not give the version $version"
done
[ "$(readlink "$man/man1/khosob-start.1.gz")" = khosob.1.gz ] || fail "khosob-start(1) does not lead to khosob(1)"
zcat "$man/man1/khosob.1.gz" >"$work/khosob.1" || true
zcat "$man/man1/khosob-tst.1.gz" >"$work/khosob-tst.1" || true
grep -q '^\.TH KHOSOB 1 .*"User Commands"' "$work/khosob.1" || fail "khosob(1) is not filed under the user commands"
grep -qF "/usr/share/khosob/web/index.html" "$work/khosob.1" || fail "khosob(1) does not say where the browser's site is"
for key in student-id results time-limit shuffle-answers shuffle-questions questions; do
  grep -qF -- "${key//-/\\-} =" "$work/khosob.1" || fail "khosob(1) does not describe the setting $key"
done
"$work/root/usr/bin/khosob-tst" --help | sed -n 's/^\(usage:\)\? *khosob-tst \([a-z-]*\).*/\2/p' | sort -u >"$work/commands"
[ -s "$work/commands" ] || fail "khosob-tst --help lists no command"
while read -r command; do
  grep -q "^\.B khosob-tst $command" "$work/khosob-tst.1" || fail "khosob-tst(1) has no synopsis of $command"
  grep -q "^\.BR\? $command\|^\.BI $command" "$work/khosob-tst.1" || fail "khosob-tst(1) does not describe $command"
done <"$work/commands"

# The programs: stripped, and they run from where they are installed.
for program in khosob khosob-headless khosob-tst khosob-vud khosob-lab; do
  readelf -S "$work/root/usr/bin/$program" | grep -q "\.symtab" && fail "/usr/bin/$program is not stripped"
done
mkdir "$work/run"
find "$work/root/usr/share/khosob" -maxdepth 1 -type f -exec cp {} "$work/run/" \;
status=0
"$work/root/usr/bin/khosob-headless" --dir "$work/run" --keys "Esc Esc" >"$work/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the packaged khosob-headless gave $status: $(cat "$work/out")"
# The packaged lab server serves the packaged site.
"$work/root/usr/bin/khosob-lab" --listen 127.0.0.1:0 --pin 1234 "$work/run" >"$work/lab.out" 2>&1 &
lab=$!
for _ in $(seq 50); do grep -q "serving on" "$work/lab.out" && break; sleep 0.1; done
url=$(sed -n 's|^khosob-lab: serving on \(http://[^ ]*\).*|\1|p' "$work/lab.out")
if [ -z "$url" ]; then
  fail "the packaged khosob-lab did not serve: $(cat "$work/lab.out")"
else
  python3 -c 'import sys, urllib.request; sys.stdout.buffer.write(urllib.request.urlopen(sys.argv[1]).read())' \
    "$url" >"$work/served.html" || true
  # The lab marks its page as its own, in the head, and changes nothing else.
  sed 's|<head><meta name="khosob-lab" content="1">|<head>|' "$work/served.html" |
    cmp -s - "$work/root/usr/share/khosob/web/index.html" ||
    fail "the packaged khosob-lab does not serve the packaged site"
  grep -q '<meta name="khosob-lab" content="1">' "$work/served.html" ||
    fail "the packaged khosob-lab does not mark the site as its own"
fi
kill -TERM "$lab" 2>/dev/null
wait "$lab" || fail "the packaged khosob-lab did not end cleanly on SIGTERM"
# The teacher's tool as installed speaks Thai when Thai is asked for, even
# where the Thai locale is not installed, and English otherwise.
printf 'Q\nA. a\nB. b\nC. c\n\n\n\n\n\nA\n' >"$work/run/KEY.TST"
thai=$(env -i PATH=/usr/bin:/bin LANG=th_TH.UTF-8 "$work/root/usr/bin/khosob-tst" check "$work/run/KEY.TST" 2>&1 || true)
english=$(env -i PATH=/usr/bin:/bin "$work/root/usr/bin/khosob-tst" check "$work/run/KEY.TST" 2>&1 || true)
grep -q "โปรแกรมจะแสดง 1 ข้อ" <<<"$thai" || fail "the installed khosob-tst does not speak Thai: $thai"
grep -q "the program shows 1 question" <<<"$english" || fail "the installed khosob-tst is not in English: $english"
zcat "$work/root/usr/share/doc/khosob/changelog.gz" | head -n 1 | grep -q "^khosob ($version)" ||
  fail "the changelog does not begin with version $version"

# lintian: no error; its other notes are shown.
if command -v lintian >/dev/null; then
  lintian --info --pedantic "$deb" >"$work/lintian" 2>&1 || true
  grep -v "running with root privileges" "$work/lintian" | grep -v "^N:" || true
  grep -q "^E: " "$work/lintian" && fail "lintian reports an error"
else
  echo "package: lintian is not installed; its check is skipped"
fi

[ "$failed" -eq 0 ] || exit 1
echo "package: $(basename "$deb") ok ($(wc -l <"$work/list") entries)"
