/*
 * Checks what the tool says about question lines that name a picture with @, and that such lines
 * survive the change to Aiken text and back. Each test builds ten-line questions with Record, puts
 * pictures from PictureFile beside them in a temporary folder and reads the findings of
 * CheckTestFile. The folder is part of the input: the same test bytes can give another result once
 * a picture or a KHOSOB.INI is added to it.
 */
#include <gtest/gtest.h>

#include "figure/question_picture.h"
#include "teacher/aiken.h"
#include "teacher/check.h"
#include "tst_fixture.h"

namespace {

using tstfixture::Record;

// Makes the bytes of a picture file with the program's own writer. The colour and mono versions
// get the same size and one flat pixel value each, since the cases turn on size and not on what is
// drawn.
std::string PictureFile(int width, int height) {
  QuestionPicture p;
  p.colour.width = p.mono.width = width;
  p.colour.height = p.mono.height = height;
  p.colour.pixels.assign(size_t(width) * height, 7);
  p.mono.pixels.assign(size_t(width) * height, 15);
  std::vector<uint8_t> bytes;
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
  // that returns a string.
  EXPECT_TRUE(WriteQuestionPicture(p, bytes));
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(CheckPictures, SaysWhichPictureThePageShowsAsTextAndWhy) {
  tstfixture::TempDir dir;
  dir.Write("FIG.VUD", PictureFile(100, 50));   // covers line 3 (y 101), not line 4
  dir.Write("wide.vud", PictureFile(605, 10));  // any case of the name
  dir.Write("TALL.VUD", PictureFile(10, 218));  // too high from line 2
  dir.Write("CUT.VUD", PictureFile(20, 20).substr(0, 100));
  dir.Write("TITLE.VUD",
            std::string(1, '\x20') + "QOR_*.FIG  save screen for  QOR " + std::string(20, '\0'));
  struct Case {
    std::vector<std::string> lines;
    const char* says;  // empty: nothing to say
    int line;          // of the question, 1 to 9
  };
  const Case cases[] = {
      {{"Q", "@FIG", "", "", "A. one", "B. two", "C. three"}, "", 0},
      {{"Q", "@>FIG", "A. one", "B. two", "C. three"}, "", 0},
      {{"Q", "@NONE", "A. one", "B. two", "C. three"}, "NONE.VUD is not in the test's folder", 2},
      {{"Q", "@CUT", "A. one", "B. two", "C. three"},
       "CUT.VUD cannot be shown, it is cut short",
       2},
      {{"Q", "@title", "A. one", "B. two", "C. three"}, "TITLE.VUD cannot be shown, it is not", 2},
      {{"Q", "@WIDE", "A. one", "B. two", "C. three"},
       "is 605 pixels wide, but the page has room "
       "for 604",
       2},
      {{"Q", "@TALL", "A. one", "B. two", "C. three"},
       "is 218 pixels high, but from line 2 of the "
       "question the page has room for 217",
       2},
      {{"Q", "@FIG", "A. one", "B. two", "C. three"}, "reaches down over line 3", 2},
      {{"Q", "@>FIG", "A. an answer long enough to reach the picture at the right side", "B. two",
        "C. three"},
       "at the right begins at x 522, but line 3",
       2},
      {{"Q", "@FIG", "", "", "@FIG", "A. one", "B. two", "C. three"},
       "question 1 has a picture already",
       5},
      {{"Q", "@FIG ", "", "", "A. one", "B. two", "C. three"},
       "begins with @ but is no picture "
       "line",
       2},
      {{"Q", "@CIRCUIT.VUD", "A. one", "B. two", "C. three"}, "begins with @ but is no picture", 2},
      {{"Q", "@ a sign", "A. one", "B. two", "C. three"}, "", 0},
      {{"e-mail: me@school", "A. one", "B. two", "C. three"}, "", 0},
  };
  for (const Case& c : cases) {
    const tst::CheckReport report = tst::CheckTestFile(dir.Write("PICS.TST", Record(c.lines, "A")));
    std::string all;
    for (const tst::Finding& f : report.findings)
      all += std::to_string(f.line) + ": " + f.message + "\n";
    // Cases with nothing to say stop here, as the checks below read findings[0].
    if (*c.says == '\0') {
      EXPECT_TRUE(report.findings.empty()) << c.lines[1] << "\n" << all;
      continue;
    }
    // Exactly one finding is wanted: a refused picture must not bring a second remark with it. A
    // failure here ends the whole test, not just this case.
    ASSERT_EQ(report.findings.size(), 1u) << c.lines[1] << "\n" << all;
    EXPECT_EQ(report.findings[0].line, c.line) << all;
    EXPECT_NE(report.findings[0].message.find(c.says), std::string::npos) << all;
    EXPECT_NE(report.findings[0].message.find("the page shows this line as its text"),
              std::string::npos)
        << all;
  }
}

TEST(CheckPictures, ShuffledAnswersBesideAPictureCountAsWideAsTheWidest) {
  tstfixture::TempDir dir;
  dir.Write("FIG.VUD", PictureFile(400, 50));
  // Answer C is wide, but stands below the picture; shuffled, it may come up.
  const std::string test = Record(
      {"Q", "@>FIG", "A. one", "B. two", "", "C. a much longer answer than the others"}, "A");
  EXPECT_TRUE(tst::CheckTestFile(dir.Write("PICS.TST", test)).findings.empty());
  // This settings file is all that changes between the two checks; the test's bytes stay the same.
  dir.Write("KHOSOB.INI", "shuffle-answers = yes\n");
  const tst::CheckReport report = tst::CheckTestFile(dir.Write("PICS.TST", test));
  ASSERT_EQ(report.findings.size(), 1u);
  EXPECT_NE(report.findings[0].message.find("its answers change places"), std::string::npos)
      << report.findings[0].message;
}

TEST(AikenPictures, APictureLineStaysALineOfQuestionTextBothWays) {
  tstfixture::TempDir dir;
  // "Look again." is the ninth line, below the answers. Aiken text ends a question with its
  // answers and key, so the line comes out above them and the empty lines are gone.
  const std::string test = Record({"Which lamp lights?", "@>CIRCUIT", "A. one", "B. two",
                                   "C. three", "", "", "", "Look again."},
                                  "B") +
                           Record({"Which shape?", "@TRI", "A. one", "B. two", "C. three"}, "A");
  const tst::LoadedTest loaded = tst::ReadAsProgram(dir.Write("PICS.TST", test));
  std::vector<tst::LineNote> leftOut, notes;
  int written = 0;
  const std::string aiken = tst::TestToAiken(loaded, leftOut, written);
  EXPECT_EQ(aiken,
            "Which lamp lights?\n@>CIRCUIT\nLook again.\nA. one\nB. two\nC. three\nANSWER: B\n"
            "\nWhich shape?\n@TRI\nA. one\nB. two\nC. three\nANSWER: A\n");
  // Back, without the pictures at hand: each line as it was.
  const std::string back = tst::AikenToTest(aiken, leftOut, notes, written);
  // Five lines of text, four empty ones and the key make ten again.
  EXPECT_EQ(back.substr(back.find("Which shape?")),
            "Which shape?\n@TRI\nA. one\nB. two\nC. three\n\n\n\n\nA\n");
  // With TRI.VUD beside the test (60 rows: over two lines), the lines under it
  // stay empty.
  dir.Write("TRI.VUD", PictureFile(120, 60));
  const std::string folder = dir.Path("");
  // Given the folder, the converter can find TRI.VUD and leaves two empty lines under @TRI. Two
  // fewer follow the answers, so the key is still the tenth line.
  const std::string roomy = tst::AikenToTest(aiken, leftOut, notes, written, &folder);
  EXPECT_EQ(roomy.substr(roomy.find("Which shape?")),
            "Which shape?\n@TRI\n\n\nA. one\nB. two\nC. three\n\n\nA\n");
  EXPECT_TRUE(leftOut.empty());
  EXPECT_TRUE(tst::CheckTestFile(dir.Write("BACK.TST", roomy)).findings.size() == 1)
      << "only CIRCUIT.VUD is missing";
}
