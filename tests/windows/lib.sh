# What the Windows tests share: the wine prefix inside the Windows build
# folder, made once, and running a program there.
#   source lib.sh BUILD_WIN_DIR
win_build=$(cd "$1" && pwd)
export WINEPREFIX="$win_build/wineprefix"
export WINEDEBUG=-all
# No installer of Mono or Gecko is offered: the programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

# Makes the prefix the first time (it takes seconds), and starts the wine
# server that every later program shares.
wine_prefix() {
  if [ ! -f "$WINEPREFIX/.khosob-ready" ]; then
    wineboot -i >/dev/null 2>&1 || return 1
    touch "$WINEPREFIX/.khosob-ready"
  fi
  wineserver -p 2>/dev/null || true
}

# The Windows form of an absolute POSIX path: wine's drive Z: is /.
win_path() {
  local p=$1
  [ "${p#/}" != "$p" ] || p="$PWD/$p"
  p=${p//\//\\}
  printf 'Z:%s' "$p"
}

# The Windows form of a zone name for the C run time (TZ=ICT-7): the
# offset of a zone without summer time, its sign the POSIX way.
win_tz() {
  local zone=$1 offset hours minutes sign out
  offset=$(TZ=$zone date +%z)
  sign=${offset:0:1}
  hours=$((10#${offset:1:2}))
  minutes=${offset:3:2}
  # POSIX and the C run time count the offset west of Greenwich.
  [ "$sign" = "+" ] && sign="-" || sign=""
  out="LOC${sign}${hours}"
  [ "$minutes" = "00" ] || out="$out:$minutes"
  [ "$zone" = "Asia/Bangkok" ] && out="ICT-7"
  printf '%s' "$out"
}
