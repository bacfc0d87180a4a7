// A test into Aiken text and back: the text reads as the teacher wrote it,
// lines of Thai are joined by where its words break, text after the answers
// stays question text, and the questions come back the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "teacher/aiken.h"
#include "teacher/check.h"
#include "teacher/page_room.h"
#include "teacher/thaiwrap.h"
#include "tst_fixture.h"

using tstfixture::Dc;
using tstfixture::Record;

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::vector<int> LinesOf(const std::vector<tst::LineNote>& notes) {
  std::vector<int> lines;
  for (const auto& n : notes) lines.push_back(n.line);
  return lines;
}

}  // namespace

TEST(ToAiken, JoinsTwoLinesWithABlankUnlessTheBreakStandsForNothing) {
  // 12 words of 6 cells and one of 2: 74 cells, and the next word takes 6.
  const std::string full = Repeat("นักเรียน", 12) + "ไป";
  struct Case {
    const char* what;
    std::string before, after;
    bool joined;
  };
  const Case cases[] = {
      {"two sentences", "น้ำเดือดที่อุณหภูมิเท่าใด", "เมื่ออยู่ที่ระดับน้ำทะเล", false},
      {"a short line broken between words", "นักเรียนไป", "โรงเรียน", false},
      {"a word broken in two", "นักเรียนไปโรงเรี", "ยนทุกวัน", true},
      {"a full line broken between words", full, "โรงเรียนทุกวัน", true},
      {"a full line of an answer", "ก. " + Repeat("นักเรียน", 11) + "ไป", "โรงเรียน", true},
      {"English", "Which of these", "is a mixture?", false},
      {"Thai, then a number", "อุณหภูมิ", "100 องศา", false},
      {"a number, then Thai", "ที่ 100", "องศา", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tst::BreakJoinsWithoutBlank(Dc(c.before), Dc(c.after), tst::kQuestionCells,
                                          tst::kWrittenLineBytes),
              c.joined)
        << c.what;
}

TEST(ToAiken, AThaiTestComesBackTheSameThroughAiken) {
  const std::string test =
      // Two sentences on two lines, and text after the answers.
      Record({Dc("น้ำบริสุทธิ์เดือดที่อุณหภูมิเท่าใด"), Dc("เมื่ออยู่ที่ระดับน้ำทะเล"), Dc("ก. 0°C"), Dc("ข. 50°C"),
              Dc("ค. 100°C"), Dc("ง. 212°C"), "", Dc("(ตอบเป็นองศาเซลเซียส)")},
             Dc("ค")) +
      // An answer that goes on, indented, on the next line.
      Record({"Which is a mixture?", "A. salt water, which is", "      a solution", "B. pure water",
              "C. gold"},
             "A") +
      // Six answers: the page and Aiken hold five.
      Record({"Q", "A. 1", "B. 2", "C. 3", "D. 4", "E. 5", "A. 6"}, "A") +
      // The signs of science and maths.
      Record({Dc("ถ้า x² = 9 และ x ≥ 0 แล้ว x มีค่าเท่าใด"), Dc("ก. 3"), Dc("ข. -3"), Dc("ค. ±3"),
              Dc("ง. 9÷3")},
             Dc("ก"));
  const std::string aiken =
      "น้ำบริสุทธิ์เดือดที่อุณหภูมิเท่าใด เมื่ออยู่ที่ระดับน้ำทะเล (ตอบเป็นองศาเซลเซียส)\n"
      "A. 0°C\nB. 50°C\nC. 100°C\nD. 212°C\nANSWER: C\n\n"
      "Which is a mixture?\nA. salt water, which is a solution\nB. pure water\nC. gold\n"
      "ANSWER: A\n\n"
      "ถ้า x² = 9 และ x ≥ 0 แล้ว x มีค่าเท่าใด\nA. 3\nB. -3\nC. ±3\nD. 9÷3\nANSWER: A\n";
  tstfixture::TempDir dir;
  std::vector<tst::LineNote> leftOut;
  int written = 0;
  EXPECT_EQ(tst::TestToAiken(tst::ReadAsProgram(dir.Write("FIRST.TST", test)), leftOut, written),
            aiken);
  EXPECT_EQ(written, 3);
  EXPECT_EQ(LinesOf(leftOut), std::vector<int>{27});  // the sixth answer
  ASSERT_FALSE(leftOut.empty());
  EXPECT_NE(leftOut[0].message.find("6 answer lines"), std::string::npos) << leftOut[0].message;

  std::vector<tst::LineNote> notes;
  leftOut.clear();
  const std::string again = tst::AikenToTest(aiken, leftOut, notes, written);
  EXPECT_EQ(written, 3);
  EXPECT_TRUE(leftOut.empty());
  const std::string path = dir.Write("AGAIN.TST", again);
  const tst::CheckReport report = tst::CheckTestFile(path);
  EXPECT_TRUE(report.findings.empty()) << report.findings[0].message;
  EXPECT_EQ(tst::TestToAiken(tst::ReadAsProgram(path), leftOut, written), aiken);
}

TEST(ToAiken, ALongThaiSentenceWrappedByFromAikenJoinsUpAgain) {
  // No blank in 100 letters: from-aiken must break between words.
  const std::string stem = Repeat("นักเรียนไปโรงเรียนทุกวัน", 6);
  const std::string aiken = stem + "\nA. ใช่\nB. ไม่ใช่\nC. ไม่แน่ใจ\nANSWER: A\n";
  std::vector<tst::LineNote> leftOut, notes;
  int written = 0;
  const std::string test = tst::AikenToTest(aiken, leftOut, notes, written);
  ASSERT_EQ(written, 1);
  ASSERT_GT(test.find('\n'), 0u);
  EXPECT_NE(test.substr(test.find('\n') + 1, 2), Dc("A."));  // it took two lines
  tstfixture::TempDir dir;
  EXPECT_EQ(tst::TestToAiken(tst::ReadAsProgram(dir.Write("LONG.TST", test)), leftOut, written),
            aiken);
}

TEST(FromAiken, CountsEveryQuestionLeftOutPastTheFiftieth) {
  std::string aiken;
  for (int i = 0; i < 53; ++i)
    aiken += "Q" + std::to_string(i) + "\nA. a\nB. b\nC. c\nANSWER: C\n\n";
  aiken += "Broken\nA. a\n";  // and one more without its ANSWER line
  std::vector<tst::LineNote> leftOut, notes;
  int written = 0;
  tst::AikenToTest(aiken, leftOut, notes, written);
  EXPECT_EQ(written, 50);
  int left = 0;
  for (const auto& n : leftOut) left += n.questions;
  EXPECT_EQ(left, 4);
}
