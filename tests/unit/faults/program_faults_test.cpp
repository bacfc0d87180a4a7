// The whole program when its disk or its window lets it down: a folder that
// takes no new files, a full disk, a write-protected medium, files that
// cannot be read or vanish after they were listed, and a window closed in
// the middle of things. Every case ends in order: a message where the
// program gives one, the menu back, and exit code 0.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "faults_fixture.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/files.h"

namespace {

using Moment = FaultHost::Moment;

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void CloseWindow() {
  Halt(0);
}

// --- Files that cannot be created ---------------------------------------------------

// Start-up cannot make the missing MAIN.TST and the file selection cannot
// make its probe file: the program goes on without them, the selection says
// that the folder takes no files and lets the candidate choose all the same
// (or offers a retry after a device failure), and taking the test says that
// the test is not there.
struct CreateCase {
  const char* name;
  std::function<void(FaultHost&)> prepare;
  const char* keys;
  int retryDialogs;
  int notWritableBoxes;
  bool selectionShown;
  bool dummyMade;
};

void PrintTo(const CreateCase& c, std::ostream* os) {
  *os << c.name;
}

class CreateFaults : public FaultTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateFaults, TheProgramGoesOnWithoutTheFile) {
  const CreateCase& c = GetParam();
  std::filesystem::remove(dir_ / "MAIN.TST");
  EXPECT_EXIT(RunProgramHere(c.keys, c.prepare), ::testing::ExitedWithCode(0), "");
  const RunTrace trace = Trace();
  EXPECT_EQ(trace.ExitCode(), 0);
  EXPECT_EQ(trace.Drawn(shown::kDriveLine), c.retryDialogs);
  EXPECT_EQ(trace.Drawn(shown::kFolderNotWritable), c.notWritableBoxes);
  EXPECT_EQ(trace.Drawn(shown::kListHeading), c.selectionShown ? 1 : 0);
  EXPECT_EQ(trace.Drawn(shown::kSessionMissing), 1);
  EXPECT_EQ(trace.Drawn(shown::kExitLine1), 1);
  EXPECT_FALSE(Exists("MAIN.TST"));
  EXPECT_EQ(Exists("DUMMY.FIL"), c.dummyMade);
}

INSTANTIATE_TEST_SUITE_P(
    Disk, CreateFaults,
    ::testing::Values(
        // A folder that takes no new files: refused without a critical error
        // (as on DOS for a full directory); the box says so, then 0 leaves
        // the selection screen.
        CreateCase{"ReadOnlyFolder", [](FaultHost&) { InjectCreateFailure(kIoAccessDenied, 2); },
                   "Right Enter Enter 0 Enter Left Enter Enter Esc Esc", 0, 1, true, false},
        // A full disk: the same, with result 101.
        CreateCase{"FullDisk", [](FaultHost&) { InjectCreateFailure(kIoDiskWrite, 2); },
                   "Right Enter Enter 0 Enter Left Enter Enter Esc Esc", 0, 1, true, false},
        // A write-protected medium: a critical error each time. Start-up
        // ignores it; the selection offers a retry, and A abandons it.
        CreateCase{"WriteProtectedAbandoned",
                   [](FaultHost& host) {
                     InjectDeviceFailure(0, 2);  // the look for MAIN.TST, its creation
                     host.At(0, Moment::kKeyWait, [] { InjectDeviceFailure(0, 2); });
                   },
                   "Right Enter r a Left Enter Enter Esc Esc", 2, 0, false, false},
        // The medium works again when the user retries.
        CreateCase{"WriteProtectedRetried",
                   [](FaultHost& host) {
                     InjectDeviceFailure(0, 2);
                     host.At(0, Moment::kKeyWait, [] { InjectDeviceFailure(0, 1); });
                   },
                   "Right Enter r 0 Enter Left Enter Enter Esc Esc", 1, 0, true, true},
        // A retry that meets a plain refusal shows no old device error again:
        // the box of a folder that takes no files.
        CreateCase{"WriteProtectedThenRefused",
                   [](FaultHost& host) {
                     InjectDeviceFailure(0, 2);
                     host.At(0, Moment::kKeyWait, [] {
                       InjectDeviceFailure(0, 1);
                       InjectCreateFailure(kIoAccessDenied, 1);
                     });
                   },
                   "Right Enter r Enter 0 Enter Left Enter Enter Esc Esc", 1, 1, true, false}),
    [](const ::testing::TestParamInfo<CreateCase>& info) { return std::string(info.param.name); });

// A real read-only folder. Root writes into one regardless, so a run as
// root hands the folders to the unprivileged user "nobody" and runs the
// program as that user.
TEST_F(FaultTest, AReadOnlyFolderOnDisk) {
  std::filesystem::remove(dir_ / "MAIN.TST");
  constexpr uid_t kNobody = 65534;
  const bool root = RunningAsRoot();
  if (root) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
      ASSERT_EQ(::chown(entry.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(root_.c_str(), kNobody, kNobody), 0);
  }
  ::chmod(dir_.c_str(), 0555);
  EXPECT_EXIT(
      {
        if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) std::_Exit(98);
        RunProgramHere("Right Enter Enter 0 Enter Left Enter Enter Esc Esc");
      },
      ::testing::ExitedWithCode(0), "");
  const RunTrace trace = Trace();
  EXPECT_EQ(trace.ExitCode(), 0);
  EXPECT_EQ(trace.Drawn(shown::kFolderNotWritable), 1);
  EXPECT_EQ(trace.Drawn(shown::kListHeading), 1);
  EXPECT_EQ(trace.Drawn(shown::kSessionMissing), 1);
  EXPECT_FALSE(Exists("MAIN.TST"));
  EXPECT_FALSE(Exists("DUMMY.FIL"));
}

// --- Files that cannot be read ------------------------------------------------------

struct ReadCase {
  const char* name;
  std::function<void(const std::filesystem::path& dir, FaultHost&)> prepare;
  const char* keys;
  const std::string* message;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class UnreadableFiles : public FaultTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(UnreadableFiles, SayWhatIsMissingAndGoBackToTheMenu) {
  const ReadCase& c = GetParam();
  EXPECT_EXIT(RunProgramHere(c.keys, [&](FaultHost& host) { c.prepare(dir_, host); }),
              ::testing::ExitedWithCode(0), "");
  const RunTrace trace = Trace();
  EXPECT_EQ(trace.Drawn(*c.message), 1);
  EXPECT_EQ(trace.Drawn(shown::kExitLine1), 1);
  EXPECT_TRUE(trace.SpeakerOffAtEnd());
}

const ReadCase kReadCases[] = {
    // The medium fails as the test is opened.
    {"TestReadFault",
     [](const std::filesystem::path&, FaultHost& host) {
       host.At(0, Moment::kKeyWait, [] { InjectDeviceFailure(11); });
     },
     "Enter Enter Esc Esc", &shown::kSessionMissing},
    {"HelpReadFault",
     [](const std::filesystem::path&, FaultHost& host) {
       host.At(0, Moment::kKeyWait, [] { InjectDeviceFailure(11); });
     },
     "F1 Enter Esc Esc", &shown::kHelpMissing},
    // A folder where the test should be.
    {"TestIsAFolder",
     [](const std::filesystem::path& dir, FaultHost&) {
       std::filesystem::remove(dir / "MAIN.TST");
       std::filesystem::create_directory(dir / "MAIN.TST");
     },
     "Enter Enter Esc Esc", &shown::kSessionMissing},
    {"HelpIsAFolder",
     [](const std::filesystem::path& dir, FaultHost&) {
       std::filesystem::remove(dir / "HELP.TXT");
       std::filesystem::create_directory(dir / "HELP.TXT");
     },
     "F1 Enter Esc Esc", &shown::kHelpMissing},
    {"HelpMissing",
     [](const std::filesystem::path& dir, FaultHost&) {
       std::filesystem::remove(dir / "HELP.TXT");
     },
     "F1 Enter Esc Esc", &shown::kHelpMissing},
    // Chosen in the file selection, then gone before the test begins.
    {"ChosenTestVanishes",
     [](const std::filesystem::path& dir, FaultHost& host) {
       std::ofstream(dir / "GONE.TST") << "x\n";
       // Right Enter type:gone Enter: seven keys, then the menu waits.
       host.At(7, Moment::kKeyWait, [dir] { std::filesystem::remove(dir / "GONE.TST"); });
     },
     "Right Enter type:gone Enter Enter Enter Esc Esc", &shown::kSessionMissing},
    // Listed on the selection screen, then gone before its name is typed.
    {"ListedTestVanishes",
     [](const std::filesystem::path& dir, FaultHost& host) {
       std::ofstream(dir / "GONE.TST") << "x\n";
       host.At(2, Moment::kKeyWait, [dir] { std::filesystem::remove(dir / "GONE.TST"); });
     },
     "Right Enter type:gone Enter Enter 0 Enter Esc Esc", &shown::kNameNotFound},
    // The help file goes while the menu is shown.
    {"HelpVanishes",
     [](const std::filesystem::path& dir, FaultHost& host) {
       host.At(0, Moment::kKeyWait, [dir] { std::filesystem::remove(dir / "HELP.TXT"); });
     },
     "F1 Enter Esc Esc", &shown::kHelpMissing},
};

INSTANTIATE_TEST_SUITE_P(Disk, UnreadableFiles, ::testing::ValuesIn(kReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(FaultTest, AListedTestThatVanishesLeavesTheCurrentTestAsItWas) {
  Write("GONE.TST", kSmallTest);
  EXPECT_EXIT(RunProgramHere("Right Enter type:gone Enter Enter 0 Enter Left Enter wait:2500 "
                             "Ctrl-C y Enter Esc Esc",
                             [this](FaultHost& host) {
                               host.At(2, Moment::kKeyWait,
                                       [this] { std::filesystem::remove(dir_ / "GONE.TST"); });
                             }),
              ::testing::ExitedWithCode(0), "");
  const RunTrace trace = Trace();
  EXPECT_EQ(trace.Drawn("GONE"), 1);  // in the list
  EXPECT_EQ(trace.Drawn(shown::kNameNotFound), 1);
  // The test taken afterwards is still MAIN.TST.
  EXPECT_EQ(trace.Drawn(shown::kSessionMissing), 0);
  EXPECT_GE(trace.Drawn("2 + 2 = ?") + trace.Drawn("3 + 3 = ?"), 1);
}

// A read failure in the middle of a test or of the help file: the run
// time's error stop, which leaves graphics mode and says what failed. The
// test file is a window on memory that cannot be read (/proc/self/mem at
// offset 0), which the kernel answers with an I/O error.
TEST_F(FaultTest, AReadFailureInsideAFileStopsThroughTheRunTimeError) {
  for (const char* file : {"MAIN.TST", "HELP.TXT"}) {
    std::filesystem::remove(dir_ / file);
    std::filesystem::create_symlink("/proc/self/mem", dir_ / file);
  }
  for (const char* keys : {"Enter", "F1"}) {
    EXPECT_EXIT(RunProgramHere(keys), ::testing::ExitedWithCode(kIoCriticalBase + 11),
                "Runtime error 161: Device read fault")
        << keys;
    const RunTrace trace = Trace();
    EXPECT_EQ(trace.ExitCode(), 161) << keys;
    EXPECT_TRUE(trace.SpeakerOffAtEnd()) << keys;
  }
}

// --- The window closed in the middle of things ----------------------------------------

struct CloseCase {
  const char* name;
  std::function<void(FaultHost&)> prepare;
  const char* keys;
  std::string shownBefore;  // drawn before the window closed ("" for nothing in particular)
  std::string notShown;     // what would have come next
};

void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowClosed : public FaultTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(WindowClosed, EndsAtOnceWithExitCodeZeroAndTheSpeakerOff) {
  const CloseCase& c = GetParam();
  const std::string before = Contents(dir_ / "MAIN.TST");
  EXPECT_EXIT(RunProgramHere(c.keys, c.prepare), ::testing::ExitedWithCode(0), "");
  const RunTrace trace = Trace();
  ASSERT_FALSE(trace.Empty());
  EXPECT_EQ(trace.Lines().back().substr(trace.Lines().back().find('\t') + 1), "exit\t0");
  EXPECT_TRUE(trace.SpeakerOffAtEnd());
  if (!c.shownBefore.empty()) {
    EXPECT_GE(trace.Drawn(c.shownBefore), 1);
  }
  if (!c.notShown.empty()) {
    EXPECT_EQ(trace.Drawn(c.notShown), 0);
  }
  EXPECT_EQ(Contents(dir_ / "MAIN.TST"), before);
}

const std::string kIntroHeading = "พร้อมทำข้อสอบแล้ว";
const std::string kAnswerPrompt = "เลือกคำตอบที่ถูก";
const std::string kEndQuestion = "ต้องการหยุดทำข้อสอบเดี๋ยวนี้ใช่ไหม";
const std::string kResultsTitle = "สรุปผลการสอบ";
const std::string kHelpTitle = "คู่มือวิธีใช้โปรแกรมข้อสอบ";
const std::string kLeaveQuestion = "ท่านต้องการออกโปรแกรมเลยหรือไม่";

const CloseCase kCloseCases[] = {
    {"OpeningTune", [](FaultHost& host) { host.AtTone(3, CloseWindow); }, "", "",
     shown::kExitLine1},
    {"Menu", [](FaultHost& host) { host.At(0, Moment::kKeyWait, CloseWindow); }, "", "",
     shown::kExitLine1},
    {"TestIntroduction", [](FaultHost& host) { host.At(1, Moment::kAnyWait, CloseWindow); },
     "Enter", kIntroHeading, kAnswerPrompt},
    {"QuestionPage", [](FaultHost& host) { host.At(3, Moment::kKeyWait, CloseWindow); },
     "Enter Right PgDn", "ข้อ 2", kEndQuestion},
    {"EndQuestion", [](FaultHost& host) { host.At(2, Moment::kKeyWait, CloseWindow); },
     "Enter Ctrl-C", kEndQuestion, kResultsTitle},
    {"Results", [](FaultHost& host) { host.At(3, Moment::kKeyWait, CloseWindow); },
     "Enter Ctrl-C y", kResultsTitle, shown::kExitLine1},
    {"HelpViewer", [](FaultHost& host) { host.At(1, Moment::kKeyWait, CloseWindow); }, "F1",
     kHelpTitle, shown::kExitLine1},
    {"FileSelection", [](FaultHost& host) { host.At(4, Moment::kKeyWait, CloseWindow); },
     "Right Enter m a", shown::kListHeading, shown::kExitLine1},
    {"RetryDialog",
     [](FaultHost& host) {
       host.At(0, Moment::kKeyWait, [] { InjectDeviceFailure(0); });
       host.At(2, Moment::kKeyWait, CloseWindow);
     },
     "Right Enter", shown::kDriveLine, shown::kListHeading},
    {"LeaveQuestion", [](FaultHost& host) { host.At(1, Moment::kKeyWait, CloseWindow); }, "Esc",
     kLeaveQuestion, shown::kExitLine1},
    {"ExitScreen", [](FaultHost& host) { host.At(2, Moment::kKeyWait, CloseWindow); }, "Esc Esc",
     shown::kExitLine1, ""},
};

INSTANTIATE_TEST_SUITE_P(Window, WindowClosed, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(FaultTest, ClosingTheWindowDuringTheTuneStopsItAtThatNote) {
  EXPECT_EXIT(RunProgramHere("", [](FaultHost& host) { host.AtTone(3, CloseWindow); }),
              ::testing::ExitedWithCode(0), "");
  const RunTrace trace = Trace();
  EXPECT_EQ(trace.Tones(), 3);
  EXPECT_TRUE(trace.SpeakerOffAtEnd());
}

}  // namespace
