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
  // Read in two pieces cut in the middle, the file gives the same records.
  {
    std::vector<std::vector<tst::ResultRecord>> batches;
    std::vector<tst::ReadNote> cutNotes;
    tst::ReadResultsBatchesCut(bytes, "R.csv", {bytes.size() / 2}, batches, cutNotes);
    size_t n = 0;
    for (const auto& batch : batches) n += batch.size();
    FUZZ_CHECK(n == records.size() && cutNotes.size() == notes.size());
  }

  tst::Roster roster;
  tst::ReadRoster(bytes, "ROSTER.csv", roster, notes);

  // The records of the first test and content, as the report groups them.
  std::vector<const tst::ResultRecord*> group;
  for (const tst::ResultRecord& r : records)
    if (r.testSha256 == records.front().testSha256) group.push_back(&r);
  if (group.empty()) return 0;
  std::vector<tst::Repeat> repeats;
  std::vector<const tst::ResultRecord*> order;
  const std::vector<const tst::ResultRecord*> counted = tst::FirstOfEach(group, repeats, &order);
  FUZZ_CHECK(counted.size() + repeats.size() == group.size() && order.size() == counted.size());
  group = counted;
  const tst::TestAnalysis t = tst::Analyse(group, {4, 5, 3}, &order);
  FUZZ_CHECK(t.records == static_cast<int>(group.size()));
  for (const tst::ItemAnalysis& item : t.items) {
    FUZZ_CHECK(item.drawn >= 0 && item.drawn <= t.records);
    if (!item.hasFigures) continue;
    FUZZ_CHECK(item.p >= 0 && item.p <= 1 && item.r >= -1 && item.r <= 1);
    FUZZ_CHECK(item.group >= 1 && item.group <= item.drawn);
    FUZZ_CHECK(!item.hasR || item.drawn >= tst::kFewestForR);
  }
  static std::FILE* sink = std::fopen("/dev/null", "w");
  tst::PrintTextReport(t, roster, sink);
  tst::ReportFacts facts;
  facts.labelStyles = {4, 2, 3};
  facts.repeats = repeats;
  facts.rosterName = "ROSTER.csv";
  facts.pageListLimit = 2;
  tst::PrintTextReport(t, roster, facts, sink);
  FUZZ_CHECK(tst::HtmlReport(t, roster, facts, {}).find("<script") == std::string::npos);
  FUZZ_CHECK(tst::ClassListCsv(t, roster, facts).rfind("\xEF\xBB\xBFstudent_id,", 0) == 0);
  const std::string csv = tst::ItemsCsv(t);
  FUZZ_CHECK(csv.rfind("\xEF\xBB\xBFquestion,key,p,r,", 0) == 0);
  std::vector<std::string> skipped;
  for (const tst::ReadNote& n : notes) skipped.push_back(tst::NoteText(n));
  const std::string html = tst::HtmlReport(t, roster, skipped);
  FUZZ_CHECK(html.find("<script") == std::string::npos);
  return 0;
}

}  // namespace fuzzsupport
