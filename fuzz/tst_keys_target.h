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
#include "teacher/report/indicators.h"
#include "teacher/report/report.h"
#include "teacher/report/rescore.h"
#include "teacher/report/rescore_form.h"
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

  // The bytes as results too, scored again by their own changes and by a
  // form's, and reported with indicators and the B index.
  std::vector<tst::ResultRecord> records;
  tst::ReadResults(bytes, "R.csv", records, notes);
  std::vector<const tst::ResultRecord*> group;
  for (const tst::ResultRecord& r : records)
    if (r.testSha256 == records.front().testSha256) group.push_back(&r);
  if (group.empty()) return 0;
  std::vector<tst::Repeat> repeats;
  group = tst::FirstOfEach(group, repeats);
  const tst::Rescore form =
      tst::RescoreFromForm({{"rescore", "1"}, {"k1", "2"}, {"k1", "3"}, {"d2", "1"}, {"k9", "5"}},
                           tst::RecordedKeys(group), "form");
  for (const tst::KeyChange& c : form.changes) rescore.Set(c);
  const std::shared_ptr<tst::RescoredRecords> rescored = tst::RescoreRecords(group, rescore);
  std::vector<const tst::ResultRecord*> copies;
  for (const tst::ResultRecord& r : rescored->records) {
    FUZZ_CHECK(r.right >= 0 && r.right <= r.questions && r.band >= 1 && r.band <= 5);
    copies.push_back(&r);
  }
  tst::TestAnalysis t = tst::Analyse(copies, {4, 5, 3}, nullptr, &rescore);
  t.changes = rescore.changes;
  t.rescored = rescored;
  tst::AddBIndex(t, 60);
  for (const tst::ItemAnalysis& item : t.items) {
    if (item.hasFigures) FUZZ_CHECK(item.p >= 0 && item.p <= 1 && item.r >= -1 && item.r <= 1);
    if (item.hasB) FUZZ_CHECK(item.b >= -1 && item.b <= 1);
  }
  tst::ReportFacts facts;
  facts.criterion = true;
  facts.rescoreAction = "/board/report/0";
  facts.pageListLimit = 3;
  for (size_t q = 0; q < t.items.size(); ++q)
    facts.indicatorCodes.push_back({q % 2 ? "ก" : "<u id=code>", "x"});
  const tst::IndicatorReport indicators = tst::AnalyseIndicators(t, facts.indicatorCodes, 60);
  for (const tst::IndicatorFigures& f : indicators.indicators)
    FUZZ_CHECK(f.reached <= f.students && f.meanPercent >= 0 && f.meanPercent <= 100);
  static std::FILE* sink = std::fopen("/dev/null", "w");
  tst::Roster roster;
  tst::PrintTextReport(t, roster, facts, sink);
  const std::string html = tst::HtmlReport(t, roster, facts, {});
  FUZZ_CHECK(html.find("<script") == std::string::npos &&
             html.find("<u id=code>") == std::string::npos);
  FUZZ_CHECK(tst::IndicatorsCsv(t, indicators, roster).rfind("\xEF\xBB\xBFstudent_id,", 0) == 0);
  FUZZ_CHECK(tst::ClassListCsv(t, roster, facts).rfind("\xEF\xBB\xBFstudent_id,", 0) == 0);
  tst::ItemsCsv(t);
  return 0;
}

}  // namespace fuzzsupport
