// The report's changes of key (KEYS.CSV and the --key and --drop texts) and
// the indicator lines of a question, of any bytes: a change names a
// question from 1 and answers 1 to 5 or a drop; a record scored again keeps
// its right answers within its questions; an indicator line's codes are
// whole, and a question with its indicator lines emptied has none left.
#pragma once

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "teacher/aiken.h"
#include "teacher/report/rescore.h"
#include "testengine/question_indicators.h"

namespace fuzzsupport {

inline int FuzzTstKeys(const uint8_t* data, size_t size) {
  const std::string_view bytes = Bytes(data, size);
  tst::Rescore rescore;
  std::vector<tst::ReadNote> notes;
  tst::ReadKeysCsv(bytes, "KEYS.CSV", rescore, notes);
  int last = 0;
  for (const tst::KeyChange& c : rescore.changes) {
    FUZZ_CHECK(c.question > last);  // one per question, in order
    last = c.question;
    FUZZ_CHECK(c.dropped ? c.accepted == 0 : c.accepted != 0 && (c.accepted & ~0x3Eu) == 0);
  }
  for (const tst::ReadNote& n : notes) FUZZ_CHECK(!n.message.empty() && n.line >= 1);
  tst::KeyChange option;
  std::string error;
  if (tst::ParseKeyOption(bytes, option, error))
    FUZZ_CHECK(option.question >= 1 && option.accepted != 0 && (option.accepted & ~0x3Eu) == 0);
  else
    FUZZ_CHECK(!error.empty());
  if (tst::ParseDropOption(bytes, option, error)) FUZZ_CHECK(option.dropped);

  // A record of the input's first bytes as its answers, scored again.
  std::string answers, keys;
  for (size_t i = 0; i < size && i < 60; ++i) {
    answers += "-12345."[data[i] % 7];
    keys += "-12345"[(data[i] / 7) % 6];
  }
  if (!answers.empty()) {
    tst::ResultRecord r;
    r.band = 5;  // as read: never 0
    r.answers = answers;
    r.keys = keys;
    for (size_t i = 0; i < answers.size(); ++i) {
      r.questions += answers[i] != '.';
      r.right += answers[i] != '.' && answers[i] == keys[i] && keys[i] != '-';
    }
    const tst::Rescored s = tst::RescoreOne(r, rescore);
    FUZZ_CHECK(s.right >= 0 && s.right <= s.questions && s.questions <= r.questions);
    FUZZ_CHECK(s.percent >= 0 && s.percent <= 100 && s.band >= 1 && s.band <= 5);
  }

  // The bytes as the nine lines of a question.
  QuestionRecord record;
  int line = 1;
  for (size_t i = 0; i < size && line <= kTextLines; ++i) {
    if (data[i] == '\n') {
      ++line;
      continue;
    }
    record.Lines[line].Append(data[i]);
  }
  for (const std::string& code : IndicatorCodes(record)) {
    FUZZ_CHECK(!code.empty());
    FUZZ_CHECK(code.find(' ') == std::string::npos);
  }
  HideIndicatorLines(record);
  FUZZ_CHECK(IndicatorCodes(record).empty());
  // The same codes as a line of UTF-8 text, as the imports write it.
  const std::string codes = tst::IndicatorLineOf(bytes);
  FUZZ_CHECK(codes.empty() || tst::IsIndicatorText(codes));
  return 0;
}

}  // namespace fuzzsupport
