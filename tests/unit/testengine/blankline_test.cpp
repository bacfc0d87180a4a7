// A blank line where a question or page begins refuses the whole file. The
// empty-test box of the session and the empty-help box of the help viewer
// tell the truth about it: when questions came before the blank line, a
// second line names its line number.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "help/help.h"
#include "testengine/session.h"

namespace {

const std::string kEmptyTest = "ไฟล์ข้อสอบนี้ไม่มีข้อสอบเลย";
const std::string kEmptyHelp = "ไฟล์คู่มือนี้ไม่มีเนื้อหา";

std::string Questions(int n, const char* lineEnd = "\r\n") {
  std::string s;
  for (int i = 0; i < n; ++i) {
    std::string q = Question("Q" + std::to_string(i + 1), "A");
    if (std::string(lineEnd) == "\n") std::erase(q, '\r');
    s += q;
  }
  return s;
}

struct BlankCase {
  const char* what;
  std::string bytes;
  int namedLine;  // 0: no second line
};

const BlankCase kCases[] = {
    {"one line end too many after twenty questions", Questions(20) + "\r\n", 201},
    {"the same with bare line feeds", Questions(3, "\n") + "\n", 31},
    {"a blank line between the second and third question", Questions(2) + "\r\n" + Questions(1),
     21},
    {"an empty file", "", 0},
    {"a blank first line before the questions", "\r\n" + Questions(2), 0},
};

}  // namespace

class BlankLineBoxes : public EngineTest {
 protected:
  // The texts of the box, as "X Y TEXT", from its first line on, among those
  // drawn after the first `from`.
  std::vector<std::string> BoxTexts(const std::string& firstLine, size_t from) const {
    const std::vector<std::string> texts = Texts();
    for (size_t i = from; i < texts.size(); ++i)
      if (texts[i].find(firstLine) != std::string::npos)
        return std::vector<std::string>(texts.begin() + static_cast<long>(i), texts.end());
    return {};
  }
  // The box drawn after the first `from` texts: its first line at y 125 and
  // the advice naming the line at y 148, or the first line alone at
  // `aloneY` when no line is named.
  void ExpectBox(const BlankCase& c, const std::string& firstLine, size_t from, int aloneY) {
    const std::vector<std::string> box = BoxTexts(firstLine, from);
    ASSERT_FALSE(box.empty()) << c.what;
    const std::string first = box[0].substr(box[0].find(' '));
    if (c.namedLine > 0) {
      EXPECT_EQ(first, " 125 " + firstLine) << c.what;
      ASSERT_GE(box.size(), 2u) << c.what;
      EXPECT_NE(box[1].find(" 148 " + Advice(c.namedLine)), std::string::npos)
          << c.what << ": " << box[1];
    } else {
      EXPECT_EQ(first, " " + std::to_string(aloneY) + " " + firstLine) << c.what;
      for (const auto& t : box) EXPECT_EQ(t.find("บรรทัด"), std::string::npos) << c.what;
    }
  }
  static std::string Advice(int line) {
    return "มีบรรทัดว่างที่บรรทัด " + std::to_string(line) + " โปรดลบออก";
  }
};

TEST_F(BlankLineBoxes, TheSessionNamesTheBlankLineWhenQuestionsCameBeforeIt) {
  for (const BlankCase& c : kCases) {
    const size_t from = Texts().size();
    const std::string path = Write("T.TST", c.bytes);
    Keys("Esc x Enter");
    TextFile f;
    RunTestSession(f, LenString<120>(path));
    // One line in the box of the empty test, two in the taller panel that
    // the missing-file box also has.
    ExpectBox(c, kEmptyTest, from, 145);
  }
}

TEST_F(BlankLineBoxes, TheHelpViewerNamesItToo) {
  std::filesystem::current_path(dir_);
  for (const BlankCase& c : kCases) {
    const size_t from = Texts().size();
    Write("HELP.TXT", c.bytes);
    Keys("Esc x Enter");
    TextFile f;
    ShowHelp(f, LenString<120>("HELP.TXT"));
    ExpectBox(c, kEmptyHelp, from, 135);
  }
}
