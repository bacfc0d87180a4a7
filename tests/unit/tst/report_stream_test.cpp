// A results file read as a stream, in pieces let go of as they are read:
// the same records and notes as reading it whole, and every byte told as
// read once.
#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "report_fixture.h"
#include "teacher/report/records.h"
#include "teacher/report/report.h"

namespace {

using reportfixture::Line;
using reportfixture::Rec;

TEST(ReportStream, PiecesGiveTheRecordsOfTheWholeFile) {
  // Some ten megabytes: pieces of a few. A damaged line and a record whose
  // quoted field runs over a line end stand among them.
  std::string text = "\xEF\xBB\xBF" + reportfixture::kHeader;
  for (int i = 0; i < 45000; ++i) {
    text += Line({std::to_string(100000 + i), i % 50 + 1, "1234", "1234"});
    if (i == 20000) text += "1,2026-01-05T09:04:00+07:00,cut short\n";
  }
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"records on single lines", text},
      {"a quoted field over a line end", text + "1,\"a\nb\",x\n"},
  };
  for (const Case& c : cases) {
    std::vector<tst::ResultRecord> whole;
    std::vector<tst::ReadNote> wholeNotes;
    tst::ReadResults(c.text, "R.csv", whole, wholeNotes);
    std::vector<std::vector<tst::ResultRecord>> batches;
    std::vector<tst::ReadNote> notes;
    std::mutex told;
    size_t bytesTold = 0;
    tst::ReadResultsStream(c.text, "R.csv", batches, notes, [&](std::string_view piece) {
      std::lock_guard lock(told);
      EXPECT_GE(piece.data(), c.text.data());
      EXPECT_LE(piece.data() + piece.size(), c.text.data() + c.text.size());
      bytesTold += piece.size();
    });
    std::vector<const tst::ResultRecord*> read;
    for (const auto& batch : batches)
      for (const tst::ResultRecord& r : batch) read.push_back(&r);
    ASSERT_EQ(read.size(), whole.size()) << c.what;
    EXPECT_GT(batches.size(), 1u) << c.what;
    for (size_t i = 0; i < whole.size(); ++i) {
      EXPECT_EQ(read[i]->line, whole[i].line) << c.what;
      EXPECT_EQ(read[i]->studentId, whole[i].studentId) << c.what;
      EXPECT_EQ(read[i]->answers, whole[i].answers) << c.what;
    }
    ASSERT_EQ(notes.size(), wholeNotes.size()) << c.what;
    for (size_t i = 0; i < notes.size(); ++i)
      EXPECT_EQ(tst::NoteText(notes[i]), tst::NoteText(wholeNotes[i])) << c.what;
    EXPECT_EQ(bytesTold, c.text.size()) << c.what;
  }
}

// A district's class list is written in rounds of slices on several cores:
// every candidate once, in the class list's order, over many rounds.
TEST(ReportStream, ADistrictsClassListHoldsEveryCandidateOnceInOrder) {
  constexpr int kCandidates = 140000;
  std::string text = "\xEF\xBB\xBF" + reportfixture::kHeader;
  // Written from the highest number down, so that the list's order is not
  // the file's.
  for (int i = kCandidates - 1; i >= 0; --i)
    text += Line({std::to_string(100000 + i), i % 50 + 1, i % 3 ? "1234" : "1243", "1234"});
  const reportfixture::Read read(text);
  ASSERT_EQ(read.records.size(), static_cast<size_t>(kCandidates));
  const tst::TestAnalysis t = tst::Analyse(read.All(), {});
  const tst::ReportFacts facts;

  // The class list's own CSV: a line per candidate, by student number.
  const std::string csv = tst::ClassListCsv(t, tst::Roster{}, facts);
  std::istringstream csvLines(csv);
  std::string line;
  std::getline(csvLines, line);  // the header
  int row = 0;
  for (; std::getline(csvLines, line); ++row) {
    const std::string right = row % 3 ? "4" : "2";
    const std::string wanted = std::to_string(100000 + row) + ",,," + right + ",4,";
    ASSERT_EQ(line.substr(0, wanted.size()), wanted) << "row " << row;
    ASSERT_EQ(line.substr(line.size() - 1), "\r") << "row " << row;
  }
  EXPECT_EQ(row, kCandidates);

  // The text report's list: the same numbers in the same order.
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  tst::PrintTextReport(t, tst::Roster{}, facts, out);
  std::rewind(out);
  std::string printed;
  char buffer[1 << 16];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) printed.append(buffer, n);
  std::fclose(out);
  std::istringstream textLines(printed);
  int next = 0;
  while (std::getline(textLines, line))
    if (line.rfind(std::to_string(100000 + next) + " ", 0) == 0) ++next;
  EXPECT_EQ(next, kCandidates);
}

}  // namespace
