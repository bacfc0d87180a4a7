#!/usr/bin/env bash
# Measures khosob and prints the figures side by side with their goals:
#
#   first menu frame   from the start of the process to the first frame of
#                      the main menu on the screen           goal < 100 ms
#   key to frame       from a key reaching the window to the frame that
#                      answers it, median and worst over a scripted test
#                      (keys sent with xdotool; skipped without it)
#                                                            goal < 16 ms
#   journal per answer the attempt's journal of a test of 50 questions written
#                      whole (flushed, renamed) as at every changed answer,
#                      in the user's data folder, median and worst of 200,
#                      beside the key to frame above (whose frame comes
#                      before the journal's write) and as a ratio to the
#                      same bytes written without flush or rename; and the
#                      countdown's clock line        goal: worst < 16 ms
#   idle CPU           at rest on the main menu for 20 s     goal < 1% of a core
#   peak memory        VmHWM after the rest                  goal < 40 MB
#   headless test      CPU time of khosob-headless for a whole scripted
#                      test (start, every question, results, leaving)
#   question picture   CPU time of khosob-headless from a key to the next
#                      page, a page with a 600 x 240 picture as a ratio to
#                      the same page with a line of text instead
#                      (scripts/bench-pictures.sh)
#   results record     wall time of ten such tests that each append their
#                      record (and flush it to the disk), as a ratio to ten
#                      with recording switched off in the same folder
#   report / wc -l     khosob-tst report on a province's year of results
#                      (1,000,000 records of 50 questions, made up by
#                      scripts/make-results.py) against wc -l on the same
#                      file, best of five runs each      goal <= 15 times
#                      and the same with --csv --html (the page, the item
#                      CSV and the class list's own CSV); the peak
#                      memory (largest resident set) of each   goal < 150 MB
#   district upload    khosob-tst upload of 1,000,000 records from 500
#                      schools' files into PostgreSQL, as a ratio to psql's
#                      \copy of the same rows; report --from on them as a
#                      ratio to report on the files; the peak memory of
#                      each                              goal < 200 MB
#                      (scripts/bench-district.sh)
#   web: first frame   headless Chromium, from the start of loading the page
#                      (from the disk) to the first menu frame  goal < 1000 ms
#   web: site size     build-web/site/index.html, everything in one file
#                                                            goal < 2 MB
#   web: teacher's key the teacher's page, a keystroke in a bank of 1,000
#                      questions: its check and preview, median and worst
#                                                            goal < 16 ms
#                      (and the whole keystroke with the browser's own edit
#                      of the text area, median)
#   web: report page   the report of 1,000 records, from choosing the file
#                      to the page shown                     goal < 1 s
#   web: idle CPU      at rest on the menu for 10 s: the page itself
#                                                            goal < 1% of a core
#                      and all of Chromium beside a yardstick page that
#                      changes a small canvas once a second  goal < 2 x
#   Windows: idle CPU  khosob.exe under wine on a virtual X display, at
#                      rest on the main menu for 20 s, as a ratio to the
#                      Linux window's idle CPU above (the wine server's own
#                      share not counted)
#   Windows: headless  CPU time of the same whole test by khosob-headless.exe
#                      under wine (its start included), as a ratio to Linux's
#   Windows: zip size  build-win/khosob-<version>-windows.zip, when
#                      scripts/package.sh has made it
#   lab: 1,000 hand-ins  khosob-lab on the loopback address, 1,000 records
#                      of 200 seats handed in within half a second, each on
#                      a connection of its own (a Python load generator,
#                      scripts/bench_lab.py): every record whole, none
#                      doubled (each is sent twice), the slowest answer
#                                                         goal < 100 ms
#                      beside the median answer to one candidate at a time
#   lab: slow heads    a page asked while 200 connections send their heads a
#                      byte a second, the slowest answer  goal < 100 ms
#   lab: a flood       one script sends fresh seats' tokens and notes for
#                      three seconds; an honest hand-in beside it, the
#                      slowest                             goal < 1 s
#   lab: 40 boards     the server at rest with 40 open boards, each looking
#                      every three seconds: CPU            goal < 1% of a core
#                      and resident memory                 goal < 30 MB
#                      Each lab figure is given for khosob-lab.exe under
#                      wine beside Linux's; the goals are Linux's (wine's
#                      one server process carries every file and socket
#                      call of a Windows program, which Windows does not).
#   paper              1,000 photographed sheets read, and one photograph of
#                      1,600 x 1,200 read by khosob-tst scan   goal < 1 s
#                      (scripts/bench-paper.sh, its rows before the table)
#   Thai reading       character error rate of an OCR engine on help pages
#                      of ordinary Thai sentences (scripts/thai-pages), beside
#                      the same lines in the etl16-thai bitmap font, per set:
#                      the sets the glyphs were drawn against (tuned, tuned2)
#                      and the sets never tuned on (check, held, unseen)
#                                                         goal <= 0.6 of it
#                      (the bench installs tesseract with its Thai model,
#                      xfonts-thai and python3-pil; skipped without thai_ocr.py)
#
# khosob runs on a virtual X display in a folder with the shipped files; the
# window host notes the time of each key and frame in the file that
# KHOSOB_BENCH_LOG names. Exits 1 when a goal is missed or the program ended
# early.
#
#   scripts/bench.sh [BUILD_DIR]      (default: build)
#
# BENCH_KEEP=DIR keeps the run's folder and logs in DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
rest_seconds=20
settle_seconds=3

bash scripts/deps.sh
# The reader of the Thai reading measure and its yardstick font.
ocr_packages=(python3-pil tesseract-ocr tesseract-ocr-tha xfonts-thai)
if ! dpkg -s "${ocr_packages[@]}" >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y "${ocr_packages[@]}" >/dev/null ||
    echo "bench: the OCR tools could not be installed; the Thai reading is skipped" >&2
fi
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target khosob khosob-headless khosob-tst khosob-lab khosob-vud \
  journal_bench >/dev/null

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -s "$work/pid" ]; then kill "$(cat "$work/pid")" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then wait "$xvfb_pid" 2>/dev/null || true; fi
  [ -n "${BENCH_KEEP:-}" ] && cp -r "$work" "$BENCH_KEEP"; rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/run"
for f in data/TITLE.VUD data/HELP.TXT data/*.TST; do
  if [ -e "$f" ]; then cp "$f" "$work/run/"; fi
done
questions=$(awk 'END { print int(NR / 10) }' "$work/run/MAIN.TST" 2>/dev/null || echo 0)
((questions > 0)) || questions=1

# The program runs in its folder under xvfb-run; its own process id, the
# moment it was started (just before exec) and the display are written
# down, so that /proc can be read for it alone and keys can be sent to it.
log=$work/bench.log
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
  env SDL_AUDIODRIVER=dummy KHOSOB_BENCH_LOG="$log" bash -c '
    printf "%s\n%s\n" "$DISPLAY" "$XAUTHORITY" >"$1/display"
    cd "$1/run" && { echo "$EPOCHREALTIME" >"$1/start"; exec "$2" >"$1/out" 2>"$1/err"; } &
    echo $! >"$1/pid"; wait' \
  _ "$work" "$build/khosob" &
xvfb_pid=$!

for _ in $(seq 50); do
  [ -s "$work/pid" ] && break
  sleep 0.1
done
pid=$(cat "$work/pid" 2>/dev/null || true)
if [ -z "$pid" ]; then
  echo "bench: khosob did not start" >&2
  exit 1
fi

# utime + stime in clock ticks (the fields after the command name).
cpu_ticks() { sed 's/^.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'; }
ended_early() {
  echo "bench: khosob ended before the measurement was done" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
}

sleep "$settle_seconds"
[ -e "/proc/$pid/stat" ] || ended_early
before=$(cpu_ticks)
sleep "$rest_seconds"
[ -e "/proc/$pid/stat" ] || ended_early
after=$(cpu_ticks)
peak_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
hz=$(getconf CLK_TCK)

# The first lit frame is the first frame of the main menu (the title is
# drawn on the hidden page).
first_frame=$(awk -v start="$(cat "$work/start")" '$2 == "frame" && $3 == 1 {
  printf "%.1f", ($1 - start) * 1000; exit }' "$log")

# A scripted test through the window: each measured key is a key that
# changes the screen; the frame that answers it is the first one after the
# window received it.
latency=""
if command -v xdotool >/dev/null; then
  export DISPLAY XAUTHORITY
  { read -r DISPLAY; read -r XAUTHORITY; } <"$work/display"
  window=$(timeout 10 xdotool search --sync --limit 1 --class '^khosob$') || {
    echo "bench: the window of khosob was not found" >&2
    exit 1
  }
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  : >"$work/sent"
  send() {
    echo "$EPOCHREALTIME $2" >>"$work/sent"
    xdotool key --clearmodifiers "$1"
    sleep 0.25
  }
  send Return measured # the test begins
  sleep 2.5            # its introduction
  for _ in $(seq "$questions"); do
    send Right measured
    send Left measured
    send Next measured # the next question
  done
  send ctrl+c unmeasured
  send y measured    # the results
  send Return measured # back to the menu
  send Escape measured
  send Escape measured
  # Each measured key: the first key the window noted after it was sent,
  # and the first frame after that. A dialog that beeps before it draws
  # (the leave question, the exit screen) answers only after its beep:
  # those keys are counted apart.
  latency=$(awk '
    FNR == NR { if ($2 == "measured") sent[++n] = $1; next }
    $2 == "key" { keys[++k] = $1 }
    $2 == "frame" { frames[++f] = $1 }
    $2 == "tone" { tones[++t] = $1 }
    END {
      ki = 1; fi = 1; ti = 1
      for (i = 1; i <= n; i++) {
        while (ki <= k && keys[ki] < sent[i]) ki++
        if (ki > k) break
        while (fi <= f && frames[fi] < keys[ki]) fi++
        if (fi > f) break
        while (ti <= t && tones[ti] < keys[ki]) ti++
        ms = (frames[fi] - keys[ki]) * 1000
        if (ti <= t && tones[ti] < frames[fi]) { beeped++; if (ms > beepWorst) beepWorst = ms }
        else d[++m] = ms
      }
      if (m == 0) exit
      for (i = 2; i <= m; i++) { v = d[i]; j = i - 1; while (j > 0 && d[j] > v) { d[j + 1] = d[j]; j-- } d[j + 1] = v }
      median = (m % 2) ? d[(m + 1) / 2] : (d[m / 2] + d[m / 2 + 1]) / 2
      printf "%.1f %.1f %d %d %.1f", median, d[m], m, beeped, beepWorst
    }' "$work/sent" "$log")
fi

# A whole test in virtual time: the CPU the headless runner needs for it.
script="Enter"
for _ in $(seq "$questions"); do script+=" Right Left PgDn"; done
script+=" Ctrl-C y Enter Esc Esc"
TIMEFORMAT="%3U %3S"
headless_cpu=$( { time "$build/khosob-headless" --dir "$work/run" --keys "$script" \
  >"$work/headless.out" 2>&1 || echo $? >"$work/headless.status"; } 2>&1 )
if [ -s "$work/headless.status" ]; then
  echo "bench: the headless test ended with code $(cat "$work/headless.status"):" >&2
  cat "$work/headless.out" >&2
  exit 1
fi

# A page with a 600 x 240 picture against one without.
# The test on paper prints its own rows.
paper_missed=0
bash scripts/bench-paper.sh "$build" || paper_missed=1
pictures=$(bash scripts/bench-pictures.sh "$build") || { echo "bench: the picture pages failed" >&2; exit 1; }

# The same test ten times with its results record and ten times without
# (KHOSOB.INI: results =), in folders side by side on the same disk.
mkdir "$work/recorded" "$work/unrecorded"
for f in data/TITLE.VUD data/HELP.TXT data/*.TST; do
  if [ -e "$f" ]; then cp "$f" "$work/recorded/" && cp "$f" "$work/unrecorded/"; fi
done
printf 'results =\n' >"$work/unrecorded/KHOSOB.INI"
ten_runs() {
  local start=$EPOCHREALTIME
  for _ in $(seq 10); do
    "$build/khosob-headless" --dir "$1" --keys "$script" >/dev/null 2>&1 || return 1
  done
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }'
}
unrecorded_s=$(ten_runs "$work/unrecorded") && recorded_s=$(ten_runs "$work/recorded") || {
  echo "bench: a recorded or unrecorded test failed" >&2
  exit 1
}

# The browser: the site built once, its figures from headless Chromium.
bash scripts/web.sh --build >/dev/null
site_kb=$(du -k build-web/site/index.html | cut -f1)
web=$(python3 scripts/bench_web.py build-web/site) || { echo "bench: the page did not start" >&2; exit 1; }

# The lab server under a room's load, serving the site just built.
lab=$(timeout 120 python3 scripts/bench_lab.py "$build/khosob-lab" build-web/site/index.html data/MAIN.TST) ||
  { echo "bench: the lab server's run failed" >&2; exit 1; }

# The teacher's report on a province's records, as a ratio to wc -l.
/usr/bin/python3 scripts/make-results.py "$work/district.csv" --records 1000000 --questions 50 --ids
best_of_five() {
  local best="" start took
  for _ in 1 2 3 4 5; do
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || { echo "bench: $* failed" >&2; exit 1; }
    took=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.6f", b - a }')
    if [ -z "$best" ] || awk -v t="$took" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$took; fi
  done
  echo "$best"
}
wc_time=$(best_of_five wc -l "$work/district.csv")
report_time=$(best_of_five "$build/khosob-tst" report "$work/district.csv")
html_time=$(best_of_five "$build/khosob-tst" report --csv "$work/items.csv" --html "$work/report.html" \
  "$work/district.csv")
# Its peak memory (the largest resident set of the process), in KB: the
# text alone, and with the page and both CSVs.
peak_kb() {
  /usr/bin/python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$@"
}
report_kb=$(peak_kb "$build/khosob-tst" report "$work/district.csv") ||
  { echo "bench: the report's memory could not be measured" >&2; exit 1; }
report_html_kb=$(peak_kb "$build/khosob-tst" report --csv "$work/items.csv" --html "$work/report.html" \
  "$work/district.csv") || { echo "bench: the report's memory could not be measured" >&2; exit 1; }

# A district's records in PostgreSQL, against psql's \copy and the files.
district=$(bash scripts/bench-district.sh "$build") || { echo "bench: the district's measure failed" >&2; exit 1; }

# Windows: the programs built with mingw-w64 (build-win), run under wine in
# the prefix of the Windows tests.
win=$root/build-win
[ -f "$win/CMakeCache.txt" ] ||
  cmake -S . -B "$win" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$win" -j"$(nproc)" --target khosob khosob-headless khosob-lab >/dev/null
(
  source tests/windows/lib.sh "$win"
  wine_prefix
  wineserver -k 2>/dev/null || true
  export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv,winepulse.drv,wineoss.drv="
  mkdir "$work/winrun"
  # The shipped files only: the runs before have made RESULTS there.
  find "$work/run" -maxdepth 1 -type f -exec cp {} "$work/winrun/" \;
  # The wine process of khosob.exe is the one started (wine execs it).
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
    cd "$1/winrun" && { wine "$2" >"$1/winout" 2>&1 & echo $! >"$1/winpid"; }
    pid=$(cat "$1/winpid")
    ticks() { sed "s/^.*) //" "/proc/$pid/stat" | awk "{print \$12 + \$13}"; }
    sleep $(( $3 + 5 ))
    [ -e "/proc/$pid/stat" ] || exit 1
    before=$(ticks)
    sleep "$4"
    [ -e "/proc/$pid/stat" ] || exit 1
    echo "$(( $(ticks) - before ))" >"$1/winrest"
    wineserver -k' _ "$work" "$win/khosob.exe" "$settle_seconds" "$rest_seconds" || true
  TIMEFORMAT="%3U %3S"
  { time wine "$win/khosob-headless.exe" --dir "$(win_path "$work/run")" --keys "$script" \
      >/dev/null 2>&1; } 2>"$work/winheadless"
  wineserver -k 2>/dev/null || true
)
# The lab server's run again, khosob-lab.exe under wine.
(
  source tests/windows/lib.sh "$win"
  wine_prefix
  timeout 150 python3 scripts/bench_lab.py "$win/khosob-lab.exe" "$root/build-web/site/index.html" \
    "$root/data/MAIN.TST" >"$work/winlab" 2>"$work/winlab.err" </dev/null || true
  wineserver -k 2>/dev/null || true
)
win_lab=$(tail -1 "$work/winlab" 2>/dev/null || true)
win_rest=$(cat "$work/winrest" 2>/dev/null || true)
win_headless=$(tail -1 "$work/winheadless" 2>/dev/null || true)
# Made only by scripts/package.sh: without it the row says so.
zip_kb=""
for zip in "$win"/khosob-*-windows.zip; do
  [ -f "$zip" ] && zip_kb=$(du -k "$zip" | cut -f1)
done

# Thai reading: each sentence file is cut into help pages of nine lines; the
# OCR tool reads the yellow lines of each page's shot and the same lines drawn
# in the yardstick font, and prints both error rates per line.
ocr_tool=${THAI_OCR:-}
for candidate in "$root/../shared/tools/thai_ocr.py" "$root/../../shared/tools/thai_ocr.py"; do
  [ -z "$ocr_tool" ] && [ -f "$candidate" ] && ocr_tool=$candidate
done
reading=""
if [ -n "$ocr_tool" ] && [ -x /usr/bin/python3 ] && command -v tesseract >/dev/null &&
  tesseract --list-langs 2>/dev/null | grep -qx tha &&
  [ -f /usr/share/fonts/X11/misc/etl16-thai.pcf.gz ] &&
  /usr/bin/python3 -c "import PIL" 2>/dev/null; then
  for set in tuned tuned2 check held unseen; do
    pages=$work/ocr-$set
    mkdir -p "$pages"
    split -l 9 "scripts/thai-pages/$set.txt" "$pages/page."
    for page in "$pages"/page.*; do
      mkdir "$page.d"
      cp data/TITLE.VUD data/MAIN.TST "$page.d/"
      "$build/khosob-tst" encode "$page" "$page.d/HELP.TXT"
      "$build/khosob-headless" --dir "$page.d" --shots "$page.d" --trace "$page.d/trace.txt" \
        --keys 'wait:12000 F1 shot:help' >/dev/null 2>&1 || true
      /usr/bin/python3 "$ocr_tool" "$page.d/help.png" "$page.d/trace.txt" 4 >>"$pages/read.txt"
    done
    # Both readings scored alike, weighted by the characters of each line.
    rates=$(/usr/bin/python3 scripts/thai-reading-score.py "$pages/read.txt") && reading+="$set $rates;"
  done
fi
# The journal where the program keeps it: on the computer's own disk.
journal_dir=${XDG_DATA_HOME:-$HOME/.local/share}/khosob/bench-journal
mkdir -p "$journal_dir"
journal=$("$build/journal_bench" "$journal_dir" 200 | awk '{ printf "%s %s ", $2, $3 }')
rm -rf "$journal_dir"
awk -v rest="$((after - before))" -v web="$web" -v site_kb="$site_kb" -v hz="$hz" -v secs="$rest_seconds" -v kb="$peak_kb" \
  -v first="$first_frame" -v latency="$latency" -v headless="$headless_cpu" -v journal="$journal" \
  -v questions="$questions" -v recorded="$recorded_s" -v unrecorded="$unrecorded_s" \
  -v wc="$wc_time" -v report="$report_time" -v html="$html_time" -v reportkb="$report_kb" -v reporthtmlkb="$report_html_kb" -v reading="$reading" -v lab="$lab" -v winlab="$win_lab" -v pictures="$pictures" \
  -v winrest="$win_rest" -v winheadless="$win_headless" -v zipkb="$zip_kb" -v district="$district" 'BEGIN {
  missed = 0
  row("measure", "result", "goal")
  if (first == "") { row("first menu frame", "none seen", "< 100 ms"); missed = 1 }
  else { row("first menu frame", sprintf("%.1f ms", first), "< 100 ms"); if (first >= 100) missed = 1 }
  if (latency == "") row("key to frame", "skipped (xdotool missing)", "< 16 ms")
  else {
    split(latency, l, " ")
    row("key to frame, median/worst", sprintf("%.1f / %.1f ms (%d keys)", l[1], l[2], l[3]), "< 16 ms")
    if (l[2] >= 16) missed = 1
    if (l[4] > 0)
      row("  after a beep-first dialog", sprintf("%.1f ms worst (%d keys)", l[5], l[4]), "(its 100 ms beep comes first)")
  }
  split(journal, jn, " ")
  row("journal per answer, median/worst", sprintf("%.2f / %.2f ms (%.1f x a plain write)", jn[1], jn[2], jn[1] / jn[5]), "worst < 16 ms")
  if (jn[2] >= 16) missed = 1
  row("  a clock line, median/worst", sprintf("%.3f / %.3f ms", jn[3], jn[4]), "-")
  share = rest * 1000 / hz / (secs * 10)
  row("idle CPU, " secs " s on the menu", sprintf("%.2f%% of a core", share), "< 1%")
  if (share >= 1) missed = 1
  row("peak memory (VmHWM)", sprintf("%.1f MB", kb / 1024), "< 40 MB")
  if (kb / 1024 >= 40) missed = 1
  split(headless, h, " ")
  row("headless test, " questions " questions", sprintf("%.0f ms CPU", (h[1] + h[2]) * 1000), "-")
  split(pictures, p, " ")
  row("key to page, 600 x 240 picture", sprintf("%.2f x the page without (%.0f / %.0f us)", p[1], p[2], p[3]), "-")
  row("results record, 10 tests", sprintf("%.2f x the time without", recorded / unrecorded), "-")
  ratio = report / wc
  row("report / wc -l, 1,000,000 records", sprintf("%.1f times (%.0f / %.1f ms)", ratio, report * 1000, wc * 1000), "<= 15 times")
  if (ratio > 15) missed = 1
  row("  with --csv --html", sprintf("%.1f times (%.0f ms)", html / wc, html * 1000), "-")
  row("  its peak memory", sprintf("%.0f MB", reportkb / 1024), "< 150 MB")
  if (reportkb / 1024 >= 150) missed = 1
  row("  its peak memory with --csv --html", sprintf("%.0f MB", reporthtmlkb / 1024), "< 150 MB")
  if (reporthtmlkb / 1024 >= 150) missed = 1
  split(district, d, " ")
  row("district upload, 1,000,000", sprintf("%.1f x \\copy (%.1f / %.1f s)", d[1] / d[2], d[1], d[2]), "-")
  row("  report --from", sprintf("%.1f x the files (%.1f / %.1f s)", d[3] / d[4], d[3], d[4]), "-")
  row("  memory, upload / report --from", sprintf("%.0f / %.0f MB", d[5] / 1024, d[6] / 1024), "< 200 MB")
  if (d[5] / 1024 >= 200 || d[6] / 1024 >= 200) missed = 1
  split(web, w, " ")
  row("web: first menu frame", sprintf("%.1f ms", w[1]), "< 1000 ms")
  if (w[1] >= 1000) missed = 1
  row("web: site size", sprintf("%d KB in one file", site_kb), "< 2 MB")
  if (site_kb >= 2048) missed = 1
  row("web: check and preview, 1,000 questions", sprintf("%.1f / %.1f ms median/worst", w[5], w[6]), "< 16 ms")
  if (w[6] >= 16) missed = 1
  row("  the whole keystroke, with the edit", sprintf("%.1f ms median", w[8]), "-")
  row("web: report page, 1,000 records", sprintf("%.0f ms", w[7]), "< 1000 ms")
  if (w[7] >= 1000) missed = 1
  row("web: idle CPU, the page itself", sprintf("%.2f%% of a core", w[2]), "< 1%")
  if (w[2] >= 1) missed = 1
  webRatio = w[4] > 0 ? w[3] / w[4] : 0
  row("web: idle CPU, all of Chromium", sprintf("%.2f%% (yardstick %.2f%%): %.2f x", w[3], w[4], webRatio), "< 2 x")
  if (webRatio >= 2) missed = 1
  if (winrest == "") row("Windows: idle CPU under wine", "not measured (the program ended)", "-")
  else {
    winShare = winrest * 1000 / hz / (secs * 10)
    row("Windows: idle CPU under wine", sprintf("%.2f%% of a core: %.1f x Linux", winShare,
        share > 0 ? winShare / share : 0), "-")
  }
  if (winheadless == "") row("Windows: headless test", "not measured", "-")
  else {
    split(winheadless, wh, " ")
    linuxMs = (h[1] + h[2]) * 1000
    winMs = (wh[1] + wh[2]) * 1000
    row("Windows: headless test, wine", sprintf("%.0f ms CPU: %.1f x Linux", winMs,
        linuxMs > 0 ? winMs / linuxMs : 0), "-")
  }
  row("Windows: zip size", zipkb == "" ? "skipped (scripts/package.sh makes it)" : sprintf("%d KB", zipkb), "-")
  split(lab, b, " ")
  if (winlab == "") { for (i = 1; i <= 10; i++) c[i] = "-"; wine = 0 } else { split(winlab, c, " "); wine = 1 }
  row("lab: 1,000 hand-ins in 0.5 s", sprintf("%d whole, %d doubled", b[1], b[2]), "1000, 0")
  if (b[1] != 1000 || b[2] != 0) missed = 1
  if (wine) row("  khosob-lab.exe under wine", sprintf("%d whole, %d doubled", c[1], c[2]), "-")
  row("lab: slowest answer", sprintf("%.1f ms (median %.1f, alone %.1f)", b[3], b[4], b[5]), "< 100 ms")
  if (b[3] >= 100) missed = 1
  if (wine) row("  khosob-lab.exe under wine", sprintf("%.1f ms (median %.1f, alone %.1f)", c[3], c[4], c[5]), "-")
  row("lab: a page beside 200 slow heads", sprintf("%.1f ms", b[6]), "< 100 ms")
  if (b[6] >= 100) missed = 1
  if (wine) row("  khosob-lab.exe under wine", sprintf("%.1f ms", c[6]), "-")
  row("lab: hand-in beside a flood", b[9] < 0 ? "not written" : sprintf("%.1f ms (%d flood requests)", b[9], b[10]), "< 1000 ms")
  if (b[9] < 0 || b[9] >= 1000) missed = 1
  if (wine) row("  khosob-lab.exe under wine", c[9] < 0 ? "not written" : sprintf("%.1f ms (%d flood requests)", c[9], c[10]), "-")
  row("lab: 40 boards at rest, CPU", sprintf("%.2f%% of a core", b[7]), "< 1%")
  if (b[7] >= 1) missed = 1
  if (wine) row("  khosob-lab.exe under wine", sprintf("%.2f%% of a core", c[7]), "-")
  row("lab: 40 boards at rest, memory", sprintf("%.1f MB", b[8] / 1024), "< 30 MB")
  if (b[8] / 1024 >= 30) missed = 1
  if (wine) row("  khosob-lab.exe under wine", sprintf("%.1f MB", c[8] / 1024), "-")
  if (!wine) row("  khosob-lab.exe under wine", "not measured", "-")
  if (reading == "") row("Thai reading (OCR)", "skipped (tools missing)", "<= 0.6 of etl16-thai")
  else {
    n = split(reading, sets, ";")
    for (i = 1; i < n; i++) {
      split(sets[i], s, " ")
      ratio = s[3] > 0 ? s[2] / s[3] : 0
      tuned = s[1] ~ /^tuned/
      row("Thai reading, " s[1] " pages", sprintf("CER %.1f%% / %.1f%% = %.2f", s[2], s[3], ratio),
          tuned ? "- (drawn against)" : "<= 0.6 of etl16-thai")
      if (!tuned && ratio > 0.6) missed = 1
    }
  }
  if (missed) { print "bench: a goal is missed"; exit 1 }
  print "bench: every goal met"
}
function row(a, b, c) { printf "%-32s %-30s %s\n", a, b, c }'
[ "$paper_missed" = 0 ] || { echo "bench: a goal of the test on paper is missed"; exit 1; }
