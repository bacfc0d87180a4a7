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
  EnsureDefaultTestFile();
  ASSERT_TRUE(std::filesystem::exists("MAIN.TST"));
  EXPECT_EQ(std::filesystem::file_size("MAIN.TST"), 0u);
}

TEST_F(DefaultTestFile, ATeachersTestIsLeftAsItIs) {
  TempFolder::Write("main.tst", "a question\r\n");
  EnsureDefaultTestFile();
  EXPECT_EQ(Contents("main.tst"), "a question\r\n");
  EXPECT_FALSE(std::filesystem::exists("MAIN.TST"));
}

// A write-protected disk: the test is not there and cannot be made. The
// program goes on as if nothing had been tried.
TEST_F(DefaultTestFile, AFailureToCreateItLeavesNoTrace) {
  InjectDeviceFailure(0, 2);  // the look for it, then the creation
  EnsureDefaultTestFile();
  EXPECT_FALSE(std::filesystem::exists("MAIN.TST"));
  EXPECT_EQ(IOResult(), 0);
  EXPECT_TRUE(IOChecking);
  EXPECT_FALSE(critError.occurred);
  EXPECT_EQ(critError.deviceClass, 2);
}

}  // namespace
