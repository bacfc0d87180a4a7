#!/usr/bin/env bash
# The teacher's tool speaks Thai when the language asked for is Thai (the
# first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set begins with
# "th"), whether or not the Thai locale is installed, and English otherwise;
# FILE:LINE: stays as it is.
set -euo pipefail
build=$1
tool=$build/khosob-tst
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "tst language: $*"; exit 1; }

# A key that names no answer.
printf 'Q\nA. one\nB. two\nC. three\n\n\n\n\n\nX\n' >"$work/KEY.TST"
run() { env -i PATH=/usr/bin:/bin "$@" "$tool" check "$work/KEY.TST" 2>&1 || true; }
thai_lang=$(run LANG=th_TH.UTF-8)
thai_language=$(run LANGUAGE=th LANG=C)
english=$(run LANG=C)
english_first=$(run LANGUAGE=en:th LANG=th_TH.UTF-8)
for out in "$thai_lang" "$thai_language"; do
  grep -q "^$work/KEY.TST:10: บรรทัดเฉลยของข้อ 1 ขึ้นต้นด้วย \"X\"" <<<"$out" || fail "not in Thai: $out"
  grep -q "ไม่มีอะไรต้องแก้\|พบ 1 จุด" <<<"$out" || fail "the summary is not in Thai: $out"
done
for out in "$english" "$english_first"; do
  grep -q "^$work/KEY.TST:10: the key line of question 1 begins with \"X\", which names no answer" \
    <<<"$out" || fail "not in English: $out"
done
# The usage in Thai: every command at one column and every description at
# another, as a terminal draws Thai (a mark above or below a letter takes no
# cell); and the commands at one column even where each mark takes a cell
# (as some consoles and editors count), so no Thai stands before them.
usage=$(env -i PATH=/usr/bin:/bin LANGUAGE=th "$tool" 2>&1 || true)
python3 - "$usage" <<'CHECK' || fail "the Thai usage is out of line: $usage"
import re, sys, unicodedata
lines = [l for l in sys.argv[1].split("\n") if "khosob-tst " in l and "--html" not in l]
for marks_take_a_cell in (False, True):
    def cells(s):
        return len(s) if marks_take_a_cell else sum(unicodedata.category(c) != "Mn" for c in s)
    commands = {cells(l[:l.index("khosob-tst ")]) for l in lines}
    described = set()
    for l in lines:
        m = re.search(r"\S {2,}(\S)", l)
        if m:
            described.add(cells(l[:m.start(1)]))
    if len(commands) != 1 or (len(described) != 1 and not marks_take_a_cell):
        sys.exit(f"marks take a cell: {marks_take_a_cell}: commands at {commands}, "
                 f"descriptions at {described}")
CHECK
echo "tst language: ok"
