// Wrapping text into the lines of a test: at blanks, and in Thai between
// words, never inside one.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "teacher/page_room.h"
#include "teacher/thaiwrap.h"
#include "tst_fixture.h"

using tstfixture::Dc;

namespace {

std::vector<tst::TextUnit> Units(const std::string& utf8) {
  std::vector<tst::TextUnit> units;
  displaycode::EncodeError err;
  EXPECT_TRUE(tst::ToUnits(utf8, units, err));
  return units;
}

tst::WrapShape Shape(int cells, int bytes = 119) {
  tst::WrapShape shape;
  shape.firstCells = shape.restCells = cells;
  shape.bytes = bytes;
  return shape;
}

std::vector<std::string> WrapOk(const std::string& utf8, const tst::WrapShape& shape) {
  std::vector<std::string> lines;
  int failColumn = 0;
  EXPECT_TRUE(tst::Wrap(Units(utf8), shape, lines, failColumn)) << "column " << failColumn;
  return lines;
}

}  // namespace

TEST(Wrap, ThaiBreaksBetweenWordsByTheirCells) {
  // นักเรียน takes 6 cells (its vowels sit over the letters), ไป 2,
  // โรงเรียน 7, ทุก 2, วัน 2.
  const auto lines = WrapOk("นักเรียนไปโรงเรียนทุกวัน", Shape(10));
  EXPECT_EQ(lines, (std::vector<std::string>{Dc("นักเรียนไป"), Dc("โรงเรียนทุก"), Dc("วัน")}));
}

TEST(Wrap, ALongThaiQuestionFillsEachLineAndBreaksOnlyAtWords) {
  const std::vector<std::string> words = {"ดาวเคราะห์", "ดวง",   "ใด",  "อยู่", "ใกล้",
                                          "ดวง",       "อาทิตย์", "มาก", "ที่สุด"};
  std::string text, codes;
  std::set<size_t> boundaries;
  for (int round = 0; round < 4; ++round)
    for (const std::string& w : words) {
      text += w;
      codes += Dc(w);
      boundaries.insert(codes.size());
    }
  const auto lines = WrapOk(text, Shape(tst::kQuestionCells));
  ASSERT_GE(lines.size(), 2u);
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    joined += lines[i];
    EXPECT_LE(tst::CellsOf(lines[i]), tst::kQuestionCells);
    EXPECT_LE(lines[i].size(), 119u);
    EXPECT_TRUE(boundaries.count(joined.size())) << "line " << i + 1 << " ends inside a word";
  }
  EXPECT_EQ(joined, codes);  // nothing lost, nothing added
  // The first line is as full as it can be: the next word would not fit.
  size_t next = *boundaries.upper_bound(lines[0].size());
  EXPECT_GT(tst::CellsOf(codes.substr(0, next)), tst::kQuestionCells);
}

TEST(Wrap, BreaksAfterABlankAndKeepsItAtTheLineEnd) {
  const auto lines = WrapOk("one two three four", Shape(9));
  EXPECT_EQ(lines, (std::vector<std::string>{"one two ", "three ", "four"}));
}

TEST(Wrap, KeepsToTheByteLimitWhereMarksMakeALineLong) {
  // Every letter carries two marks: 3 bytes a cell.
  std::string text;
  for (int i = 0; i < 50; ++i) text += "กี้ ";
  const auto lines = WrapOk(text, Shape(76, 119));
  for (const std::string& line : lines) EXPECT_LE(line.size(), 119u);
  EXPECT_LE(tst::CellsOf(lines[0]), 76);
  EXPECT_GT(lines.size(), 1u);
}

TEST(Wrap, AWordTooLongForALineIsRefusedWithItsColumn) {
  std::vector<std::string> lines;
  int failColumn = 0;
  EXPECT_FALSE(tst::Wrap(Units("ab ดาวเคราะห์"), Shape(5), lines, failColumn));
  EXPECT_EQ(failColumn, 4);
}

TEST(Wrap, AFurtherLineThatWouldLookLikeAnAnswerGetsABlank) {
  // "ก.พ." (February) at the start of a line would make it an answer line.
  tst::WrapShape shape = Shape(8);
  shape.firstMayLookLikeAnswer = false;
  EXPECT_EQ(WrapOk("ก.พ. เดือนที่สอง", shape),
            (std::vector<std::string>{Dc(" ก.พ. "), Dc("เดือนที่สอง")}));
  shape.firstMayLookLikeAnswer = true;  // the first line of a question
  EXPECT_EQ(WrapOk("ก.พ. เดือนที่สอง", shape)[0], Dc("ก.พ. "));
}

TEST(Wrap, AnswersGoOnUnderTheirText) {
  tst::WrapShape shape = Shape(0);
  shape.firstPrefix = "A. ";
  shape.restPrefix = "      ";
  shape.firstCells = 13;
  shape.restCells = 16;
  const auto lines = WrapOk("alpha beta gamma delta", shape);
  EXPECT_EQ(lines, (std::vector<std::string>{"A. alpha beta ", "      gamma ", "      delta"}));
}

TEST(Wrap, MarksTakeNoCell) {
  EXPECT_EQ(tst::CellsOf(Dc("น้ำ")), 2);
  EXPECT_EQ(tst::CellsOf(Dc("ที่สุด")), 3);
  EXPECT_EQ(tst::CellsOf("ab  "), 2);  // blanks at the end show nothing
}
