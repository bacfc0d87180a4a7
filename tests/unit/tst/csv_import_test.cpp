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

  // A quote still open at the end of the text fails the whole read, and the error names the line
  // of the row it is in.
  EXPECT_FALSE(tst::ReadCsvRows("a\n\"never closed,b\n", rows, error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(FromCsv, MakesTenLinesAQuestionLabelledAsItsKeyIs) {
  // For input that should convert without remarks: an error, a row left out or a note fails the
  // test here. The count goes back through written.
  const auto convert = [](const std::string& csv, int& written) {
    std::vector<tst::LineNote> leftOut, notes;
    std::string error;
    const std::string test =
        tst::CsvToTest(std::string(kHeader) + csv, leftOut, notes, written, error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_TRUE(leftOut.empty());
    EXPECT_TRUE(notes.empty());
    return test;
  };
  int written = 0;
  // The row of commas alone is passed over silently: it adds nothing to written and is not listed
  // as left out.
  EXPECT_EQ(convert("ข้อใดเป็นสัตว์เลี้ยงลูกด้วยนม,ปลาทู,แมว,ไก่,กบ,,ข\n"
                    ",,,,,,\n",  // an empty row of the spreadsheet
                    written),
            Dc("ข้อใดเป็นสัตว์เลี้ยงลูกด้วยนม\nก. ปลาทู\nข. แมว\nค. ไก่\nง. กบ\n\n\n\n\nข\n"));
  EXPECT_EQ(written, 1);
  // The digit 2 names the second answer. With no Thai key in the file the labels are Latin, so the
  // key is written as B.
  EXPECT_EQ(convert("\"2 + 2, in digits\",3,4,5,,,2\n", written),
            "2 + 2, in digits\nA. 3\nB. 4\nC. 5\n\n\n\n\n\nB\n");
  EXPECT_EQ(written, 1);
}

// Keys written in two styles give the whole test the labels most keys are
// written in, and a note names the rows that gave way; each key still names
// its answer by place.
TEST(FromCsv, KeysOfTwoStylesGiveOneStyleOfLabelsAndANote) {
  struct Case {
    const char* what;
    std::string rows;
    std::string test;
    std::vector<int> noteLines;
    const char* says;
  };
  // Digits and Latin letters count together as one style against Thai letters, and an equal count
  // goes to Thai. A key that gives way keeps its place: 3 becomes ค, the third label, and a
  // lower-case b becomes B.
  const std::vector<Case> cases = {
      {"two Thai keys and a digit",
       "Q1,a,b,c,,,ข\nQ2,a,b,c,,,3\nQ3,a,b,c,,,ก\n",
       Dc("Q1\nก. a\nข. b\nค. c\n\n\n\n\n\nข\nQ2\nก. a\nข. b\nค. c\n\n\n\n\n\nค\n"
          "Q3\nก. a\nข. b\nค. c\n\n\n\n\n\nก\n"),
       {3},
       "the key of this row is written as a digit or a Latin letter, where 2 other rows write it "
       "as a Thai letter: its answers are labelled ก. to จ."},
      {"two letters and a Thai key",
       "Q1,a,b,c,,,A\nQ2,a,b,c,,,ค\nQ3,a,b,c,,,b\n",
       "Q1\nA. a\nB. b\nC. c\n\n\n\n\n\nA\nQ2\nA. a\nB. b\nC. c\n\n\n\n\n\nC\n"
       "Q3\nA. a\nB. b\nC. c\n\n\n\n\n\nB\n",
       {3},
       "the key of this row is written as a Thai letter, where 2 other rows"},
      {"a tie: Thai",
       "Q1,a,b,c,,,1\nQ2,a,b,c,,,ข\n",
       Dc("Q1\nก. a\nข. b\nค. c\n\n\n\n\n\nก\nQ2\nก. a\nข. b\nค. c\n\n\n\n\n\nข\n"),
       {2},
       "labelled ก. to จ."},
      {"several rows give way",
       "Q1,a,b,c,,,ก\nQ2,a,b,c,,,B\nQ3,a,b,c,,,ค\nQ4,a,b,c,,,3\nQ5,a,b,c,,,ข\nQ6,a,b,c,,,ค\n",
       Dc("Q1\nก. a\nข. b\nค. c\n\n\n\n\n\nก\nQ2\nก. a\nข. b\nค. c\n\n\n\n\n\nข\n"
          "Q3\nก. a\nข. b\nค. c\n\n\n\n\n\nค\nQ4\nก. a\nข. b\nค. c\n\n\n\n\n\nค\n"
          "Q5\nก. a\nข. b\nค. c\n\n\n\n\n\nข\nQ6\nก. a\nข. b\nค. c\n\n\n\n\n\nค\n"),
       {3},
       "the keys of 2 rows (lines 3, 5) are written as digits or Latin letters, where 4 rows"},
      {"a row left out does not count",
       "Q1,a,b,c,,,ก\nQ2,a,,,,,1\n",
       Dc("Q1\nก. a\nข. b\nค. c\n\n\n\n\n\nก\n"),
       {},
       nullptr},
  };
  for (const Case& c : cases) {
    std::vector<tst::LineNote> leftOut, notes;
    int written = 0;
    std::string error;
    const std::string test =
        tst::CsvToTest(std::string(kHeader) + c.rows, leftOut, notes, written, error);
    EXPECT_EQ(test, c.test) << c.what;
    EXPECT_EQ(LinesOf(notes), c.noteLines) << c.what;
    // The message is looked at only where a note is expected and present; a missing note has
    // already failed the comparison of lines above.
    if (c.says && !notes.empty())
      EXPECT_NE(notes[0].message.find(c.says), std::string::npos)
          << c.what << ": " << notes[0].message;
  }
}

TEST(FromCsv, ColumnsInAnyOrderAndCaseAndTheLastAnswersMayBeMissing) {
  // Columns are found by name, whatever their case or order: the row gives b for Answer2 before a
  // for Answer1, yet a is written first. Without columns for answers 4 and 5 the question is still
  // filled up to ten lines.
  const std::string csv = "KEY,Question,Answer2,Answer1,answer3\nc,Q?,b,a,c\n";
  std::vector<tst::LineNote> leftOut, notes;
  int written = 0;
  std::string error;
  const std::string test = tst::CsvToTest(csv, leftOut, notes, written, error);
  EXPECT_EQ(written, 1) << error;
  EXPECT_EQ(test, "Q?\nA. a\nB. b\nC. c\n\n\n\n\n\nC\n");
}

TEST(FromCsv, RowsThatAreNoQuestionAreNamedByLineAndLeftOut) {
  // 200 letters without a blank, so there is no place to break the word over lines.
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
  // The same word as the question of an otherwise good Aiken entry, so its length is the only
  // reason to refuse it.
  tst::AikenToTest(longWord + "\nA. a\nB. b\nC. c\nANSWER: A\n", aikenLeft, aikenNotes,
                   aikenWritten);
  ASSERT_EQ(aikenLeft.size(), 1u);
  EXPECT_EQ(leftOut[5].message, aikenLeft[0].message);
}

TEST(FromCsv, AFileWithoutTheHeaderIsRefusedWhole) {
  std::vector<tst::LineNote> leftOut, notes;
  int written = 0;
  std::string error;
  // The row would be a good question under the header. Without one nothing is converted, and the
  // error shows the header that was expected.
  tst::CsvToTest("Q?,a,b,c,,,1\n", leftOut, notes, written, error);
  EXPECT_EQ(written, 0);
  EXPECT_NE(error.find("question,answer1"), std::string::npos) << error;
}
