#!/usr/bin/env bash
# Installs the Debian package into a fresh minimal Debian and runs it there,
# as a school's technician would: apt-get must bring in everything the
# programs need, khosob-headless from /usr/bin must take a test, khosob must
# find its libraries and start, and khosob-start must fill a new home.
#
#   sudo scripts/package-test.sh [PACKAGE.deb]
#
# Without a package it builds one with scripts/package.sh. Needs root (for
# debootstrap and chroot) and the network to the Debian mirror that this
# machine's apt uses; takes some minutes. Not part of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
  echo "package-test: run it as root (debootstrap and chroot need it)" >&2
  exit 2
fi
suite=${SUITE:-bookworm}
deb=${1:-}
if [ -z "$deb" ]; then
  deb=$(bash scripts/package.sh)
fi
[ -f "$deb" ] || { echo "package-test: no package $deb" >&2; exit 2; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap

# The mirror: the first Debian one in this machine's apt sources.
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
  grep -E '^[[:space:]]*(deb|URIs:)[[:space:]]' | grep -oE 'https?://[^ ]+/debian/?( |$)' | tr -d ' ' |
  head -n 1 || true)
mirror=${mirror:-http://deb.debian.org/debian}

root=$(mktemp -d /tmp/khosob-package-test.XXXXXX)
chmod 755 "$root" # apt inside downloads as its own user
cleanup() {
  if mountpoint -q "$root/proc"; then umount "$root/proc"; fi
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

echo "== a minimal $suite from $mirror"
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.log" 2>&1 || {
  tail -n 20 "$root.log"
  exit 1
}
rm -f "$root.log"
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
in_root dpkg-query -W -f='${Package}\n' | sort >"$root/before"

echo "== apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" \
  >"$root/install.log" 2>&1 || { cat "$root/install.log"; exit 1; }
in_root dpkg-query -W -f='${Package}\n' | sort >"$root/after"
added=$(comm -13 "$root/before" "$root/after" | tr '\n' ' ')
echo "installed: $added"
failed=0
fail() {
  echo "package-test: $*"
  failed=1
}
grep -q -- "-dev$" <<<"$(comm -13 "$root/before" "$root/after")" && fail "a -dev package came in"
for needed in khosob libsdl2-2.0-0 libpng16-16 libthai0; do
  grep -qx "$needed" "$root/after" || fail "$needed is not installed"
done

echo "== the programs in /usr/bin"
for program in khosob khosob-headless khosob-tst khosob-vud; do
  missing=$(in_root ldd "/usr/bin/$program" | grep "not found" || true)
  [ -z "$missing" ] || fail "$program lacks libraries: $missing"
done
# A whole test in khosob-headless, in a folder with the shipped files.
in_root sh -c 'mkdir /tmp/run && cp /usr/share/khosob/* /tmp/run/'
status=0
in_root /usr/bin/khosob-headless --dir /tmp/run --shots /tmp/shots \
  --keys "Enter wait:3000 Right PgDn Right PgDn Ctrl-C y shot:results Enter Esc Esc" >"$root/headless.out" 2>&1 ||
  status=$?
[ "$status" -eq 0 ] || fail "khosob-headless gave $status: $(cat "$root/headless.out")"
[ -s "$root/tmp/shots/results.png" ] || fail "khosob-headless made no shot of the results"
# The window program starts (on SDL's dummy display) and waits for keys.
status=0
in_root env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 3 sh -c 'cd /tmp/run && exec /usr/bin/khosob' \
  >"$root/khosob.out" 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "khosob ended at once with $status: $(cat "$root/khosob.out")"
in_root khosob-tst check /usr/share/khosob/MAIN.TST >"$root/check.out" 2>&1 || fail "khosob-tst check of MAIN.TST: $(cat "$root/check.out")"
in_root sh -c 'man -w khosob khosob-tst khosob-vud khosob-start' >/dev/null 2>&1 ||
  in_root sh -c 'ls /usr/share/man/man1/khosob.1.gz /usr/share/man/man1/khosob-tst.1.gz' >/dev/null ||
  fail "the manual pages are missing"

echo "== khosob-start in a new home"
# A stub khosob first on PATH notes where it was started.
in_root sh -c 'mkdir -p /tmp/stub /tmp/home && printf "#!/bin/sh\npwd >/tmp/stub/ran\n" >/tmp/stub/khosob && chmod +x /tmp/stub/khosob'
in_root env HOME=/tmp/home PATH=/tmp/stub:/usr/bin:/bin khosob-start >"$root/start.out" 2>&1 ||
  fail "khosob-start failed: $(cat "$root/start.out")"
[ "$(cat "$root/tmp/stub/ran" 2>/dev/null)" = /tmp/home/khosob ] || fail "khosob did not start in ~/khosob"
for f in "$root"/usr/share/khosob/*; do
  [ -f "$f" ] || continue
  cmp -s "$f" "$root/tmp/home/khosob/$(basename "$f")" || fail "~/khosob lacks $(basename "$f")"
done
in_root sh -c 'echo notes >/tmp/home2 && mkdir /tmp/h2 && mv /tmp/home2 /tmp/h2/khosob'
status=0
in_root env HOME=/tmp/h2 PATH=/tmp/stub:/usr/bin:/bin khosob-start >"$root/start.out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "khosob-start with ~/khosob a file gave $status"

echo "== removing the package"
in_root apt-get remove -y -qq khosob >/dev/null 2>&1 || fail "the package could not be removed"
[ ! -e "$root/usr/bin/khosob" ] || fail "/usr/bin/khosob is left after removal"

if [ "$failed" -ne 0 ]; then
  echo "package-test: FAILED"
  exit 1
fi
echo "package-test: ok ($(basename "$deb") installed into a minimal $suite, with ${added% })"
