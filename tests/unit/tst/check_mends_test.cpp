// What check says where a teacher's test misleads: a blank before the key, a
// tab that the program drops, and a test name the selection screen cannot
// take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "teacher/check.h"
#include "teacher/loaded_test.h"
#include "teacher/test_name.h"
#include "tst_fixture.h"

using tstfixture::Dc;
using tstfixture::Record;

namespace {

const std::vector<std::string> kThai = {Dc("ข้อใดคือการแยกสาร"), Dc("ก. การกรอง"), Dc("ข. การกลั่น"),
                                        Dc("ค. การระเหย")};

}  // namespace

TEST(CheckMends, NamesWhatTheLoaderMakesOfKeysAndTabs) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> lines;
    std::vector<std::string> says;  // parts of the first finding
  };
  const Case cases[] = {
      {"a blank before the key",
       Record(kThai, Dc(" ข")),
       {10},
       {"begins with a blank before \"ข\": the program reads only the first character"}},
      {"a blank before the key and the answer written out",
       Record(kThai, Dc(" ข. การกลั่น")),
       {10},
       {"begins with a blank before \"ข. การกลั่น\""}},
      {"a key line of blanks is blank", Record(kThai, "   "), {10}, {"is blank"}},
      {"a tab after a label",
       Record({kThai[0], kThai[1], Dc("ข.\tการกลั่น"), kThai[3]}, Dc("ข")),
       {3},
       {"a tab, which the program drops", "shows as \"ข.การกลั่น\""}},
      {"a tab between two Thai words, far into the line",
       Record({Dc("ข้อใดต่อไปนี้เป็นวิธีการแยกสารผสมที่เหมาะสม\tที่สุด"), kThai[1], kThai[2], kThai[3]},
              Dc("ข")),
       {1},
       {"shows as …\"", "ที่เหมาะสมที่สุด\""}},
      {"tabs on two lines: the second is told short",
       Record({kThai[0], Dc("ก.\tการกรอง"), Dc("ข.\tการกลั่น"), kThai[3]}, Dc("ข")),
       {2, 3},
       {"shows as \"ก.การกรอง\"; write a blank instead of the tab"}},
      {"a tab before the key is dropped and the key read",
       Record(kThai, "\t" + Dc("ข")),
       {10},
       {"a tab, which the program drops"}},
  };
  tstfixture::TempDir dir;
  for (const Case& c : cases) {
    // Each case writes SCIENCE.TST anew in the one folder, so a case is judged by its own bytes.
    const tst::CheckReport r = tst::CheckTestFile(dir.Write("SCIENCE.TST", c.bytes));
    std::vector<int> lines;
    for (const auto& f : r.findings) lines.push_back(f.line);
    // The whole list is compared, so a finding too many fails the case just as a missing one does.
    EXPECT_EQ(lines, c.lines) << c.what;
    for (size_t i = 0; i < c.says.size() && i < r.findings.size(); ++i)
      EXPECT_NE(r.findings[0].message.find(c.says[i]), std::string::npos)
          << c.what << ": " << r.findings[0].message;
  }
}

TEST(CheckMends, NamesATestNameTheSelectionScreenCannotTake) {
  struct Case {
    const char* path;
    const char* says;  // nullptr: the name is fine
  };
  // Folder and ending do not count towards the length: "run/physics1.tst" has the eight characters
  // still allowed. One message can carry several reasons, as in the last case, where 13 counts
  // characters and not bytes: twelve Thai ones of three UTF-8 bytes each and a digit would make
  // 37.
  const Case cases[] = {
      {"MAIN.TST", nullptr},
      {"run/physics1.tst", nullptr},
      {"AB.TST", nullptr},
      {"ABCDEFGH.TST", nullptr},
      {"HELP.TXT", nullptr},
      {"data/help.txt", nullptr},
      {"KHOSOB.INI", nullptr},
      {"-", nullptr},  // standard input
      {"T.TST", "fewer than two characters"},
      {"ABCDEFGHI.TST", "has 9 characters"},
      {"ฟิสิกส์.TST", "holds Thai letters"},
      {"my test.TST", "holds signs or blanks"},
      {"m3-1.tst", "holds signs or blanks"},
      {"QUIZ.TXT", "does not end in .TST"},
      {"QUIZ", "does not end in .TST"},
      {"วิทยาศาสตร์ม3.txt", "does not end in .TST, holds Thai letters and has 13 characters"},
  };
  for (const Case& c : cases) {
    tst::Finding f;
    const bool found = tst::TestNameFinding(c.path, f);
    EXPECT_EQ(found, c.says != nullptr) << c.path;
    // c.says is nullptr for a good name, and find must not be given a null pointer. Where found
    // and c.says disagree, the check above has already failed.
    if (found && c.says) {
      EXPECT_EQ(f.line, 0) << c.path;
      EXPECT_NE(f.message.find(c.says), std::string::npos) << c.path << ": " << f.message;
    }
  }
}

TEST(CheckMends, NamesFilesThatDifferOnlyInCaseAndTheOneOpened) {
  struct Case {
    std::vector<std::string> files;  // in one folder
    const char* checked;
    const char* says;  // nullptr: no finding
  };
  // A name in capitals wins over its twins. Without one, 'S' (0x53) comes before 's' (0x73), so
  // Sci.tst is opened and sci.tst is passed over.
  const Case cases[] = {
      {{"SCI.TST"}, "SCI.TST", nullptr},
      {{"SCI.TST", "MATH.TST"}, "SCI.TST", nullptr},
      {{"sci.tst", "SCI.TST"},
       "SCI.TST",
       "2 files whose names differ only in case (SCI.TST and sci.tst): the selection screen "
       "lists them all as \"SCI\", and the program opens only SCI.TST;"},
      {{"sci.tst", "SCI.TST"}, "sci.tst", "the program opens only SCI.TST, never this file"},
      // Without the name in capitals, the first in byte order is opened.
      {{"sci.tst", "Sci.tst"}, "sci.tst", "the program opens only Sci.tst, never this file"},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps the twins of one case out of the next. Its file system must
    // tell capitals from small letters, or sci.tst and SCI.TST would be one file.
    tstfixture::TempDir dir;
    for (const std::string& f : c.files) dir.Write(f, tstfixture::Good());
    tst::Finding f;
    const bool found = tst::CaseTwinsFinding(dir.Path(c.checked), f);
    EXPECT_EQ(found, c.says != nullptr) << c.checked << " among " << c.files.size();
    if (found && c.says) {
      EXPECT_EQ(f.line, 0);
      EXPECT_NE(f.message.find(c.says), std::string::npos) << f.message;
    }
  }
}

TEST(CheckMends, BytesNotYetWrittenAreReadAsTheProgramReadsAFile) {
  tstfixture::TempDir dir;
  const std::string bytes = tstfixture::Good() + "\n" + tstfixture::Good();
  const tst::CheckReport fromBytes = tst::CheckLoaded(tst::ReadBytesAsProgram(bytes), false);
  const tst::CheckReport fromFile = tst::CheckTestFile(dir.Write("TWO.TST", bytes));
  ASSERT_TRUE(fromBytes.readable);
  EXPECT_TRUE(fromBytes.empty);
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(fromBytes.findings.size(), fromFile.findings.size());
  for (size_t i = 0; i < fromBytes.findings.size(); ++i) {
    EXPECT_EQ(fromBytes.findings[i].line, fromFile.findings[i].line);
    EXPECT_EQ(fromBytes.findings[i].message, fromFile.findings[i].message);
  }
}
