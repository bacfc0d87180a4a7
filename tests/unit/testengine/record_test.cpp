// The results record of a session as the whole engine writes it: the
// columns in the order of the file whatever order the session showed, the
// figures of the results screen, the student number, and the notice when the
// record cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "classroom/records.h"
#include "classroom/settings.h"
#include "classroom/sha256.h"
#include "diskerr/diskerr.h"
#include "engine_fixture.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "testengine/result_record.h"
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

// A headless host that does something once, when the session first waits
// for a key: after the test was loaded, before it is handed in.
struct MidSessionHost : HeadlessHost {
  std::function<void()> meanwhile;
  std::optional<BiosKey> WaitEvent(std::optional<uint64_t> deadlineMs, bool forKey) override {
    if ((forKey || !deadlineMs) && meanwhile) {
      auto action = std::move(meanwhile);
      meanwhile = nullptr;
      action();
    }
    return HeadlessHost::WaitEvent(deadlineMs, forKey);
  }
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
  // Runs one session on `host` (keys `script`), doing `meanwhile` once the
  // test is loaded.
  void RunWith(MidSessionHost& host, const std::string& script, std::function<void()> meanwhile) {
    host.SetOnScriptEnd([] { throw ScriptEnded(); });
    host.meanwhile = std::move(meanwhile);
    AttachHost(&host);
    std::string error;
    ASSERT_TRUE(host.AddScript(script, error)) << error;
    Run("T.TST");
    AttachHost(&host_);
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
  ASSERT_EQ(f.size(), 19u) << lines[1];
  EXPECT_EQ(f[kFormat], "2");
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

TEST_F(RecordTest, ARecordThatCannotReachItsFolderIsKeptHereOrNamedLost) {
  const struct {
    const char* what;
    bool pendingBlocked;
    const char* notice;
    const char* colour;
  } cases[] = {
      {"lost", true, "ผลสอบครั้งนี้ไม่ได้บันทึกลงไฟล์ กรุณาแจ้งครูผู้คุมสอบ", "12"},
      {"kept here", false, "ผลสอบครั้งนี้เก็บไว้ที่เครื่องนี้ก่อน แล้วจะส่งให้ครูภายหลัง", "14"},
  };
  std::filesystem::current_path(dir_);
  Write("T.TST", TestWithKeys("A"));
  // The results folder is a file.
  Write("RESULTS", "not a folder");
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir_ / "pending");
    std::filesystem::remove_all(dir_ / "data");
    if (c.pendingBlocked) {
      Write("pending", "not a folder");
      Write("data", "not a folder");
    }
    const size_t from = host_.Trace().size();
    critError = CritErrorRecord{};
    critError.deviceClass = 1;  // as some earlier failure left it
    critError.errorCode = 7;
    const CritErrorRecord before = critError;
    Keys("Right Enter Ctrl-C y Enter");
    Run("T.TST");
    bool noticed = false;
    for (size_t i = from; i < host_.Trace().size(); ++i)
      noticed |= host_.Trace()[i].find("\ttext\t") != std::string::npos &&
                 host_.Trace()[i].find("\t305\t" + std::string(c.colour) + "\t" + c.notice) !=
                     std::string::npos;
    EXPECT_TRUE(noticed) << c.what;
    // The results screen is whole above it.
    EXPECT_TRUE(Drew("470 62 100")) << c.what;
    EXPECT_EQ(critError.deviceClass, before.deviceClass) << c.what;
    EXPECT_EQ(critError.errorCode, before.errorCode) << c.what;
    EXPECT_EQ(IOResult(), 0) << c.what;
    critError = CritErrorRecord{};
    const std::string pending =
        (dir_ / KeptFolderFor("pending", CurrentSettings().resultsFolder)).string() + "/" +
        ResultsFileName(ComputerName());
    if (c.pendingBlocked) continue;
    // The pending file has the form of a results file.
    std::ifstream in(pending, std::ios::binary);
    std::string header, record;
    std::getline(in, header);
    std::getline(in, record);
    EXPECT_EQ(header, "\xEF\xBB\xBF" + std::string(kResultsHeader) + "\r");
    EXPECT_EQ(Fields(record)[kTestFile], "T.TST");
  }
  // The folder can be written again: the next start delivers the kept
  // record, and the next hand-in finds nothing left to deliver.
  std::filesystem::remove(dir_ / "RESULTS");
  UseSettings(CurrentSettings());
  PrepareResultRecords();
  EXPECT_EQ(RecordLines().size(), 2u);
  EXPECT_EQ(CountPending(), 0);
  Keys("Ctrl-C y Enter");
  Run("T.TST");
  EXPECT_EQ(RecordLines().size(), 3u);
}

TEST_F(RecordTest, TheHostHearsOfEachRecordKept) {
  // A host that keeps files elsewhere (the browser's storage) is told the
  // path after each record is flushed, and only then.
  struct KeepingHost : HeadlessHost {
    std::vector<std::string> saved;
    // The attempt's journal is kept the same way; these are the records.
    void FileSaved(std::string_view path) override {
      if (!path.ends_with(".jnl")) saved.emplace_back(path);
    }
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
  // The folder is back: the next record goes in, then the kept one, and the
  // pending file is cut back; the host hears of each file changed.
  std::filesystem::remove(dir_ / "RESULTS2");
  ASSERT_TRUE(keeping.AddScript("Ctrl-C y Enter", error));
  Run("T.TST");
  AttachHost(&host_);
  const std::string pending = KeptFolderFor("pending", (dir_ / "RESULTS2").string()) + "/" +
                              ResultsFileName(ComputerName());
  const std::string elsewhereFile = (dir_ / "RESULTS2" / ResultsFileName(ComputerName())).string();
  ASSERT_EQ(keeping.saved.size(), 6u);
  EXPECT_EQ(keeping.saved[0], keeping.saved[1]);
  EXPECT_EQ(keeping.saved[2], pending);
  EXPECT_EQ(keeping.saved[3], elsewhereFile);
  EXPECT_EQ(keeping.saved[4], elsewhereFile);
  EXPECT_EQ(keeping.saved[5], pending);
  EXPECT_EQ(std::filesystem::path(keeping.saved[0]).parent_path(), dir_ / "RESULTS");
  EXPECT_EQ(std::filesystem::path(keeping.saved[0]).extension(), ".csv");
}

TEST_F(RecordTest, TheRecordNamesTheTestAsItWasLoaded) {
  // The teacher edits the test, or deletes it, during the session: the
  // record names the bytes the candidate answered, with their keys.
  std::filesystem::current_path(dir_);
  const std::string loaded = TestWithKeys("AB");
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"edited", [this] { Write("T.TST", TestWithKeys("CC")); }},
      {"deleted", [this] { std::filesystem::remove(dir_ / "T.TST"); }},
  };
  for (const auto& c : cases) {
    Write("T.TST", loaded);
    MidSessionHost host;
    RunWith(host, "Right Enter Ctrl-C y Enter", c.change);
    const auto lines = RecordLines();
    ASSERT_FALSE(lines.empty()) << c.what;
    const auto f = Fields(lines.back());
    EXPECT_EQ(f[kSha], Sha256Hex(loaded)) << c.what;
    EXPECT_EQ(f[kKeys], "12") << c.what;
  }
}

TEST_F(RecordTest, ALockNeverLetGoKeepsTheRecordAfterTenSecondsAndTakesEnter) {
  std::filesystem::current_path(dir_);
  Write("T.TST", TestWithKeys("A"));
  std::filesystem::create_directory(dir_ / "RESULTS");
  const std::string file = (dir_ / "RESULTS" / ResultsFileName(ComputerName())).string();
  Write("RESULTS/" + ResultsFileName(ComputerName()), "");
  // Another computer's lock, never let go.
  const int holder = ::open(file.c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  const auto began = std::chrono::steady_clock::now();
  Keys("Ctrl-C y Enter");
  Run("T.TST");  // returns: Enter was taken
  const auto took = std::chrono::steady_clock::now() - began;
  ::close(holder);
  bool noticed = false;
  for (const auto& t : Texts())
    noticed |= t.find(" 305 ผลสอบครั้งนี้เก็บไว้ที่เครื่องนี้ก่อน") != std::string::npos;
  EXPECT_TRUE(noticed);
  EXPECT_EQ(CountPending(), 1);
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  // Ten seconds passed on the program's clock, in pauses (the clock was
  // drawn between), and far fewer real ones.
  EXPECT_GE(host_.NowMs(), 10000u);
  EXPECT_LT(took, std::chrono::seconds(6));
}

TEST_F(RecordTest, AShareUnmountedDuringTheSessionIsNotReplacedByALocalFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  const auto share = dir_ / "share";
  std::filesystem::create_directory(share);
  if (::mount("tmpfs", share.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
  // Whatever fails, no mount outlives the test.
  struct Unmounted {
    std::string path;
    ~Unmounted() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmounted{share.string()};
  std::filesystem::create_directory(share / "RESULTS");
  ClassroomSettings s = CurrentSettings();
  s.resultsFolder = (share / "RESULTS").string();
  UseSettings(s);
  std::filesystem::current_path(dir_);
  Write("T.TST", TestWithKeys("A"));
  PrepareResultRecords();  // the program starts: the share is there
  MidSessionHost host;
  RunWith(host, "Right Enter Ctrl-C y Enter", [&] { ASSERT_EQ(::umount(share.c_str()), 0); });
  EXPECT_FALSE(std::filesystem::exists(share / "RESULTS")) << "a local folder under the share";
  EXPECT_EQ(CountPending(), 1);
  // The share is back at the next start: the record goes there.
  ASSERT_EQ(::mount("tmpfs", share.c_str(), "tmpfs", 0, "size=256k"), 0);
  std::filesystem::create_directory(share / "RESULTS");
  PrepareResultRecords();
  EXPECT_EQ(CountPending(), 0);
  int records = 0;
  {
    std::ifstream in(share / "RESULTS" / ResultsFileName(ComputerName()), std::ios::binary);
    for (std::string line; std::getline(in, line);) records += line.rfind("2,", 0) == 0;
  }
  EXPECT_EQ(records, 1);
  ::umount(share.c_str());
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

TEST_F(StudentIdTest, ARecordNotWrittenShowsWhoseResultItIsWithinTheLine) {
  Write("RESULTS", "not a folder");
  const struct {
    bool pendingBlocked;
    const char* notice;
  } cases[] = {
      {false, "ผลสอบของเลขประจำตัวนักเรียน M301234567 เก็บไว้ที่เครื่องนี้ก่อน แล้วจะส่งให้ครูภายหลัง"},
      {true, "ผลสอบของเลขประจำตัวนักเรียน M301234567 ไม่ได้บันทึกลงไฟล์ กรุณาแจ้งครูผู้คุมสอบ"},
  };
  for (const auto& c : cases) {
    if (c.pendingBlocked) {
      std::filesystem::remove_all(dir_ / "pending");
      // The attempt's journal has made the user's data folder meanwhile.
      std::filesystem::remove_all(dir_ / "data");
      Write("pending", "not a folder");
      Write("data", "not a folder");
    }
    // The longest number the field takes.
    Keys("type:M301234567 Enter Ctrl-C y Enter");
    Run("T.TST");
    std::string at;
    for (const auto& t : Texts()) {
      const size_t space = t.find(' ', t.find(' ') + 1);
      if (t.substr(space + 1) == c.notice) at = t.substr(0, space);
    }
    ASSERT_FALSE(at.empty()) << c.notice;
    EXPECT_EQ(at.substr(at.find(' ') + 1), "305");
    // Centred, and whole on the screen's 80 cells with a cell to spare at
    // each side.
    const int x = std::stoi(at);
    EXPECT_GE(x, 8) << c.notice;
  }
}
