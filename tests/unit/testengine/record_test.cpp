// The results record of a session as the whole engine writes it: the
// columns in the order of the file whatever order the session showed, the
// figures of the results screen, the student number, and the notice when the
// record cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "classroom/records.h"
#include "classroom/settings.h"
#include "diskerr/diskerr.h"
#include "engine_fixture.h"
#include "platform/files.h"
#include "testengine/session.h"
#include "testengine/testfile.h"

namespace {

// A test whose question N begins "QN" and has the key keys[N-1].
std::string TestWithKeys(const std::string& keys) {
  std::string s;
  for (size_t i = 0; i < keys.size(); ++i)
    s += Question("Q" + std::to_string(i + 1), std::string(1, keys[i]), 5);
  return s;
}

// The CSV fields of a record line without quotes (none of the test's
// fields needs them).
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  for (std::string f; std::getline(in, f, ',');) out.push_back(f);
  return out;
}

enum Column {
  kFormat,
  kStarted,
  kEnded,
  kComputer,
  kUser,
  kStudentId,
  kTestFile,
  kSha,
  kQuestions,
  kRight,
  kPercent,
  kBand,
  kSeconds,
  kAnswers,
  kKeys
};

}  // namespace

class RecordTest : public EngineTest {
 protected:
  void Run(const std::string& name) {
    TextFile f;
    RunTestSession(f, LenString<120>(name));
  }
  // The lines of the one results file of the folder, line ends removed.
  std::vector<std::string> RecordLines() {
    std::vector<std::string> lines;
    const auto folder = dir_ / "RESULTS";
    if (!std::filesystem::is_directory(folder)) return lines;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
      }
    }
    return lines;
  }
  // The file number of the question on each page shown, in order.
  std::vector<int> QuestionsShown() const {
    std::vector<int> shown;
    for (const auto& t : Texts())
      if (t.rfind("18 45 Q", 0) == 0) shown.push_back(std::stoi(t.substr(7)));
    return shown;
  }
  // The text drawn at (x, y), the last one there.
  std::string TextAt(const std::string& xy) const {
    std::string found;
    for (const auto& t : Texts())
      if (t.rfind(xy + " ", 0) == 0) found = t.substr(xy.size() + 1);
    return found;
  }
};

TEST_F(RecordTest, AShuffledSessionIsRecordedInTheOrderOfTheFile) {
  // Six questions, so that a shuffle that leaves them all in place is rare;
  // the answer chosen on page P is answer P (1 to 5), page 6 is left
  // unanswered, and the session lasts over a minute.
  const std::string keys = "ABCDE?";
  std::filesystem::current_path(dir_);
  Write("T.TST", TestWithKeys(keys));
  Keys(
      "Right Enter Right Right Enter Right Right Right Enter Right Right Right Right Enter "
      "Right Right Right Right Right Enter wait:61000 Ctrl-C y Enter");
  Run("T.TST");

  const std::vector<int> shown = QuestionsShown();
  ASSERT_EQ(shown.size(), 6u);
  std::string answers(6, '?');
  for (int page = 1; page <= 6; ++page)
    answers[shown[page - 1] - 1] = page <= 5 ? char('0' + page) : '-';

  const auto lines = RecordLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "\xEF\xBB\xBF" + std::string(kResultsHeader));
  const auto f = Fields(lines[1]);
  ASSERT_EQ(f.size(), 15u) << lines[1];
  EXPECT_EQ(f[kFormat], "1");
  EXPECT_EQ(f[kTestFile], "T.TST");
  EXPECT_EQ(f[kStudentId], "");
  EXPECT_EQ(f[kQuestions], "6");
  EXPECT_EQ(f[kAnswers], answers);
  EXPECT_EQ(f[kKeys], "12345-");
  // What the results screen showed: the count of right answers, the
  // percent, the grade's band and the time.
  int right = 0;
  for (int q = 0; q < 6; ++q) right += answers[q] == "12345-"[q] && answers[q] != '-';
  EXPECT_EQ(f[kRight], std::to_string(right));
  EXPECT_EQ(TextAt("470 62"), f[kPercent]);
  const std::map<std::string, std::string> bandOfGrade = {
      {"ดีเยี่ยม", "1"}, {"ดีมาก", "2"}, {"ดีพอใช้", "3"}, {"ผ่าน", "4"}, {"ไม่ผ่าน", "5"}};
  EXPECT_EQ(bandOfGrade.at(TextAt("470 88")), f[kBand]);
  const long seconds = std::stol(f[kSeconds]);
  EXPECT_GT(seconds, 60);
  EXPECT_EQ(TextAt("120 88"), "ใช้เวลา\u00A01 นาที " + std::to_string(seconds - 60) + " วินาที");
  // The start and the end on the virtual clock (2026-01-05 09:00:00), the
  // elapsed time apart.
  EXPECT_EQ(f[kStarted].substr(0, 11), "2026-01-05T");
  EXPECT_EQ(f[kEnded], "2026-01-05T09:01:" + f[kEnded].substr(17, 2) + f[kEnded].substr(19));
  const int startSecond =
      std::stoi(f[kStarted].substr(14, 2)) * 60 + std::stoi(f[kStarted].substr(17, 2));
  const int endSecond =
      std::stoi(f[kEnded].substr(14, 2)) * 60 + std::stoi(f[kEnded].substr(17, 2));
  EXPECT_EQ(endSecond - startSecond, seconds);
  EXPECT_EQ(f[kSha].size(), 64u);
}

TEST_F(RecordTest, WithoutTheQuestionShuffleTheFilesOrderIsShown) {
  // shuffle-questions = no: page N is question N in every session, with or
  // without a draw from a bank (which keeps the file's order among those
  // drawn), and the shuffle of the answers stays free to work.
  std::filesystem::current_path(dir_);
  Write("T.TST", TestWithKeys("ABCDEA"));
  for (int draw : {0, 4}) {
    ClassroomSettings s = CurrentSettings();
    s.shuffleQuestions = false;
    s.shuffleAnswers = true;
    s.drawQuestions = draw;
    UseSettings(s);
    const size_t pages = draw ? 4 : 6;
    for (int session = 0; session < 3; ++session) {
      const size_t before = QuestionsShown().size();
      std::string keys;
      for (size_t p = 1; p < pages; ++p) keys += "PgDn ";
      Keys(keys + "Ctrl-C y Enter");
      Run("T.TST");
      const std::vector<int> all = QuestionsShown();
      const std::vector<int> shown(all.begin() + before, all.end());
      ASSERT_EQ(shown.size(), pages) << "draw " << draw;
      EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "draw " << draw;
    }
  }
}

TEST_F(RecordTest, SessionsAppendAndTheTestsBytesAreNamed) {
  std::filesystem::current_path(dir_);
  Write("A.TST", TestWithKeys("AB"));
  Keys("Ctrl-C y Enter");
  Run("A.TST");
  Write("A.TST", TestWithKeys("AC"));  // the teacher changed a key
  Keys("Right Enter Ctrl-C y Enter");
  Run("A.TST");
  const auto lines = RecordLines();
  ASSERT_EQ(lines.size(), 3u);
  const auto first = Fields(lines[1]), second = Fields(lines[2]);
  EXPECT_EQ(first[kAnswers], "--");
  EXPECT_EQ(first[kKeys], "12");
  EXPECT_EQ(second[kKeys], "13");
  EXPECT_NE(first[kSha], second[kSha]);
  EXPECT_EQ(first[kPercent], "0");
  EXPECT_EQ(first[kBand], "5");
}

TEST_F(RecordTest, RecordingSwitchedOffWritesNothingAndShowsNothing) {
  ClassroomSettings off;
  off.recordResults = false;
  off.resultsFolder.clear();
  UseSettings(off);
  std::filesystem::current_path(dir_);
  Write("T.TST", TestWithKeys("A"));
  Keys("Ctrl-C y Enter");
  Run("T.TST");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "RESULTS"));
  EXPECT_EQ(TextAt("156 305"), "");
}

TEST_F(RecordTest, ARecordThatCannotBeWrittenLeavesANoticeAndNoErrorBehind) {
  // The results folder is a file.
  Write("RESULTS", "not a folder");
  std::filesystem::current_path(dir_);
  Write("T.TST", TestWithKeys("A"));
  critError = CritErrorRecord{};
  critError.deviceClass = 1;  // as some earlier failure left it
  critError.errorCode = 7;
  const CritErrorRecord before = critError;
  Keys("Right Enter Ctrl-C y Enter");
  Run("T.TST");
  bool noticed = false;
  for (const auto& t : Texts())
    noticed |= t.find(" 305 ผลการสอบครั้งนี้ไม่ได้บันทึกลงไฟล์ กรุณาแจ้งครูผู้คุมสอบ") != std::string::npos;
  EXPECT_TRUE(noticed);
  // The results screen is whole above it.
  EXPECT_TRUE(Drew("470 62 100"));
  EXPECT_EQ(critError.deviceClass, before.deviceClass);
  EXPECT_EQ(critError.errorCode, before.errorCode);
  EXPECT_EQ(IOResult(), 0);
  critError = CritErrorRecord{};
}

TEST_F(RecordTest, TheHostHearsOfEachRecordKept) {
  // A host that keeps files elsewhere (the browser's storage) is told the
  // path after each record is flushed, and only then.
  struct KeepingHost : HeadlessHost {
    std::vector<std::string> saved;
    void FileSaved(std::string_view path) override { saved.emplace_back(path); }
  } keeping;
  keeping.SetOnScriptEnd([] { throw ScriptEnded(); });
  AttachHost(&keeping);
  std::filesystem::current_path(dir_);
  Write("T.TST", TestWithKeys("A"));
  std::string error;
  ASSERT_TRUE(keeping.AddScript("Ctrl-C y Enter Ctrl-C y Enter", error));
  Run("T.TST");
  Run("T.TST");
  Write("RESULTS2", "a file where the folder should be");
  ClassroomSettings elsewhere = CurrentSettings();
  elsewhere.resultsFolder = (dir_ / "RESULTS2").string();
  UseSettings(elsewhere);
  ASSERT_TRUE(keeping.AddScript("Ctrl-C y Enter", error));
  Run("T.TST");
  AttachHost(&host_);
  ASSERT_EQ(keeping.saved.size(), 2u);
  EXPECT_EQ(keeping.saved[0], keeping.saved[1]);
  EXPECT_EQ(std::filesystem::path(keeping.saved[0]).parent_path(), dir_ / "RESULTS");
  EXPECT_EQ(std::filesystem::path(keeping.saved[0]).extension(), ".csv");
}

class StudentIdTest : public RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    ClassroomSettings s = CurrentSettings();
    s.askStudentId = true;
    UseSettings(s);
    std::filesystem::current_path(dir_);
    Write("T.TST", TestWithKeys("AB"));
  }
  bool IntroShown() const { return Drew("30 25 พร้อมทำข้อสอบแล้ว"); }
  int Beeps() const {
    int n = 0;
    for (const auto& line : host_.Trace()) n += line.find("\tsound\t") != std::string::npos;
    return n;
  }
};

TEST_F(StudentIdTest, TheNumberTypedGoesIntoTheRecord) {
  // Punctuation is refused; ten characters fit and the rest do not;
  // Backspace takes the last one back.
  Keys("type:M3-01 type:234567890 Backspace Enter Ctrl-C y Enter");
  Run("T.TST");
  bool asked = false;
  for (const auto& t : Texts())
    asked |= t.find(" 125 กรุณาพิมพ์เลขประจำตัวนักเรียน") != std::string::npos;
  EXPECT_TRUE(asked);
  EXPECT_TRUE(IntroShown());
  const auto lines = RecordLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Fields(lines[1])[kStudentId], "M30123456");
}

TEST_F(StudentIdTest, EnterOnAnEmptyFieldWaitsForANumber) {
  Keys("Enter Enter 7 Enter Ctrl-C y Enter");
  Run("T.TST");
  const auto lines = RecordLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Fields(lines[1])[kStudentId], "7");
}

TEST_F(StudentIdTest, EscGoesBackWithoutASession) {
  Keys("type:M30 Esc");
  Run("T.TST");
  EXPECT_FALSE(IntroShown());
  EXPECT_TRUE(RecordLines().empty());
  // The next session asks again and starts with an empty field.
  Keys("Esc");
  Run("T.TST");
  EXPECT_FALSE(IntroShown());
}
