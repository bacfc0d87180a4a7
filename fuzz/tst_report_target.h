// The teacher's report reading a results file (and a roster) of any bytes:
// every record it keeps is whole, and the figures and the three outputs
// are made from them without a fault.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "teacher/report/report.h"

namespace fuzzsupport {

inline int FuzzTstReport(const uint8_t* data, size_t size) {
  const std::string bytes(Bytes(data, size));
  std::vector<tst::ResultRecord> records;
  std::vector<tst::ReadNote> notes;
  tst::ReadResults(bytes, "R.csv", records, notes);
  int lastLine = 0;
  for (const tst::ResultRecord& r : records) {
    FUZZ_CHECK(r.line >= lastLine);  // a lone carriage return ends a record inside a line
    lastLine = r.line;
    FUZZ_CHECK(!r.answers.empty() && r.answers.size() == r.keys.size());
    FUZZ_CHECK(r.right >= 0 && r.right <= r.questions && r.band >= 1 && r.band <= 5);
  }
  for (const tst::ReadNote& n : notes) FUZZ_CHECK(!n.message.empty() && n.line >= 0);

  tst::Roster roster;
  tst::ReadRoster(bytes, "ROSTER.csv", roster, notes);

  // The records of the first test and content, as the report groups them.
  std::vector<const tst::ResultRecord*> group;
  for (const tst::ResultRecord& r : records)
    if (r.testSha256 == records.front().testSha256) group.push_back(&r);
  if (group.empty()) return 0;
  const tst::TestAnalysis t = tst::Analyse(group, {4, 5, 3});
  FUZZ_CHECK(t.records == static_cast<int>(group.size()));
  for (const tst::ItemAnalysis& item : t.items) {
    FUZZ_CHECK(item.drawn >= 0 && item.drawn <= t.records);
    if (!item.hasFigures) continue;
    FUZZ_CHECK(item.p >= 0 && item.p <= 1 && item.r >= -1 && item.r <= 1);
    FUZZ_CHECK(item.group >= 1 && item.group <= item.drawn);
  }
  static std::FILE* sink = std::fopen("/dev/null", "w");
  tst::PrintTextReport(t, roster, sink);
  const std::string csv = tst::ItemsCsv(t);
  FUZZ_CHECK(csv.rfind("\xEF\xBB\xBFquestion,key,p,r,", 0) == 0);
  std::vector<std::string> skipped;
  for (const tst::ReadNote& n : notes) skipped.push_back(tst::NoteText(n));
  const std::string html = tst::HtmlReport(t, roster, skipped);
  FUZZ_CHECK(html.find("<script") == std::string::npos);
  return 0;
}

}  // namespace fuzzsupport
