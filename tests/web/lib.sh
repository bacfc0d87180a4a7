# What the browser tests share: headless Chromium on the site, the trace the
# page writes, a local web server. Sourced with $site set to the folder of
# index.html.

chromium_flags=(--headless --disable-gpu --no-first-run --disable-background-networking
  --disable-component-update --disable-sync --mute-audio)
# Chromium refuses its sandbox to root.
[ "$(id -u)" -ne 0 ] || chromium_flags+=(--no-sandbox)

# The page at URL in virtual time; its DOM when the budget is spent into FILE.
# A run that ends the program leaves nothing to wait for and stops at once.
dump_dom() {
  local url=$1 out=$2 profile=${3:-}
  local own=""
  if [ -z "$profile" ]; then profile=$(mktemp -d); own=$profile; fi
  chromium "${chromium_flags[@]}" --user-data-dir="$profile" --virtual-time-budget=600000 \
    --dump-dom "$url" >"$out" 2>/dev/null
  [ -z "$own" ] || rm -rf "$own"
}

# The trace lines of a dumped page (the <pre id="trace"> element's text).
trace_of() {
  python3 - "$1" <<'PY'
import html, re, sys
page = open(sys.argv[1], encoding="utf-8").read()
m = re.search(r'<pre id="trace">(.*?)</pre>', page, re.S)
sys.stdout.write(html.unescape(m.group(1)) if m else "")
PY
}

# URL-encodes a key script.
url_encode() {
  python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe=""))' "$1"
}

# Serves DIR on 127.0.0.1 at a free port; sets $server_pid and $server_url.
start_server() {
  local dir=$1 port
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  python3 -m http.server --bind 127.0.0.1 --directory "$dir" "$port" >/dev/null 2>&1 &
  server_pid=$!
  server_url="http://127.0.0.1:$port"
  for _ in $(seq 50); do
    python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=1)' \
      "$server_url/" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "the web server did not start"
  return 1
}

fail() {
  echo "FAIL: $*"
  exit 1
}

# The keys of a whole test of N questions: each answered with Right, then
# stopped with Ctrl-C, the results confirmed, back to the menu, leaving.
whole_test_keys() {
  local n=$1 keys="Enter"
  for _ in $(seq "$n"); do keys+=" Right PgDn"; done
  echo "$keys Ctrl-C y Enter Esc Esc"
}
