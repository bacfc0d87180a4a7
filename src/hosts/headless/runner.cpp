/*
 * Turns the command line into a RunnerSetup and then readies the file system for the run.
 * ParseRunnerCommandLine walks the arguments once, gathers all key-script text into one string and
 * has ParseKeyScript read it at the end; it reads script files but writes none. PrepareRunner then
 * does the steps with side effects and expects a setup that parsed as kRun. Both report a failure
 * as a result with a message and leave printing and ending to the caller.
 */
#include "hosts/headless/runner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "hosts/headless/virtual_clock.h"
#include "platform/utf8_path.h"

namespace fs = std::filesystem;

namespace {

// Takes exactly `count` decimal digits from `pos`; a sign or a blank fails. `value` may hold part
// of a number after a failure, so callers must not use it then. There is no overflow check: the
// callers here ask for at most four digits.
bool Digits(std::string_view text, size_t pos, size_t count, int& value) {
  if (pos + count > text.size()) return false;
  value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// An option's value: "--name VALUE" or "--name=VALUE".
bool TakeValue(std::string_view arg, std::string_view name, int& i, int argc,
               const char* const* argv, std::string& value, bool& missing) {
  // True means that the argument is this option, even when its value is missing, so the caller has
  // to look at `missing` too.
  missing = false;
  if (arg == name) {
    if (i + 1 >= argc) {
      missing = true;
      return true;
    }
    // Moves the caller's loop index on, so that the value is not read again as an argument of its
    // own: in "--dir --mono" the folder is "--mono".
    value = argv[++i];
    return true;
  }
  // The '=' must follow the name directly. "--keys-file=a" also starts with "--keys", but has '-'
  // at that place and so is left for the right candidate. "--keys=" gives an empty value, not a
  // missing one.
  if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
    value = std::string(arg.substr(name.size() + 1));
    return true;
  }
  return false;
}

// A negative number is the program's N, not an option.
bool LooksLikeNumber(std::string_view arg) {
  return arg.size() >= 2 && arg[0] == '-' && arg[1] >= '0' && arg[1] <= '9';
}

bool ReadWholeFile(const std::string& path, std::string& text) {
  // Binary mode leaves CR LF pairs as they are; the script parser counts both characters as
  // blanks. An empty file is no failure and gives an empty text.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  text = buffer.str();
  // A file saved by an editor that marks UTF-8 files: the mark is no word.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return true;
}

}  // namespace

std::string RunnerUsage() {
  return "usage: khosob-headless [--mono] [--dir DIR] [--clock \"YYYY-MM-DD HH:MM:SS\"]\n"
         "                       [--keys SCRIPT]... [--keys-file FILE] [--shots DIR]\n"
         "                       [--trace FILE] [--] [N]\n"
         "Runs khosob in virtual time with the keys of the script.\n"
         "  --mono          a monochrome adapter (720 x 348)\n"
         "  --dir DIR       the program's current folder\n"
         "  --clock TIME    the start of the virtual clock (default 2026-01-05 09:00:00),\n"
         "                  local time in the zone of TZ (UTC when TZ is unset)\n"
         "  --keys SCRIPT   key-script words: key names (Enter Esc Backspace Tab Space\n"
         "                  F1..F10 Up Down Left Right Home End PgUp PgDn Ins Del Ctrl-C\n"
         "                  Ctrl-Break KP0..KP9), single characters, type:TEXT, wait:MS,\n"
         "                  shot:NAME, click:X,Y, cut (the process ends at once, as\n"
         "                  in a power cut: nothing runs after it, exit code 137)\n"
         "  --keys-file F   key-script words from a file\n"
         "  --shots DIR     where shot:NAME and final.png are written\n"
         "  --trace FILE    a line for every text drawn, tone, page shown and the exit\n"
         "  N               the program's own number (slows the opening tune)\n"
         "Exit code: the program's, 3 when the script ended while the program waits\n"
         "for a key, 2 for a bad command line or key script, 137 after cut.\n";
}

bool ParseClock(std::string_view text, LocalTime& time) {
  // YYYY-MM-DD HH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' ||
      (text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':')
    return false;
  // Filled apart from `time`, so that a refused text leaves the caller's clock as it was. The
  // fixed width means that "2026-1-5 9:00:00" fails already on its length.
  LocalTime t;
  if (!Digits(text, 0, 4, t.year) || !Digits(text, 5, 2, t.month) || !Digits(text, 8, 2, t.day) ||
      !Digits(text, 11, 2, t.hour) || !Digits(text, 14, 2, t.minute) ||
      !Digits(text, 17, 2, t.second))
    return false;
  // The digits alone do not make a date: 2026-02-29 is refused here and 2028-02-29 passes.
  if (t.year < 1980 || t.year > 2099 || !IsValidDate(t.year, t.month, t.day) || t.hour > 23 ||
      t.minute > 59 || t.second > 59)
    return false;
  t.hundredths = 0;
  t.dayOfWeek = DayOfWeek(t.year, t.month, t.day);
  time = t;
  return true;
}

RunnerParse ParseRunnerCommandLine(int argc, const char* const* argv, RunnerSetup& setup,
                                   std::string& message) {
  setup = RunnerSetup{};
  setup.programArgs.push_back(argc > 0 ? argv[0] : "khosob-headless");
  // The script's words in command-line order, read as one script so that an
  // unknown word's position counts all the words before it.
  std::string script;
  bool optionsEnded = false;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // These go to the program: an empty argument, a lone "-", a negative number such as "-5", and
    // whatever follows "--".
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-" || LooksLikeNumber(arg)) {
      positional.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Returns at once, so arguments after it are not looked at, while a bad option before it has
    // already been reported. The setup is only partly filled then.
    if (arg == "--help" || arg == "-h") return RunnerParse::kHelp;
    if (arg == "--mono") {
      setup.host.mono = true;
      continue;
    }
    static constexpr std::string_view kValued[] = {"--dir",       "--clock", "--keys",
                                                   "--keys-file", "--shots", "--trace"};
    std::string_view name;
    std::string value;
    bool missing = false;
    for (std::string_view candidate : kValued) {
      if (TakeValue(arg, candidate, i, argc, argv, value, missing)) {
        name = candidate;
        break;
      }
    }
    if (name.empty()) {
      message = "unknown option " + std::string(arg);
      return RunnerParse::kUsageError;
    }
    // An empty script is a script; an empty folder or file name is a slip.
    if (missing || (value.empty() && name != "--keys")) {
      message = "option " + std::string(name) + " needs a value";
      return RunnerParse::kUsageError;
    }
    if (name == "--dir") {
      // A repeated option replaces its earlier value; only the two key-script options add up.
      setup.dir = value;
    } else if (name == "--clock") {
      if (!ParseClock(value, setup.host.start)) {
        message =
            "--clock wants \"YYYY-MM-DD HH:MM:SS\" with a real date from 1980 to 2099, not \"" +
            value + "\"";
        return RunnerParse::kUsageError;
      }
    } else if (name == "--keys") {
      // The line break keeps the last word of one option apart from the first of the next: "--keys
      // a --keys b" must give two keys, not the unknown word "ab".
      script += value;
      script += '\n';
    } else if (name == "--keys-file") {
      std::string text;
      if (!ReadWholeFile(value, text)) {
        message = "cannot read the key script " + value;
        return RunnerParse::kScriptError;
      }
      script += text;
      script += '\n';
    } else if (name == "--shots") {
      setup.host.shotsDir = value;
    } else if (name == "--trace") {
      setup.host.tracePath = value;
    }
  }
  // Only the count is checked here; the text itself is handed on unread, number or not.
  if (positional.size() > 1) {
    message = "the program takes one number, not \"" + positional[1] + "\" as well";
    return RunnerParse::kUsageError;
  }
  if (!positional.empty()) setup.programArgs.push_back(positional[0]);
  std::string error;
  // Read after the loop, so a bad option is reported ahead of an unknown script word.
  if (!ParseKeyScript(script, setup.script, error)) {
    message = error;
    return RunnerParse::kScriptError;
  }
  return RunnerParse::kRun;
}

bool PrepareRunner(RunnerSetup& setup, std::string& message) {
  std::error_code ec;
  auto absolute = [&](std::string& path) {
    if (path.empty()) return;
    // Must run before the folder change below, since a relative path is completed from the current
    // folder. When that fails, the path stays as given and the later steps work with it.
    fs::path full = fs::absolute(Utf8Path(path), ec);
    if (!ec) path = Utf8Name(full);
  };
  absolute(setup.host.shotsDir);
  absolute(setup.host.tracePath);
  if (!setup.host.shotsDir.empty()) {
    fs::create_directories(Utf8Path(setup.host.shotsDir), ec);
    // create_directories gives no error for a folder that is already there, so `ec` tells success
    // from failure, not its return value.
    if (ec || !fs::is_directory(Utf8Path(setup.host.shotsDir))) {
      message = "cannot make the shots folder " + setup.host.shotsDir;
      return false;
    }
  }
  if (!setup.host.tracePath.empty()) {
    // Opening for writing creates the file or empties an old one, so a trace from an earlier run
    // is gone from here on, even if the folder change below fails.
    std::FILE* probe = std::fopen(setup.host.tracePath.c_str(), "w");
    if (probe == nullptr) {
      message = "cannot write the trace " + setup.host.tracePath;
      return false;
    }
    std::fclose(probe);
  }
  if (!setup.dir.empty()) {
    // Changes the folder of the whole process and so comes last. A relative --dir is itself still
    // taken from the starting folder.
    fs::current_path(Utf8Path(setup.dir), ec);
    if (ec) {
      message = "cannot change to the folder " + setup.dir + ": " + ec.message();
      return false;
    }
  }
  return true;
}
