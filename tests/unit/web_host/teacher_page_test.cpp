// The teacher's page's calls: the check of the text being written and the
// preview of a question, which read and draw with the program's own code
// while the program runs in the same page and must find its test, its
// screen and its click places as it left them.
#include "hosts/web/teacher_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "null_host.h"
#include "platform/graph.h"
#include "platform/host.h"
#include "platform/keyregions.h"
#include "screen/displaycode.h"
#include "screen/graphics.h"
#include "teacher/check.h"
#include "testengine/testfile.h"

namespace fs = std::filesystem;

namespace {

const char kQuiz[] =
    "ข้อใดเป็นสัตว์เลี้ยงลูกด้วยนม\nก. ปลาทู\nข. แมว\nค. ไก่\nง. กบ\n\n\n\n\nข\n"
    "เมืองหลวงของประเทศไทยคือเมืองใด\nก. เชียงใหม่\nข. ขอนแก่น\nค. กรุงเทพมหานคร\nง. ภูเก็ต\n\n\n\n\nค\n";

class RecordingHost : public NullHost {
 public:
  void NoteText(int x, int y, int, std::string_view bytes) override {
    texts.push_back({x, y, displaycode::DecodeToUtf8(bytes)});
  }
  struct Text {
    int x, y;
    std::string utf8;
  };
  std::vector<Text> texts;
};

class TeacherPage : public testing::Test {
 protected:
  void SetUp() override {
    AttachHost(&host_);
    int driver = kVga, mode = kVgaMed;
    InitGraph(driver, mode, "");
    monoMode = false;
    folder_ = fs::temp_directory_path() /
              ("khosob-teacher-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()) +
               "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
  }
  void TearDown() override {
    CloseGraph();
    fs::remove_all(folder_);
  }

  teacherpage::Checked Check(const std::string& text, const std::string& settings = "") {
    return teacherpage::Check(text, settings, "MYTEST.TST", folder_.string());
  }

  RecordingHost host_;
  fs::path folder_;
};

TEST_F(TeacherPage, TheProgramFindsItsTestScreenAndClickPlacesAsItLeftThem) {
  // The program's own state: a question of its test, a picture on its pages
  // and a button that a click presses.
  testQuestions[1].Lines[1] = LenString<kLineBytes>("the program's own question");
  testKeys[1] = 3;
  testBankSize = 7;
  SetActivePage(1);
  SetVisualPage(1);
  SetColor(4);
  Bar(10, 10, 200, 100);
  NameKeyRegion(10, 10, 200, 100, BiosKey{13, 0x1C});
  SetActivePage(0);
  SetColor(2);
  Bar(300, 200, 400, 300);
  std::vector<uint8_t> pages[2];
  for (int p = 0; p < 2; ++p) pages[p].assign(PagePixels(p), PagePixels(p) + 640 * 350);

  teacherpage::Checked checked = Check(kQuiz);
  ASSERT_TRUE(checked.encoded);
  teacherpage::Picture picture;
  ASSERT_TRUE(teacherpage::Preview(2, false, picture));
  ASSERT_TRUE(teacherpage::Preview(1, true, picture));

  EXPECT_EQ(std::string(testQuestions[1].Lines[1].view()), "the program's own question");
  EXPECT_EQ(testKeys[1], 3);
  EXPECT_EQ(testBankSize, 7);
  for (int p = 0; p < 2; ++p)
    EXPECT_TRUE(std::equal(pages[p].begin(), pages[p].end(), PagePixels(p))) << "page " << p;
  EXPECT_EQ(GetActivePage(), 0);
  EXPECT_EQ(GetVisualPage(), 1);
  EXPECT_EQ(GetColor(), 2);
  EXPECT_FALSE(monoMode);
  EXPECT_EQ(ScreenWidth(), 640);
  // The button still answers a click, and the preview's answer places do not.
  auto keys = KeysAtPoint(50, 50);
  ASSERT_TRUE(keys.has_value());
  EXPECT_EQ(keys->size(), 1u);
  EXPECT_FALSE(KeysAtPoint(150, 304).has_value());
}

TEST_F(TeacherPage, ThePreviewIsTheQuestionPageInColourOrMono) {
  ASSERT_TRUE(Check(kQuiz).encoded);
  teacherpage::Picture colour, mono;
  host_.texts.clear();
  ASSERT_TRUE(teacherpage::Preview(2, false, colour));
  EXPECT_EQ(colour.width, 640);
  EXPECT_EQ(colour.height, 350);
  EXPECT_EQ(colour.background, 1);  // the blue of the program's screens
  bool line1 = false, answer = false, header = false;
  for (const auto& t : host_.texts) {
    line1 |= t.x == 18 && t.y == 45 && t.utf8 == "เมืองหลวงของประเทศไทยคือเมืองใด";
    answer |= t.x == 42 && t.y == 101 && t.utf8 == "ข. ขอนแก่น";
    header |= t.utf8.find("MYTEST.TST") != std::string::npos;
  }
  EXPECT_TRUE(line1 && answer && header);

  ASSERT_TRUE(teacherpage::Preview(2, true, mono));
  EXPECT_EQ(mono.width, 720);
  EXPECT_EQ(mono.height, 348);
  for (uint8_t p : mono.pixels) ASSERT_TRUE(p == 0 || p == 15);

  EXPECT_FALSE(teacherpage::Preview(3, false, colour));
  EXPECT_FALSE(teacherpage::Preview(0, false, colour));
}

TEST_F(TeacherPage, FindingsAndTheLinesWhereQuestionsBegin) {
  struct Case {
    const char* what;
    std::string text;
    std::string settings;
    std::vector<int> findingLines;
    size_t questions;
  } cases[] = {
      {"nothing to mend", kQuiz, "", {}, 2},
      {"a key naming no answer",
       std::string(kQuiz).replace(std::string(kQuiz).rfind("ค\n"), 4, "x\n"),
       "",
       {20},
       2},
      {"a character without a code", std::string(kQuiz) + "\\", "", {21}, 0},
  };
  for (const Case& c : cases) {
    teacherpage::Checked checked = Check(c.text, c.settings);
    std::vector<int> lines;
    for (const auto& f : checked.findings)
      if (!f.note) lines.push_back(f.line);
    EXPECT_EQ(lines, c.findingLines) << c.what;
    EXPECT_EQ(checked.questionStarts.size(), c.questions) << c.what;
  }

  // A bank of sixty with questions = 20: every question has its start, and
  // the sixtieth can be seen.
  std::string bank;
  for (int q = 0; q < 60; ++q)
    bank += "Q" + std::to_string(q + 1) + "?\nA. a\nB. b\nC. c\n\n\n\n\n\nA\n";
  teacherpage::Checked checked = Check(bank, "questions = 20\n");
  ASSERT_EQ(checked.questionStarts.size(), 60u);
  EXPECT_EQ(checked.questionStarts[59], 591);
  teacherpage::Picture picture;
  host_.texts.clear();
  ASSERT_TRUE(teacherpage::Preview(60, false, picture));
  bool seen = false;
  for (const auto& t : host_.texts) seen |= t.utf8 == "Q60?";
  EXPECT_TRUE(seen);
}

// A picture finding on the page names the page's own way to make the
// picture, not the command line's tool; khosob-tst check still names the tool.
TEST_F(TeacherPage, APictureFindingNamesThePagesOwnButton) {
  const std::string question = "Which circuit?\n@CIRCUIT\nA. a\nB. b\nC. c\n\n\n\n\nA\n";
  for (const bool damaged : {false, true}) {
    fs::create_directories(folder_);
    if (damaged) std::ofstream(folder_ / "CIRCUIT.VUD", std::ios::binary) << "not a picture";
    const teacherpage::Checked checked = Check(question);
    ASSERT_EQ(checked.findings.size(), 1u) << damaged;
    const std::string& said = checked.findings[0].message;
    EXPECT_EQ(checked.findings[0].line, 2);
    EXPECT_NE(said.find("ทำรูปภาพจาก PNG…"), std::string::npos) << said;
    EXPECT_EQ(said.find("khosob-vud"), std::string::npos) << said;
    if (!damaged) EXPECT_NE(said.find("CIRCUIT.png"), std::string::npos) << said;

    const std::string tst = (folder_ / "MYTEST.TST").string();
    const tst::CheckReport tool = tst::CheckTestFile(tst);
    ASSERT_EQ(tool.findings.size(), 1u) << damaged;
    EXPECT_NE(tool.findings[0].message.find("khosob-vud make"), std::string::npos)
        << tool.findings[0].message;
  }
}

}  // namespace
