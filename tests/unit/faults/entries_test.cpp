// The whole program in a folder whose names hold something other than a
// plain readable file: a MAIN.TST that cannot be read, a DUMMY.FIL that is a
// link to a file elsewhere, and a pipe, a device or a folder under the name
// of a test or of the help. Nothing is emptied, nothing waits for ever, and
// each screen says what it says for a file that is not there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "faults_fixture.h"
#include "platform/dos.h"

namespace {

constexpr uid_t kNobody = 65534;
// The longest a run may take before it counts as hanging.
constexpr unsigned kHangSeconds = 20;

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Entries : public FaultTest {
 protected:
  // Root reads and writes whatever the permissions say: a run as root hands
  // the folders to "nobody" and runs the program as that user.
  void HandToNobody() {
    if (!RunningAsRoot()) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_))
      ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(root_.c_str(), kNobody, kNobody), 0);
  }
  // The program, as a user whom permissions bind, killed by an alarm when it
  // does not end in time.
  [[noreturn]] void Run(const std::string& keys, bool withoutRights,
                        const std::function<void(FaultHost&)>& prepare = {}) {
    ::alarm(kHangSeconds);
    if (withoutRights && RunningAsRoot() && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      std::_Exit(98);
    RunProgramHere(keys, prepare);
  }
};

// --- A MAIN.TST that is there but cannot be opened ----------------------------------

struct UnreadableMain {
  const char* name;
  mode_t mode;  // 0 leaves the permissions alone
  bool withoutRights;
  std::function<void(FaultHost&)> prepare;
};

void PrintTo(const UnreadableMain& c, std::ostream* os) {
  *os << c.name;
}

class UnreadableMainTest : public Entries, public ::testing::WithParamInterface<UnreadableMain> {};

TEST_P(UnreadableMainTest, StartUpLeavesItAsItWas) {
  const UnreadableMain& c = GetParam();
  const std::string before = Contents(dir_ / "MAIN.TST");
  if (c.mode != 0) ASSERT_EQ(::chmod((dir_ / "MAIN.TST").c_str(), c.mode), 0);
  HandToNobody();
  EXPECT_EXIT(Run("Esc Esc", c.withoutRights, c.prepare), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Trace().ExitCode(), 0);
  ::chmod((dir_ / "MAIN.TST").c_str(), 0644);
  EXPECT_EQ(Contents(dir_ / "MAIN.TST"), before);
}

INSTANTIATE_TEST_SUITE_P(Disk, UnreadableMainTest,
                         ::testing::Values(
                             // Write permission without read permission: the file is there all the
                             // same.
                             UnreadableMain{"WriteOnly", 0200, true, {}},
                             UnreadableMain{"NoPermissionAtAll", 0000, true, {}},
                             // The open fails on a device error; the file is as good as ever.
                             UnreadableMain{"DeviceErrorOnTheOpen", 0, false,
                                            [](FaultHost&) { InjectDeviceFailure(11, 1); }}),
                         [](const ::testing::TestParamInfo<UnreadableMain>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Entries, AMainTestInOtherLettersIsNotJoinedByAnEmptyOne) {
  std::filesystem::rename(dir_ / "MAIN.TST", dir_ / "main.tst");
  ASSERT_EQ(::chmod((dir_ / "main.tst").c_str(), 0200), 0);
  HandToNobody();
  EXPECT_EXIT(Run("Esc Esc", true), ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "MAIN.TST") &&
               !std::filesystem::equivalent(dir_ / "MAIN.TST", dir_ / "main.tst"));
  ::chmod((dir_ / "main.tst").c_str(), 0644);
  EXPECT_EQ(Contents(dir_ / "main.tst"), kSmallTest);
}

// --- A DUMMY.FIL that is no plain file of the folder --------------------------------

// The probe refuses it as it refuses a folder that takes no files: the box
// that says so, then the selection screen all the same.
TEST_F(Entries, TheProbeNeverEmptiesWhatADummyLinkPointsAt) {
  const std::filesystem::path outside = root_ / "marks.txt";
  std::ofstream(outside, std::ios::binary) << "the teacher's marks";
  std::filesystem::create_symlink(outside, dir_ / "DUMMY.FIL");
  EXPECT_EXIT(Run("Right Enter Enter 0 Enter Esc Esc", false), ::testing::ExitedWithCode(0), "");
  const RunTrace trace = Trace();
  EXPECT_EQ(trace.ExitCode(), 0);
  EXPECT_EQ(Contents(outside), "the teacher's marks");
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "DUMMY.FIL"));
  EXPECT_EQ(trace.Drawn(shown::kFolderNotWritable), 1);
  EXPECT_EQ(trace.Drawn(shown::kListHeading), 1);
}

TEST_F(Entries, APipeOrFolderNamedDummyIsAFailedProbeThatDoesNotWait) {
  for (const bool pipe : {true, false}) {
    std::filesystem::remove_all(dir_ / "DUMMY.FIL");
    if (pipe)
      ASSERT_EQ(::mkfifo((dir_ / "DUMMY.FIL").c_str(), 0666), 0);
    else
      std::filesystem::create_directory(dir_ / "DUMMY.FIL");
    EXPECT_EXIT(Run("Right Enter Enter 0 Enter Esc Esc", false), ::testing::ExitedWithCode(0), "")
        << (pipe ? "pipe" : "folder");
    const RunTrace trace = Trace();
    EXPECT_EQ(trace.Drawn(shown::kFolderNotWritable), 1) << (pipe ? "pipe" : "folder");
    EXPECT_EQ(trace.Drawn(shown::kListHeading), 1) << (pipe ? "pipe" : "folder");
  }
}

// --- Names that are not regular files -----------------------------------------------

struct NotAFile {
  const char* name;
  std::function<void(const std::filesystem::path& dir)> prepare;
  const char* keys;
  const std::string* message;
};

void PrintTo(const NotAFile& c, std::ostream* os) {
  *os << c.name;
}

void MakePipe(const std::filesystem::path& path) {
  std::filesystem::remove(path);
  if (::mkfifo(path.c_str(), 0666) != 0) std::abort();
}

class NotAFileTest : public Entries, public ::testing::WithParamInterface<NotAFile> {};

// Each run ends in order, with the screen's not-found message, before the
// alarm: a pipe that nobody writes to would keep an open waiting for ever.
TEST_P(NotAFileTest, GivesTheNotFoundMessageWithoutWaiting) {
  const NotAFile& c = GetParam();
  c.prepare(dir_);
  EXPECT_EXIT(Run(c.keys, false), ::testing::ExitedWithCode(0), "");
  const RunTrace trace = Trace();
  EXPECT_EQ(trace.ExitCode(), 0);
  EXPECT_EQ(trace.Drawn(*c.message), 1);
  EXPECT_EQ(trace.Drawn(shown::kExitLine1), 1);
}

const NotAFile kNotAFileCases[] = {
    {"TypedPipe", [](const std::filesystem::path& dir) { MakePipe(dir / "PIPE.TST"); },
     "Right Enter type:pipe Enter Enter 0 Enter Esc Esc", &shown::kNameNotFound},
    {"TypedDevice",
     [](const std::filesystem::path& dir) {
       std::filesystem::create_symlink("/dev/zero", dir / "ZERO.TST");
     },
     "Right Enter type:zero Enter Enter 0 Enter Esc Esc", &shown::kNameNotFound},
    {"MainIsAPipe", [](const std::filesystem::path& dir) { MakePipe(dir / "MAIN.TST"); },
     "Enter Enter Esc Esc", &shown::kSessionMissing},
    {"HelpIsAPipe", [](const std::filesystem::path& dir) { MakePipe(dir / "HELP.TXT"); },
     "F1 Enter Esc Esc", &shown::kHelpMissing},
};

INSTANTIATE_TEST_SUITE_P(Disk, NotAFileTest, ::testing::ValuesIn(kNotAFileCases),
                         [](const ::testing::TestParamInfo<NotAFile>& info) {
                           return std::string(info.param.name);
                         });

// A teacher may link MAIN.TST to a test kept elsewhere: the link is followed.
TEST_F(Entries, ALinkToATestElsewhereIsTaken) {
  std::ofstream(root_ / "shared.tst", std::ios::binary) << kSmallTest;
  std::filesystem::remove(dir_ / "MAIN.TST");
  std::filesystem::create_symlink(root_ / "shared.tst", dir_ / "MAIN.TST");
  EXPECT_EXIT(Run("Enter wait:2500 Ctrl-C y Enter Esc Esc", false), ::testing::ExitedWithCode(0),
              "");
  const RunTrace trace = Trace();
  EXPECT_EQ(trace.Drawn(shown::kSessionMissing), 0);
  EXPECT_GE(trace.Drawn("2 + 2 = ?") + trace.Drawn("3 + 3 = ?"), 1);
  EXPECT_EQ(Contents(root_ / "shared.tst"), kSmallTest);
}

}  // namespace
