// The default test file that the start-up makes sure of.
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "diskerr/diskerr.h"
#include "platform/dos.h"
#include "platform/files.h"
#include "shell/startupsteps.h"
#include "shell_fixture.h"

namespace {

std::string Contents(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DefaultTestFile : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallCritErrorHandler();
    Assign(testFile, "MAIN.TST");
  }
  void TearDown() override { ClearInjectedFailures(); }
  TempFolder folder_;
};

TEST_F(DefaultTestFile, IsCreatedEmptyWhenMissing) {
  EXPECT_TRUE(EnsureDefaultTestFile());
  ASSERT_TRUE(std::filesystem::exists("MAIN.TST"));
  EXPECT_EQ(std::filesystem::file_size("MAIN.TST"), 0u);
}

TEST_F(DefaultTestFile, ATeachersTestIsLeftAsItIs) {
  TempFolder::Write("main.tst", "a question\r\n");
  EXPECT_FALSE(EnsureDefaultTestFile());
  EXPECT_EQ(Contents("main.tst"), "a question\r\n");
  EXPECT_FALSE(std::filesystem::exists("MAIN.TST"));
}

// A write-protected disk: the test is not there and cannot be made. The
// program goes on as if nothing had been tried.
TEST_F(DefaultTestFile, AFailureToCreateItLeavesNoTrace) {
  InjectDeviceFailure(0, 2);  // the look for it, then the creation
  EXPECT_FALSE(EnsureDefaultTestFile());
  EXPECT_FALSE(std::filesystem::exists("MAIN.TST"));
  EXPECT_EQ(IOResult(), 0);
  EXPECT_TRUE(IOChecking);
  EXPECT_FALSE(critError.occurred);
  EXPECT_EQ(critError.deviceClass, 2);
}

// A program started in another folder than its own (a shortcut's working
// folder, a test's folder) reads its own files from its folder when the
// current one has none; the current folder's own copy comes first, and no
// other file is looked for there.
TEST(ProgramFolder, HoldsTheProgramsOwnFilesAndNoOthers) {
  TempFolder here;
  const std::filesystem::path program = std::filesystem::current_path() / "program";
  std::filesystem::create_directory(program);
  for (const char* name : {"TITLE.VUD", "HELP.TXT", "MAIN.TST", "PHYS1.TST"})
    TempFolder::Write((program / name).string(), std::string("program's ") + name);
  SetProgramFolder(program.string());
  const auto read = [](const char* name) {
    ByteFile f;
    Assign(f, name);
    const bool checking = IOChecking;
    IOChecking = false;
    Reset(f);
    IOChecking = checking;
    if (IOResult() != 0) return std::string("(none)");
    std::string bytes(64, '\0');
    uint32_t got = 0;
    BlockRead(f, bytes.data(), static_cast<uint32_t>(bytes.size()), got);
    Close(f);
    bytes.resize(got);
    return bytes;
  };
  EXPECT_EQ(read("TITLE.VUD"), "program's TITLE.VUD");
  EXPECT_EQ(read("title.vud"), "program's TITLE.VUD");
  EXPECT_EQ(read("HELP.TXT"), "program's HELP.TXT");
  EXPECT_EQ(read("MAIN.TST"), "(none)");
  EXPECT_EQ(read("PHYS1.TST"), "(none)");
  EXPECT_EQ(read("sub/TITLE.VUD"), "(none)");
  TempFolder::Write("TITLE.VUD", "this folder's");
  EXPECT_EQ(read("TITLE.VUD"), "this folder's");
  SetProgramFolder("");
  EXPECT_EQ(read("HELP.TXT"), "(none)");
}

}  // namespace
