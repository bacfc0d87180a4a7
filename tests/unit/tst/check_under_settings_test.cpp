// The check under the settings beside a test: a bank for a draw, and the
// questions whose answers keep their order.
#include "teacher/check_under_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "teacher/check.h"
#include "tst_fixture.h"

using tstfixture::Dc;
using tstfixture::Goods;
using tstfixture::Record;

namespace {

ClassroomSettings Settings(int draw, bool shuffle) {
  ClassroomSettings s;
  s.drawQuestions = draw;
  s.shuffleAnswers = shuffle;
  return s;
}

// CheckLoaded has to run first: it makes the report that CheckWithSettings then changes in place,
// so the caller gets the outcome of both steps in one report.
tst::CheckReport CheckUnder(const std::string& path, const ClassroomSettings& settings) {
  const tst::LoadedTest test = tst::ReadAsProgram(path);
  tst::CheckReport report = tst::CheckLoaded(test, false);
  tst::CheckWithSettings(path, test, settings, report);
  return report;
}

std::vector<int> LinesOf(const std::vector<tst::Finding>& list) {
  std::vector<int> lines;
  for (const auto& f : list) lines.push_back(f.line);
  return lines;
}

}  // namespace

TEST(CheckUnderSettings, ABankAgainstTheNumberDrawn) {
  tstfixture::TempDir dir;
  struct Case {
    const char* what;
    int questions;  // in the file
    int draw;
    std::vector<int> lines;  // of the findings
    const char* says;        // in the first
    // The smaller of bank and draw: 12 questions with a draw of 20 show 12. Without a draw a
    // session stops at 50, so 60 questions show 50.
    int shown;               // the questions a session shows
  } cases[] = {
      {"a bank to draw from", 200, 20, {}, nullptr, 20},
      {"a bank smaller than the draw", 12, 20, {1}, "fewer than the 20", 12},
      {"a bank of exactly the draw", 20, 20, {}, nullptr, 20},
      {"a bank past its limit", 1003, 50, {10001}, "after its 1000th", 50},
      {"a test past 50 without a draw", 60, 0, {501}, "questions = N in KHOSOB.INI", 50},
      {"a test of 50 without a draw", 50, 0, {}, nullptr, 50},
  };
  for (const auto& c : cases) {
    const std::string path = dir.Write("T.TST", Goods(c.questions));
    const tst::CheckReport r = CheckUnder(path, Settings(c.draw, false));
    EXPECT_EQ(LinesOf(r.findings), c.lines) << c.what;
    // A null says means no finding is expected. The test for empty keeps findings[0] from being
    // read when the comparison above has failed, as EXPECT_EQ does not stop the test.
    if (c.says && !r.findings.empty())
      EXPECT_NE(r.findings[0].message.find(c.says), std::string::npos)
          << c.what << ": " << r.findings[0].message;
    EXPECT_EQ(r.questions, c.shown) << c.what;
    EXPECT_TRUE(r.notes.empty()) << c.what;
  }
}

TEST(CheckUnderSettings, NotesTheQuestionsWhoseAnswersKeepTheirOrder) {
  tstfixture::TempDir dir;
  // Questions 2 to 5 each carry a different reason to keep their order. Question 1 is free to move
  // and question 6 has a single answer, so neither gets a note.
  const std::string file =
      Record({"moves", "A. one", "B. two", "C. three"}, "B") +
      Record({"marked", "A. one", "B. two", "C. three"}, "B=") +
      Record({Dc("ข้อใดถูก"), Dc("ก. หนึ่ง"), Dc("ข. สอง"), Dc("ค. ถูกทุกข้อ")}, Dc("ค")) +
      Record({"repeats", "A. one", "A. two", "B. three"}, "B") +
      Record({"a line after", "A. one", "B. two", "C. three", "(two marks)"}, "B") +
      Record({"one answer", "A. one"}, "A");
  const std::string path = dir.Write("T.TST", file);

  const tst::CheckReport r = CheckUnder(path, Settings(0, true));
  EXPECT_EQ(LinesOf(r.notes), (std::vector<int>{11, 21, 31, 41}));
  const char* says[] = {"ends with \"=\"", "\"ค. ถูกทุกข้อ\" speaks of the others", "the same label",
                        "a line that is no answer"};
  for (size_t i = 0; i < r.notes.size() && i < 4; ++i) {
    EXPECT_NE(r.notes[i].message.find(says[i]), std::string::npos) << r.notes[i].message;
    // rfind with position 0 matches only at the start of the message. Question 1 has no note, so i
    // = 0 belongs to question 2.
    EXPECT_EQ(r.notes[i].message.rfind("question " + std::to_string(i + 2) + " keeps", 0), 0u)
        << r.notes[i].message;
  }

  // Without the setting the order is the file's anyway: nothing to note, and
  // the mark on a key line is no finding either way.
  const tst::CheckReport off = CheckUnder(path, Settings(0, false));
  EXPECT_TRUE(off.notes.empty());
  for (const auto* report : {&r, &off})
    for (const auto& f : report->findings) EXPECT_NE(f.line, 20) << f.message;

  // With a draw every question of the bank is looked at, past the 50th too.
  const std::string bank = dir.Write("B.TST", Goods(59) + Record({"Q60", "A. x", "B. y"}, "A="));
  const tst::CheckReport drawn = CheckUnder(bank, Settings(10, true));
  EXPECT_EQ(LinesOf(drawn.notes), (std::vector<int>{591}));
}

TEST(CheckUnderSettings, NoSettingsFileMeansTheDefaults) {
  tstfixture::TempDir dir;
  const std::string path = dir.Write("T.TST", Goods(2));
  const ClassroomSettings s = tst::SettingsBeside(path);
  EXPECT_EQ(s.drawQuestions, 0);
  EXPECT_FALSE(s.shuffleAnswers);
  EXPECT_EQ(s.timeLimitMinutes, 0);
}
