// A results file read as a stream, in pieces let go of as they are read:
// the same records and notes as reading it whole, and every byte told as
// read once.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "report_fixture.h"
#include "teacher/report/records.h"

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

}  // namespace
