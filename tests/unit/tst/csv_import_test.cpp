// Spreadsheets of questions, saved as CSV, into test files (from-csv).
#include "teacher/csv_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "teacher/aiken.h"
#include "tst_fixture.h"

using tstfixture::Dc;

namespace {

const char kHeader[] = "question,answer1,answer2,answer3,answer4,answer5,key\n";

std::vector<int> LinesOf(const std::vector<tst::LineNote>& notes) {
  std::vector<int> lines;
  for (const auto& n : notes) lines.push_back(n.line);
  return lines;
}

}  // namespace

TEST(CsvRows, QuotedFieldsHoldCommasQuotesAndLineEnds) {
  std::vector<tst::CsvRow> rows;
  std::string error;
  ASSERT_TRUE(
      tst::ReadCsvRows("a,\"b, c\",\"say \"\"hi\"\"\"\r\n\"two\nlines\",x\r\nlast", rows, error));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].fields, (std::vector<std::string>{"a", "b, c", "say \"hi\""}));
  EXPECT_EQ(rows[1].fields, (std::vector<std::string>{"two\nlines", "x"}));
  EXPECT_EQ(rows[1].line, 2);
  EXPECT_EQ(rows[2].line, 4);  // after the line end inside the quotes
  EXPECT_EQ(rows[2].fields, (std::vector<std::string>{"last"}));

  EXPECT_FALSE(tst::ReadCsvRows("a\n\"never closed,b\n", rows, error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(FromCsv, MakesTenLinesAQuestionLabelledAsItsKeyIs) {
  const std::string csv = std::string(kHeader) +
                          "ข้อใดเป็นสัตว์เลี้ยงลูกด้วยนม,ปลาทู,แมว,ไก่,กบ,,ข\n"
                          "\"2 + 2, in digits\",3,4,5,,,2\n"
                          ",,,,,,\n";  // an empty row of the spreadsheet
  std::vector<tst::LineNote> leftOut, notes;
  int written = 0;
  std::string error;
  const std::string test = tst::CsvToTest(csv, leftOut, notes, written, error);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_TRUE(leftOut.empty());
  EXPECT_EQ(written, 2);
  EXPECT_EQ(test, Dc("ข้อใดเป็นสัตว์เลี้ยงลูกด้วยนม\nก. ปลาทู\nข. แมว\nค. ไก่\nง. กบ\n\n\n\n\nข\n"
                     "2 + 2, in digits\nA. 3\nB. 4\nC. 5\n\n\n\n\n\nB\n"));
}

TEST(FromCsv, ColumnsInAnyOrderAndCaseAndTheLastAnswersMayBeMissing) {
  const std::string csv = "KEY,Question,Answer2,Answer1,answer3\nc,Q?,b,a,c\n";
  std::vector<tst::LineNote> leftOut, notes;
  int written = 0;
  std::string error;
  const std::string test = tst::CsvToTest(csv, leftOut, notes, written, error);
  EXPECT_EQ(written, 1) << error;
  EXPECT_EQ(test, "Q?\nA. a\nB. b\nC. c\n\n\n\n\n\nC\n");
}

TEST(FromCsv, RowsThatAreNoQuestionAreNamedByLineAndLeftOut) {
  const std::string longWord(200, 'x');
  const std::string csv = std::string(kHeader) +
                          "Good?,a,b,c,,,A\n"      // 2
                          ",a,b,c,,,A\n"           // 3: no question
                          "One answer?,a,,,,,1\n"  // 4: fewer than two answers
                          "Gap?,a,,c,,,1\n"        // 5: an answer after an empty one
                          "Key?,a,b,c,,,D\n"       // 6: names no answer
                          "Key?,a,b,c,,,x\n"       // 7: names nothing
                          + longWord +
                          ",a,b,c,,,1\n"                  // 8: cannot fit, as from-aiken's rule
                          "\"Two\nlines?\",a,b,c,,,ค\n";  // 9: kept
  std::vector<tst::LineNote> leftOut, notes;
  int written = 0;
  std::string error;
  const std::string test = tst::CsvToTest(csv, leftOut, notes, written, error);
  EXPECT_EQ(written, 2);
  EXPECT_EQ(LinesOf(leftOut), (std::vector<int>{3, 4, 5, 6, 7, 8}));
  for (const auto& n : leftOut) EXPECT_FALSE(n.message.empty()) << n.line;
  // The question's lines each start a line of the page.
  EXPECT_NE(test.find(Dc("Two\nlines?\nก. a\nข. b\nค. c\n\n\n\n\nค\n")), std::string::npos) << test;

  // The same rule as the Aiken import for a word too long for a line.
  std::vector<tst::LineNote> aikenLeft, aikenNotes;
  int aikenWritten = 0;
  tst::AikenToTest(longWord + "\nA. a\nB. b\nC. c\nANSWER: A\n", aikenLeft, aikenNotes,
                   aikenWritten);
  ASSERT_EQ(aikenLeft.size(), 1u);
  EXPECT_EQ(leftOut[5].message, aikenLeft[0].message);
}

TEST(FromCsv, AFileWithoutTheHeaderIsRefusedWhole) {
  std::vector<tst::LineNote> leftOut, notes;
  int written = 0;
  std::string error;
  tst::CsvToTest("Q?,a,b,c,,,1\n", leftOut, notes, written, error);
  EXPECT_EQ(written, 0);
  EXPECT_NE(error.find("question,answer1"), std::string::npos) << error;
}
