// The command line of khosob-headless:
//
//   khosob-headless [--mono] [--dir DIR] [--clock "YYYY-MM-DD HH:MM:SS"]
//                   [--keys SCRIPT]... [--keys-file FILE] [--shots DIR]
//                   [--trace FILE] [--] [N]
//
// N, the program's own optional number, is handed to the program as its
// command line. Paths on the command line are taken from the folder the
// runner was started in, also when --dir names another one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/headless_host.h"

struct RunnerSetup {
  HeadlessOptions host;
  std::vector<ScriptItem> script;
  std::string dir;                       // empty: the process's own folder
  std::vector<std::string> programArgs;  // the program's command line, [0] its name
};

enum class RunnerParse {
  kRun,          // ready: PrepareRunner, then the program
  kHelp,         // --help: print RunnerUsage() and end with 0
  kUsageError,   // bad options: `message`, the usage, exit code 2
  kScriptError,  // a key script that cannot be read or has an unknown word: exit code 2
};

RunnerParse ParseRunnerCommandLine(int argc, const char* const* argv, RunnerSetup& setup,
                                   std::string& message);
std::string RunnerUsage();

// "YYYY-MM-DD HH:MM:SS" (or with a T between date and time), a real date from
// 1980 to 2099, as DOS could report it. The day of the week is filled in.
bool ParseClock(std::string_view text, LocalTime& time);

// Makes the paths absolute, creates the shots folder, checks that the trace
// can be written and moves into --dir. False with `message` when one fails.
bool PrepareRunner(RunnerSetup& setup, std::string& message);
