/*
 * Checks how a command line becomes a RunnerSetup and how that setup is then put into effect.
 * Parsing fills the host options, the program's folder, the script items and the program's own
 * arguments, and its result tells running, help, usage errors and script errors apart. Preparing
 * comes second: it makes the output paths absolute, creates the shots folder and enters the
 * program's folder. That last step changes the current folder of the whole process, so the test
 * that gets that far goes back afterwards.
 */
#include "hosts/headless/runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Takes args by value, so the program name can go in front as argv[0] without touching the
// caller's list.
RunnerParse Parse(std::vector<const char*> args, RunnerSetup& setup, std::string& message) {
  args.insert(args.begin(), "khosob-headless");
  return ParseRunnerCommandLine(static_cast<int>(args.size()), args.data(), setup, message);
}

TEST(Runner, OptionsFillTheSetup) {
  RunnerSetup setup;
  std::string message;
  // A value may be the next word or follow an equals sign, and what comes after -- goes to the
  // program.
  ASSERT_EQ(Parse({"--mono", "--dir", "tests", "--clock", "2026-02-28 23:59:30", "--keys",
                   "Enter shot:a", "--keys=Esc", "--shots", "out", "--trace=t.txt", "--", "3"},
                  setup, message),
            RunnerParse::kRun)
      << message;
  EXPECT_TRUE(setup.host.mono);
  EXPECT_EQ(setup.dir, "tests");
  EXPECT_EQ(setup.host.start.year, 2026);
  EXPECT_EQ(setup.host.start.month, 2);
  EXPECT_EQ(setup.host.start.day, 28);
  // Worked out from the date, as the command line gives no day of the week.
  EXPECT_EQ(setup.host.start.dayOfWeek, 6);  // a Saturday
  EXPECT_EQ(setup.host.start.hour, 23);
  EXPECT_EQ(setup.host.start.second, 30);
  EXPECT_EQ(setup.host.shotsDir, "out");
  EXPECT_EQ(setup.host.tracePath, "t.txt");
  ASSERT_EQ(setup.script.size(), 3u);
  EXPECT_EQ(setup.script[0].key.ch, 13);
  EXPECT_EQ(setup.script[1].name, "a");
  EXPECT_EQ(setup.script[2].key.ch, 27);
  EXPECT_EQ(setup.programArgs, (std::vector<std::string>{"khosob-headless", "3"}));
}

TEST(Runner, DefaultsAndTheProgramsNumber) {
  RunnerSetup setup;
  std::string message;
  ASSERT_EQ(Parse({}, setup, message), RunnerParse::kRun);
  EXPECT_FALSE(setup.host.mono);
  EXPECT_EQ(setup.host.start.year, 2026);
  EXPECT_EQ(setup.host.start.day, 5);
  EXPECT_EQ(setup.host.start.hour, 9);
  EXPECT_TRUE(setup.dir.empty());
  EXPECT_EQ(setup.programArgs.size(), 1u);
  // Whatever the number is, the program reads it; a negative one is no option.
  for (const char* n : {"6", "abc", "-2"}) {
    ASSERT_EQ(Parse({n}, setup, message), RunnerParse::kRun) << n;
    EXPECT_EQ(setup.programArgs.back(), n);
  }
}

TEST(Runner, BadCommandLinesAreRefused) {
  struct Case {
    std::vector<const char*> args;
    RunnerParse outcome;
    const char* says;
  };
  // 2026 has no 29 February, hours stop at 23, and clock fields need their leading zeros. A bad
  // script word or a keys file that cannot be read counts as a script error, not a usage error.
  const Case cases[] = {
      {{"--colour"}, RunnerParse::kUsageError, "--colour"},
      {{"--dir"}, RunnerParse::kUsageError, "--dir"},
      {{"--shots", ""}, RunnerParse::kUsageError, "--shots"},
      {{"--clock", "2026-02-29 09:00:00"}, RunnerParse::kUsageError, "2026-02-29"},
      {{"--clock", "2026-01-05 24:00:00"}, RunnerParse::kUsageError, "24:00"},
      {{"--clock", "1979-12-31 09:00:00"}, RunnerParse::kUsageError, "1979"},
      {{"--clock", "2026-1-5 9:00:00"}, RunnerParse::kUsageError, "2026-1-5"},
      {{"1", "2"}, RunnerParse::kUsageError, "\"2\""},
      {{"--keys", "Enter Bogus"}, RunnerParse::kScriptError, "\"Bogus\" at position 2"},
      // Positions count every word of the script, over all its parts.
      {{"--keys", "a b", "--keys", "c F13"}, RunnerParse::kScriptError, "\"F13\" at position 4"},
      {{"--keys-file", "/nonexistent/keys.txt"}, RunnerParse::kScriptError, "keys.txt"},
  };
  for (const Case& c : cases) {
    RunnerSetup setup;
    std::string message;
    SCOPED_TRACE(c.says);
    EXPECT_EQ(Parse(c.args, setup, message), c.outcome);
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

TEST(Runner, HelpIsNoError) {
  RunnerSetup setup;
  std::string message;
  EXPECT_EQ(Parse({"--keys", "Enter", "--help"}, setup, message), RunnerParse::kHelp);
  EXPECT_NE(RunnerUsage().find("--keys-file"), std::string::npos);
}

TEST(Runner, AKeysFileIsReadWhereTheRunnerStartedAndPathsStayThere) {
  fs::path origin = fs::current_path();
  fs::path base = fs::temp_directory_path() / ("khosob_runner_" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "program");
  fs::current_path(base);
  // Saved with a UTF-8 mark and DOS line ends.
  std::ofstream(base / "keys.txt") << "\xEF\xBB\xBF"
                                      "Down\r\nDown Enter\r\n";
  RunnerSetup setup;
  std::string message;
  ASSERT_EQ(Parse({"--keys-file", "keys.txt", "--keys", "Esc", "--dir", "program", "--shots",
                   "pictures", "--trace", "trace.txt"},
                  setup, message),
            RunnerParse::kRun)
      << message;
  // Down, Down and Enter from the file, then Esc. The mark and the carriage returns must not stick
  // to a word, or Down would be refused as an unknown key.
  ASSERT_EQ(setup.script.size(), 4u);
  EXPECT_EQ(setup.script[0].key.scan, 0x50);
  EXPECT_EQ(setup.script[3].key.ch, 27);
  bool prepared = PrepareRunner(setup, message);
  fs::path now = fs::current_path();
  // Goes back before the result is asserted, since a failed ASSERT_TRUE leaves the test at once
  // and later tests would run in the wrong folder.
  fs::current_path(origin);
  ASSERT_TRUE(prepared) << message;
  EXPECT_EQ(now, base / "program");
  // The relative path is resolved against base, where the runner started, although program is the
  // current folder once prepared.
  EXPECT_EQ(fs::path(setup.host.shotsDir), base / "pictures");
  EXPECT_TRUE(fs::is_directory(base / "pictures"));
  EXPECT_EQ(fs::path(setup.host.tracePath), base / "trace.txt");
}

TEST(Runner, AFolderThatIsNotThereIsReported) {
  RunnerSetup setup;
  setup.dir = "/nonexistent/khosob";
  std::string message;
  fs::path origin = fs::current_path();
  EXPECT_FALSE(PrepareRunner(setup, message));
  EXPECT_NE(message.find("/nonexistent/khosob"), std::string::npos);
  // A failed prepare leaves the current folder as it was, so nothing needs restoring here.
  EXPECT_EQ(fs::current_path(), origin);
}

}  // namespace
