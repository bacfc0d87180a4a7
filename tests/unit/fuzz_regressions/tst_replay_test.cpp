// The inputs kept for the teacher's tool, replayed through khosob-tst itself
// (its commands run the same code as the fuzz targets): every command ends
// with one of its own exit codes, never a crash or a sanitizer report, and
// what goes through the display code both ways comes back unchanged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kTool = fs::path(KHOSOB_BUILD_DIR) / "khosob-tst";
// A sanitizer report ends the tool with this code rather than with 1, which
// the tool's own commands use.
constexpr int kSanitizerExit = 86;

std::vector<fs::path> KeptInputs(const std::string& target) {
  std::vector<fs::path> files;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path dir = fs::path(KHOSOB_SOURCE_DIR) / "fuzz" / kind / target;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) ADD_FAILURE() << "fuzz/corpus/" << target << " holds no input";
  return files;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class TstReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kTool)) GTEST_SKIP() << "khosob-tst is not built";
    std::string templ = (fs::temp_directory_path() / "khosob-tst-replay-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }

  // Runs khosob-tst with the arguments in the scratch folder; its exit code,
  // or -1 when it died of a signal.
  int Tool(const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir_.c_str()) != 0) ::_exit(97);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::setenv("ASAN_OPTIONS", "exitcode=86:detect_leaks=1", 1);
      ::setenv("UBSAN_OPTIONS", "exitcode=86:halt_on_error=1", 1);
      std::vector<char*> argv;
      std::string tool = kTool.string();
      argv.push_back(tool.data());
      std::vector<std::string> copies = args;
      for (std::string& a : copies) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(96);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Put(const std::string& name, const fs::path& from) {
    fs::copy_file(from, dir_ / name, fs::copy_options::overwrite_existing);
  }
  std::string Read(const std::string& name) const { return Contents(dir_ / name); }

  fs::path dir_;
};

::testing::AssertionResult OneOf(int code, std::initializer_list<int> allowed) {
  if (std::find(allowed.begin(), allowed.end(), code) != allowed.end())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "exit code " << code << (code == kSanitizerExit ? " (a sanitizer report)" : "")
         << (code == -1 ? " (killed by a signal)" : "");
}

TEST_F(TstReplay, Encode) {
  for (const fs::path& input : KeptInputs("tst_encode")) {
    Put("in.txt", input);
    const int code = Tool({"encode", "in.txt", "out.tst"});
    ASSERT_TRUE(OneOf(code, {0, 1})) << input;
    if (code != 0) continue;
    ASSERT_TRUE(OneOf(Tool({"decode", "out.tst", "back.txt"}), {0})) << input;
    ASSERT_TRUE(OneOf(Tool({"encode", "back.txt", "again.tst"}), {0})) << input;
    EXPECT_EQ(Read("again.tst"), Read("out.tst")) << input;
  }
}

TEST_F(TstReplay, Decode) {
  for (const fs::path& input : KeptInputs("tst_decode")) {
    Put("in.tst", input);
    ASSERT_TRUE(OneOf(Tool({"decode", "in.tst", "out.txt"}), {0})) << input;
    ASSERT_TRUE(OneOf(Tool({"encode", "out.txt", "back.tst"}), {0})) << input;
    EXPECT_EQ(Read("back.tst"), Contents(input)) << input;
  }
}

// A results file of any bytes, as records and as a roster: a report or
// "nothing to report", never a fault.
TEST_F(TstReplay, Report) {
  for (const fs::path& input : KeptInputs("tst_report")) {
    Put("R.csv", input);
    Put("ROSTER.csv", input);
    ASSERT_TRUE(OneOf(Tool({"report", "--roster", "ROSTER.csv", "--csv", "items.csv", "--html",
                            "report.html", "R.csv"}),
                      {0, 1}))
        << input;
  }
}

TEST_F(TstReplay, CheckAndAikenRoundTrip) {
  for (const fs::path& input : KeptInputs("tst_check")) {
    Put("FUZZ.TST", input);
    Put("HELP.TXT", input);
    ASSERT_TRUE(OneOf(Tool({"check", "FUZZ.TST", "HELP.TXT"}), {0, 1})) << input;
    fs::remove(dir_ / "out.txt");
    ASSERT_TRUE(OneOf(Tool({"to-aiken", "FUZZ.TST", "out.txt"}), {0, 1})) << input;
    if (fs::exists(dir_ / "out.txt")) {
      EXPECT_TRUE(OneOf(Tool({"from-aiken", "out.txt", "BACK.TST"}), {0, 1})) << input;
    }
  }
}

TEST_F(TstReplay, FromAiken) {
  for (const fs::path& input : KeptInputs("tst_aiken")) {
    Put("in.txt", input);
    fs::remove(dir_ / "OUT.TST");
    ASSERT_TRUE(OneOf(Tool({"from-aiken", "in.txt", "OUT.TST"}), {0, 1})) << input;
    if (fs::exists(dir_ / "OUT.TST")) {
      EXPECT_TRUE(OneOf(Tool({"check", "OUT.TST"}), {0, 1})) << input;
    }
  }
}

TEST_F(TstReplay, FromCsv) {
  for (const fs::path& input : KeptInputs("tst_from_csv")) {
    Put("in.csv", input);
    fs::remove(dir_ / "OUT.TST");
    ASSERT_TRUE(OneOf(Tool({"from-csv", "in.csv", "OUT.TST"}), {0, 1})) << input;
    if (fs::exists(dir_ / "OUT.TST")) {
      EXPECT_TRUE(OneOf(Tool({"check", "OUT.TST"}), {0, 1})) << input;
    }
  }
}

}  // namespace
