// Aiken question banks into test files and back.
#include "teacher/aiken.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "teacher/check.h"
#include "teacher/page_room.h"
#include "tst_fixture.h"

using tstfixture::Dc;

namespace {

// Drops the notes that AikenToTest gives beside leftOut, so a test built on this helper sees just
// the text, the questions left out and the number written.
std::string Convert(const std::string& aiken, std::vector<tst::LineNote>& leftOut, int& written) {
  std::vector<tst::LineNote> notes;
  return tst::AikenToTest(aiken, leftOut, notes, written);
}

// Keeps the order of the notes, so comparing with a list checks how many there are, where each
// points and their sequence at once.
std::vector<int> LinesOf(const std::vector<tst::LineNote>& notes) {
  std::vector<int> lines;
  for (const auto& n : notes) lines.push_back(n.line);
  return lines;
}

}  // namespace

TEST(FromAiken, MakesTenLinesAQuestion) {
  // The two questions differ on purpose: the first mixes "A." with "B)" and ends its lines with
  // \n, the second has \r\n and a fourth answer. Neither the bracket nor a \r may reach the test
  // file.
  const std::string aiken =
      "What is the capital of Thailand?\n"
      "A. Chiang Mai\n"
      "B) Bangkok\n"
      "C. Phuket\n"
      "ANSWER: B\n"
      "\n"
      "2 + 2 = ?\r\n"
      "A. 3\r\n"
      "B. 4\r\n"
      "C. 5\r\n"
      "D. 22\r\n"
      "ANSWER: B\r\n";
  std::vector<tst::LineNote> leftOut;
  int written = 0;
  const std::string test = Convert(aiken, leftOut, written);
  EXPECT_TRUE(leftOut.empty());
  EXPECT_EQ(written, 2);
  // Blank lines fill each question up to nine and the key is the tenth: 1 + 3 lines take 5 blanks,
  // 1 + 4 lines take 4.
  EXPECT_EQ(test,
            "What is the capital of Thailand?\nA. Chiang Mai\nB. Bangkok\nC. Phuket\n\n\n\n\n\nB\n"
            "2 + 2 = ?\nA. 3\nB. 4\nC. 5\nD. 22\n\n\n\n\nB\n");
}

TEST(FromAiken, TakesThaiLabelsAndKeepsTheirStyle) {
  // ก. to จ. (or ก) ...) and "ANSWER: ข" as A to E; the test keeps the Thai
  // labels and its key line names the answer with them.
  const std::string aiken =
      "ข้อใดเขียนถูก\n"
      "ก. อนุญาติ\n"
      "ข) อนุญาต\n"
      "ค. อนุญาด\n"
      "ANSWER: ข\n"
      "\n"
      "Which is a fruit?\n"
      "A. Rice\n"
      "B. Mango\n"
      "C. Salt\n"
      "ANSWER: B\n"
      "\n"
      "ข้อใดคือผลไม้\n"
      "ก. ข้าว\n"
      "ข. มะม่วง\n"
      "ANSWER: B\n";
  std::vector<tst::LineNote> leftOut;
  int written = 0;
  const std::string test = Convert(aiken, leftOut, written);
  EXPECT_EQ(written, 2);
  // The test file holds display codes, not UTF-8, so the expected Thai goes through Dc; plain
  // ASCII can be compared as it stands.
  EXPECT_EQ(test.substr(0, test.find("Which")),
            Dc("ข้อใดเขียนถูก\nก. อนุญาติ\nข. อนุญาต\nค. อนุญาด\n\n\n\n\n\nข\n"));
  EXPECT_NE(test.find("A. Rice\nB. Mango\nC. Salt\n\n\n\n\n\nB\n"), std::string::npos);
  // A key in another script than the labels names none of them.
  ASSERT_EQ(leftOut.size(), 1u);
  EXPECT_EQ(leftOut[0].line, 16);
  EXPECT_NE(leftOut[0].message.find("labels none of the question's answers"), std::string::npos);
}

TEST(FromAiken, LeavesOutWhatCannotBeWrittenWholeAndSaysWhere) {
  // 4 + 120 * 6 = 724 characters. Three answers leave six of the nine lines for the question,
  // which would need over 120 characters on each.
  std::string tooLong = "Long";
  for (int i = 0; i < 120; ++i) tooLong += " words";
  struct Case {
    const char* what;
    std::string aiken;
    // Counted from 1 in the Aiken text. The line is that of the trouble where there is one to show
    // (the sixth answer, the stray line, the wrong ANSWER), otherwise the question's first line.
    std::vector<int> lines;  // of the questions left out
    const char* says;
    int written;
  };
  const std::string good = "Fine?\nA. yes\nB. no\nC. maybe\nANSWER: A\n";
  const std::vector<Case> cases = {
      {"too long to fit nine lines",
       good + "\n" + tooLong + "\nA. a\nB. b\nC. c\nANSWER: A\n",
       {7},
       "needs",
       1},
      {"six answers",
       "Q\nA. 1\nB. 2\nC. 3\nD. 4\nE. 5\nF. 6\nANSWER: A\n\n" + good,
       {7},
       "five at most",
       1},
      {"no ANSWER line", "Q\nA. 1\nB. 2\nC. 3\n\n" + good, {1}, "ANSWER", 1},
      {"ANSWER names no answer", good + "\nQ\nA. 1\nB. 2\nC. 3\nANSWER: D\n", {11}, "D", 1},
      {"a stray line among answers",
       "Q\nA. 1\nB. 2\noops\nC. 3\nANSWER: A\n\n" + good,
       {4},
       "neither",
       1},
      {"a character without a code",
       "Q`\nA. 1\nB. 2\nC. 3\nANSWER: A\n\n" + good,
       {1},
       "column 2",
       1},
      {"a word wider than a line",
       good + "\n" + std::string(80, 'x') +
           "\nA. 1\nB. 2\nC. 3\n"
           "ANSWER: A\n",
       {7},
       "column 1",
       1},
  };
  for (const Case& c : cases) {
    std::vector<tst::LineNote> leftOut;
    int written = 0;
    Convert(c.aiken, leftOut, written);
    EXPECT_EQ(LinesOf(leftOut), c.lines) << c.what;
    // EXPECT_EQ lets the test run on after a mismatch, so an empty leftOut must not be indexed
    // here.
    if (!leftOut.empty()) {
      EXPECT_NE(leftOut[0].message.find(c.says), std::string::npos)
          << c.what << ": " << leftOut[0].message;
    }
    EXPECT_EQ(written, c.written) << c.what;
  }
}

TEST(FromAiken, FiftyQuestionsAtMost) {
  std::string aiken;
  for (int i = 0; i < 52; ++i)
    aiken += "Q" + std::to_string(i) + "\nA. a\nB. b\nC. c\nANSWER: C\n\n";
  std::vector<tst::LineNote> leftOut;
  int written = 0;
  Convert(aiken, leftOut, written);
  EXPECT_EQ(written, 50);
  ASSERT_EQ(leftOut.size(), 1u);
  EXPECT_EQ(leftOut[0].line, 50 * 6 + 1);
}

TEST(FromAiken, WrapsAThaiQuestionBetweenWords) {
  // Seven sentences without a blank, two lines of the page: no line may end
  // inside a word.
  const std::vector<std::string> words = {"นักเรียน", "ไป", "โรงเรียน", "ทุก", "วัน"};
  std::string stem, codes;
  // Offsets in codes just after each word, the places where a line may break. They count bytes of
  // display code, so they compare with line1.size() and not with its width in cells.
  std::vector<size_t> ends;
  for (int i = 0; i < 7; ++i)
    for (const std::string& w : words) {
      stem += w;
      codes += Dc(w);
      ends.push_back(codes.size());
    }
  const std::string aiken = stem + "\nA. ใช่\nB. ไม่ใช่\nC. ไม่แน่ใจ\nANSWER: A\n";
  std::vector<tst::LineNote> leftOut;
  int written = 0;
  const std::string test = Convert(aiken, leftOut, written);
  ASSERT_EQ(written, 1);
  const size_t firstEnd = test.find('\n');
  const std::string line1 = test.substr(0, firstEnd);
  // The text between the first and second line ends, without either \n.
  const std::string line2 = test.substr(firstEnd + 1, test.find('\n', firstEnd + 1) - firstEnd - 1);
  EXPECT_LE(tst::CellsOf(line1), tst::kQuestionCells);
  EXPECT_NE(std::find(ends.begin(), ends.end(), line1.size()), ends.end())
      << "the first line ends inside a word";
  // Holds only if the stem took exactly two lines and the break neither dropped nor added a byte.
  EXPECT_EQ(line1 + line2, codes);
  EXPECT_EQ(test.substr(test.find(Dc("A. ใช่"))).substr(0, Dc("A. ใช่").size()), Dc("A. ใช่"));
}

TEST(ToAiken, WritesWhatTheProgramReads) {
  tstfixture::TempDir dir;
  // Three records of ten lines each: Thai labels with a Thai key, a key that names no answer, and
  // a question and an answer that both run on to a second line, with a small letter as key.
  const std::string test =
      tstfixture::Record({Dc("ข้อใดถูก"), Dc("ก. หนึ่ง"), Dc("ข. สอง"), Dc("ค. สาม")}, Dc("ข")) +
      tstfixture::Record({"No key here", "A. x", "B. y", "C. z"}, "?") +
      tstfixture::Record(
          {"Long question", "that goes on", "A. first answer", "      goes on", "B. second"}, "a");
  const tst::LoadedTest loaded = tst::ReadAsProgram(dir.Write("T.TST", test));
  std::vector<tst::LineNote> leftOut;
  int written = 0;
  const std::string aiken = tst::TestToAiken(loaded, leftOut, written);
  EXPECT_EQ(written, 2);
  EXPECT_EQ(LinesOf(leftOut), std::vector<int>{20});
  // Thai labels and key come out as A to E, the key "a" as a capital, and a continued line is
  // joined with one blank whatever its indent.
  EXPECT_EQ(aiken,
            "ข้อใดถูก\nA. หนึ่ง\nB. สอง\nC. สาม\nANSWER: B\n\n"
            "Long question that goes on\nA. first answer goes on\nB. second\nANSWER: A\n");
}

TEST(Aiken, ThereAndBackAgain) {
  std::string stem;
  for (int i = 0; i < 6; ++i) stem += "ดาวเคราะห์ดวงใดอยู่ใกล้ดวงอาทิตย์มากที่สุด ";
  // Takes off the blank after the last sentence: it would not survive the trip, and the final
  // comparison is byte for byte.
  stem.pop_back();
  // Already in the form that TestToAiken writes: "A." labels, one blank line between questions and
  // none at the end. The "ก.พ." inside answer C looks like a Thai label but must stay part of the
  // answer's text.
  const std::string aiken = stem +
                            "\nA. ดาวพุธ\nB. ดาวศุกร์\nC. โลก\nANSWER: A\n\n"
                            "Plain question?\nA. yes\nB. no\nC. ก.พ. is a month and this "
                            "answer goes on over more than one line of the page\n"
                            "ANSWER: C\n";
  std::vector<tst::LineNote> leftOut;
  int written = 0;
  const std::string test = Convert(aiken, leftOut, written);
  ASSERT_EQ(written, 2);
  tstfixture::TempDir dir;
  const std::string path = dir.Write("BACK.TST", test);
  const tst::CheckReport report = tst::CheckTestFile(path);
  // The streamed message is evaluated only when the expectation fails, so findings[0] is not read
  // from an empty list.
  EXPECT_TRUE(report.findings.empty()) << report.findings[0].message;
  const std::string back = tst::TestToAiken(tst::ReadAsProgram(path), leftOut, written);
  EXPECT_EQ(back, aiken);
}
