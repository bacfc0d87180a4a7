/*
 * Checks which lines of a question name a picture, when such a picture fits the page, and what the
 * page looks like with it. The first tests call the line and fit checks on records built in
 * memory; the page tests write picture files into the test's folder, load them, draw question 1
 * and read the screen back pixel by pixel. Those checks work by comparison with a page drawn while
 * no pictures are loaded. The loaded pictures, testQuestions and testOrigin are program-wide
 * state, so Page sets them up afresh on every call and the fixture drops the pictures at the end.
 */
#include "figure/question_picture.h"

#include <gtest/gtest.h>

#include <set>

#include "engine_fixture.h"
#include "testengine/question_pictures.h"
#include "testengine/questionpage.h"

namespace {

QuestionRecord Record(std::initializer_list<const char*> lines) {
  QuestionRecord r;
  int k = 1;
  for (const char* line : lines) r.Lines[k++].Assign(line);
  return r;
}

// A picture whose pixels tell their place, in colours 1 to 15 and a mono
// form of its own.
QuestionPicture Striped(int width, int height) {
  QuestionPicture p;
  p.colour.width = p.mono.width = width;
  p.colour.height = p.mono.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Colour changes every three columns and moves on by one per row: (4, 2) gets 1 + (1 + 2) %
      // 15 = 4. Mono changes every two columns, and (4, 2) gets 15 because 2 + 2 is even. Colour 0
      // does not occur in the colour form, so the two forms cannot be taken for each other.
      p.colour.pixels.push_back(static_cast<uint8_t>(1 + (x / 3 + y) % 15));
      p.mono.pixels.push_back((x / 2 + y) % 2 == 0 ? 15 : 0);
    }
  return p;
}

std::string FileBytes(const QuestionPicture& p) {
  std::vector<uint8_t> bytes;
  // An ASSERT_ macro returns without a value and cannot stand in a function that returns a string.
  // After a failed write the test is marked failed and goes on with whatever the vector holds.
  EXPECT_TRUE(WriteQuestionPicture(p, bytes));
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(PictureLines, OnlyAnAtSignAndOneToEightLettersOrDigits) {
  struct Case {
    const char* line;
    bool picture;
    bool right;
    const char* name;
  };
  const Case cases[] = {
      {"@CIRCUIT", true, false, "CIRCUIT"},
      {"@>map2", true, true, "map2"},
      {"@12345678", true, false, "12345678"},
      {"@a", true, false, "a"},
      {"@123456789", false},
      {"@", false},
      {"@>", false},
      {"@ab ", false},
      {" @ab", false},
      {"@a-b", false},
      {"@a.VUD", false},
      {"@>>a", false},
      {"@\xA1", false},
      {"a@b", false},
      {"@@a", false},
  };
  for (const Case& c : cases) {
    PictureLine at;
    EXPECT_EQ(IsPictureLine(LenString<kLineBytes>(c.line), &at), c.picture) << c.line;
    // The cases that are no picture give neither side nor name; their name is a null pointer, so
    // there is nothing to compare.
    if (!c.picture) continue;
    EXPECT_EQ(at.right, c.right) << c.line;
    EXPECT_STREQ(at.name, c.name) << c.line;
  }
  // The first picture line of question text is the question's one picture.
  EXPECT_EQ(FindPictureLine(Record({"@TOP", "@NEXT"})).line, 1);
  EXPECT_EQ(FindPictureLine(Record({"Q", "A. one", "", "@>P", "@Q"})).line, 4);
  EXPECT_EQ(FindPictureLine(Record({"Q", "A. one", "B. @P"})).line, 0);
}

TEST(PictureFit, ThePageRoomAndTheLinesUnderThePicture) {
  struct Case {
    const char* what;
    QuestionRecord record;
    int width, height;
    bool answersMove;
    PictureFit fit;
    int covered;
  };
  const QuestionRecord left = Record({"Q", "@P", "", "", "A. one", "B. two", "C. three"});
  const QuestionRecord right = Record({"Q", "@>P", "A. one", "B. twenty-two", "C. three", "", "",
                                       "", "a line of question text that runs across the page"});
  // A picture at line 2 (y 73) covers line 3 (y 101) from height 23 on.
  const Case cases[] = {
      {"22 rows: its own line", Record({"Q", "@P", "text"}), 604, 22, false, PictureFit::kFits, 0},
      {"23 rows reach line 3", Record({"Q", "@P", "text"}), 604, 23, false, PictureFit::kCoversText,
       3},
      {"over the empty lines", left, 300, 78, false, PictureFit::kFits, 0},
      {"onto an answer", left, 300, 79, false, PictureFit::kCoversText, 5},
      {"605 wide", left, 605, 10, false, PictureFit::kTooWide, 0},
      {"line 1, 245 rows", Record({"@P"}), 604, 245, false, PictureFit::kFits, 0},
      {"line 1, 246 rows", Record({"@P"}), 604, 246, false, PictureFit::kPastAnswerRow, 0},
      {"line 9, 21 rows", Record({"Q", "", "", "", "", "", "", "", "@P"}), 10, 21, false,
       PictureFit::kFits, 0},
      {"line 9, 22 rows", Record({"Q", "", "", "", "", "", "", "", "@P"}), 10, 22, false,
       PictureFit::kPastAnswerRow, 0},
      // "B. twenty-two" is 13 cells: it ends at 42 + 104 = 146.
      {"right of the answers", right, 622 - 146, 150, false, PictureFit::kFits, 0},
      {"one column too wide", right, 622 - 145, 150, false, PictureFit::kCoversText, 4},
      {"a moved answer is the widest", right, 622 - 146, 150, true, PictureFit::kFits, 0},
      // Line 9's slot begins at 269 - 6 = 263.
      {"above the text line", right, 622 - 146, 190, false, PictureFit::kFits, 0},
      {"onto the text line", right, 622 - 146, 191, false, PictureFit::kCoversText, 9},
  };
  for (const Case& c : cases) {
    const PictureLine at = FindPictureLine(c.record);
    // Starts at a value no case expects, so a call that leaves it unset fails even where 0 is
    // wanted.
    int covered = -1;
    EXPECT_EQ(FitOf(c.record, at, c.width, c.height, c.answersMove, &covered), c.fit) << c.what;
    EXPECT_EQ(covered, c.covered) << c.what;
  }
  // With the answers moving, the widest answer counts on every answer line.
  const QuestionRecord wideLast =
      Record({"Q", "@>P", "A. one", "B. two", "C. three", "D. a much longer answer"});
  const PictureLine at = FindPictureLine(wideLast);
  EXPECT_EQ(FitOf(wideLast, at, 400, 50, false), PictureFit::kFits);
  EXPECT_EQ(FitOf(wideLast, at, 400, 50, true), PictureFit::kCoversText);
}

class PicturePageTest : public EngineTest {
 protected:
  void TearDown() override {
    // The pictures are kept outside the fixture and would otherwise still be loaded for the next
    // test.
    ForgetQuestionPictures();
    EngineTest::TearDown();
  }
  void RestartMono() {
    // The graphics of the old host are closed before the new one is attached, and started again
    // after it, so that drawing goes to the mono screen. mono_ keeps ownership of the host.
    CloseGraph();
    mono_ = std::make_unique<HeadlessHost>(HeadlessOptions{.mono = true});
    mono_->SetOnScriptEnd([] { throw ScriptEnded(); });
    AttachHost(mono_.get());
    StartGraphics();
  }
  // The page of `record` at position 1 with its pictures loaded, as pixels of
  // the 640-wide layout (row by row, GetPixel's coordinates).
  std::vector<uint8_t> Page(const QuestionRecord& record, bool loadPictures = true) {
    testQuestions[1] = record;
    testOrigin[1] = 1;
    ForgetQuestionPictures();
    // The path tells where to look: the pictures lie in the same folder. The tests that call Page
    // write no T.TST.
    if (loadPictures) LoadQuestionPictures(LenString<120>((dir_ / "T.TST").string()), 1);
    HeadlessHost& host = mono_ ? *mono_ : host_;
    std::string error;
    // The key is queued beforehand because ShowQuestionPage waits for one; Enter lets it return.
    EXPECT_TRUE(host.AddScript("Enter", error)) << error;
    ClearViewPort();
    givenAnswers[1] = 0;
    PageAction action = 0;
    // As the session shows a page: the picture, then the page around it.
    QuestionRecord shown = record;
    // Both calls get the same copy, so the page is drawn from the record as the picture step
    // leaves it.
    PutQuestionPicture(1, shown);
    SetDrawColor(14);
    ShowQuestionPage(shown, 1, action);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 348; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(static_cast<uint8_t>(GetPixel(x, y)));
    return pixels;
  }
  std::unique_ptr<HeadlessHost> mono_;
};

TEST_F(PicturePageTest, APictureShowsItsOwnPixelsAndLeavesThePageAsItWasAroundIt) {
  const QuestionPicture left = Striped(150, 60), right = Striped(200, 90);
  Write("LEFT.VUD", FileBytes(left));
  Write("right.vud", FileBytes(right));  // names are matched in any case
  struct Case {
    QuestionRecord record, without;
    const QuestionPicture* picture;
    int x, y;
  };
  // The second record is the first with the picture's line emptied, which is how the page around
  // the picture should look. The right picture starts at x 622 - 200 = 422.
  const Case cases[] = {
      {Record({"Which?", "@left", "", "", "A. one", "B. two", "C. three"}),
       Record({"Which?", "", "", "", "A. one", "B. two", "C. three"}), &left, 18, 73},
      {Record({"Which?", "@>RIGHT", "A. one", "B. two", "C. three", "", "text"}),
       Record({"Which?", "", "A. one", "B. two", "C. three", "", "text"}), &right, 422, 73},
  };
  for (bool mono : {false, true}) {
    // Colour has to come first: after the restart, Page uses the mono host for the rest of the
    // test.
    if (mono) RestartMono();
    for (const Case& c : cases) {
      const std::vector<uint8_t> plain = Page(c.without, false);
      const std::vector<uint8_t> shown = Page(c.record);
      const IndexedPicture& form = mono ? c.picture->mono : c.picture->colour;
      int differences = 0;
      for (int y = 0; y < 348; ++y)
        for (int x = 0; x < 640; ++x) {
          const bool inside = x >= c.x && x < c.x + form.width && y >= c.y && y < c.y + form.height;
          const uint8_t want =
              inside ? form.pixels[(y - c.y) * form.width + (x - c.x)] : plain[y * 640 + x];
          // Counted rather than checked one by one, so a misplaced picture gives one failure and
          // not thousands.
          differences += shown[y * 640 + x] != want;
        }
      EXPECT_EQ(differences, 0) << (mono ? "mono " : "colour ") << c.x;
      // The line of the picture is not drawn as text.
      EXPECT_FALSE(Drew(std::string("18 73 ") + c.record.Lines[2].str()));
    }
  }
}

TEST_F(PicturePageTest, AMissingDamagedOrOversizePictureShowsTheLineAsText) {
  Write("CUT.VUD", FileBytes(Striped(40, 20)).substr(0, 500));
  Write("BIG.VUD", FileBytes(Striped(100, 80)));   // covers the answers
  Write("WIDE.VUD", FileBytes(Striped(605, 10)));  // wider than the page
  for (const char* name : {"@NONE", "@CUT", "@BIG", "@>WIDE"}) {
    const QuestionRecord with = Record({"Q", name, "", "A. one", "B. two", "C. three"});
    // With nothing loaded the line is plain text, and a picture that is turned down must give
    // exactly this page.
    const std::vector<uint8_t> before = Page(with, false);
    EXPECT_EQ(Page(with), before) << name;
    EXPECT_TRUE(Drew(std::string("18 73 ") + name)) << name;
  }
}

TEST_F(PicturePageTest, ABankLoadsThePicturesOfTheQuestionsDrawnOnly) {
  ClassroomSettings settings = CurrentSettings();
  settings.drawQuestions = 20;
  settings.shuffleAnswers = true;
  UseSettings(settings);
  // 1,000 questions, each with its own picture, all but one there; question
  // n's answer texts say n.
  std::string test;
  for (int n = 1; n <= 1000; ++n) {
    const std::string tag = std::to_string(n);
    // Each question takes ten lines: the question, its picture, three answers, four empty lines
    // and the key.
    test += "Q" + tag + "\r\n@>P" + tag + "\r\nA. " + tag + "\r\nB. " + tag + "\r\nC. " + tag +
            "\r\n\r\n\r\n\r\n\r\nA\r\n";
    QuestionPicture p = Striped(8, 4);
    // Goes round the colours 1 to 15 (n = 14 gives 15, n = 15 gives 1), so neighbouring questions
    // have different files.
    p.colour.pixels[0] = static_cast<uint8_t>(1 + n % 15);
    if (n != 500) Write("P" + tag + ".VUD", FileBytes(p));
  }
  const std::string path = Write("BANK.TST", test);
  TextFile f;
  Assign(f, path);
  int16_t count = 0;
  LoadTest(f, LenString<120>("BANK.TST"), count);
  // Stops the test here on a wrong count, since the loop below reads testQuestions up to it.
  ASSERT_EQ(count, 20);
  LoadQuestionPictures(LenString<120>(path), count);
  EXPECT_EQ(PictureFilesRead(), 20);
  // Each shown question keeps its own picture, whatever the draw and the
  // shuffles did: the picture's line names the question's own number.
  for (int l = 1; l <= count; ++l) {
    const QuestionRecord& r = testQuestions[l];
    const std::string number = r.Lines[1].str().substr(1);
    EXPECT_EQ(r.Lines[2].str(), "@>P" + number);
    EXPECT_EQ(ShownPictureLine(l, r), number == "500" ? 0 : 2) << number;
  }
}
