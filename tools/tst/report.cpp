// khosob-tst report [--test FILE.TST] [--roster ROSTER.csv] [--csv ITEMS.csv]
//                   [--html REPORT.html] RESULTS...
#include "teacher/report/report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "streams.h"
#include "teacher/report/versions.h"
#include "verbs.h"

namespace tst {

namespace {

namespace fs = std::filesystem;

const char kReportUsage[] =
    "usage: khosob-tst report [--test FILE.TST] [--roster ROSTER.csv] [--csv ITEMS.csv]\n"
    "                         [--html REPORT.html] RESULTS...\n"
    "RESULTS are results files (RESULTS/<computer>.csv) or folders of them.\n";

struct Options {
  std::string test, roster, csv, html;
  std::vector<std::string> results;
};

int UsageError(const std::string& message) {
  std::fprintf(stderr, "khosob-tst report: %s\n%s", message.c_str(), kReportUsage);
  return 2;
}

// 0 when the options were read; else the exit code of a usage error.
int ReadOptions(const std::vector<std::string>& args, Options& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string* target = nullptr;
    std::string name = a, value;
    const size_t equals = a.find('=');
    if (a.rfind("--", 0) == 0 && equals != std::string::npos) {
      name = a.substr(0, equals);
      value = a.substr(equals + 1);
    }
    if (name == "--test") target = &o.test;
    if (name == "--roster") target = &o.roster;
    if (name == "--csv") target = &o.csv;
    if (name == "--html") target = &o.html;
    if (target != nullptr) {
      if (equals == std::string::npos || a.rfind("--", 0) != 0) {
        if (i + 1 >= args.size()) return UsageError(name + " needs a file name");
        value = args[++i];
      }
      if (value.empty()) return UsageError(name + " needs a file name");
      *target = value;
    } else if (a == "--") {
      o.results.insert(o.results.end(), args.begin() + i + 1, args.end());
      break;
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError("unknown option " + a);
    } else {
      o.results.push_back(a);
    }
  }
  if (o.results.empty()) return UsageError("name the results files or their folders");
  return 0;
}

bool EndsWithCsv(const std::string& name) {
  return name.size() > 4 && UpperAscii(name.substr(name.size() - 4)) == ".CSV";
}

// The files to read: each file named, and every *.csv of each folder named,
// in the order of their names.
std::vector<std::string> ResultsFiles(const std::vector<std::string>& named,
                                      std::vector<ReadNote>& notes) {
  std::vector<std::string> files;
  for (const std::string& path : named) {
    std::error_code error;
    if (!fs::is_directory(path, error)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::string> inside;
    for (const auto& entry : fs::directory_iterator(path, error))
      if (entry.is_regular_file(error) && EndsWithCsv(entry.path().filename().string()))
        inside.push_back(entry.path().string());
    if (error) notes.push_back({path, 0, "the folder cannot be read: " + error.message()});
    if (inside.empty() && !error) notes.push_back({path, 0, "the folder holds no *.csv file"});
    std::sort(inside.begin(), inside.end());
    files.insert(files.end(), inside.begin(), inside.end());
  }
  return files;
}

// A results file mapped into memory rather than copied: a district's
// records run to tens of megabytes. Standard input, an empty file and what
// is no plain file are read the common way; so is every file on Windows.
class ResultsBytes {
 public:
  bool Open(const std::string& path, std::string& error) {
#ifndef _WIN32
    struct stat st {};
    const int fd = IsStandardStream(path) ? -1 : ::open(path.c_str(), O_RDONLY);
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      void* at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      ::close(fd);
      if (at != MAP_FAILED) {
        map_ = at;
        size_ = static_cast<size_t>(st.st_size);
        return true;
      }
    } else if (fd >= 0) {
      ::close(fd);
    }
#endif
    return ReadInput(path, copy_, error);
  }
  ~ResultsBytes() {
#ifndef _WIN32
    if (map_ != nullptr) ::munmap(map_, size_);
#endif
  }
  std::string_view View() const {
    return map_ != nullptr ? std::string_view(static_cast<const char*>(map_), size_) : copy_;
  }

 private:
  void* map_ = nullptr;
  size_t size_ = 0;
  std::string copy_;
};

// True when `path` names one of the files read (another spelling of it
// too): a report is never written over its records, roster or test.
bool IsAnInput(const std::string& path, const std::vector<std::string>& inputs) {
  std::error_code error;
  for (const std::string& input : inputs)
    if (fs::equivalent(path, input, error)) return true;
  return false;
}

bool WriteReportFile(const std::string& path, const std::string& bytes) {
  std::string error;
  if (WriteOutput(path, bytes, "", error)) return true;
  std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
  return false;
}

void PrintNotes(const std::vector<ReadNote>& notes) {
  for (const ReadNote& n : notes) std::fprintf(stderr, "%s\n", NoteText(n).c_str());
}

// The records of every results file named (or of the folders named).
std::vector<std::vector<ResultRecord>> ReadResults(const std::vector<std::string>& files,
                                                   const Options& o, std::vector<ReadNote>& notes) {
  std::vector<std::vector<ResultRecord>> batches;
  for (const std::string& file : files) {
    if (file == o.roster || file == o.test) continue;
    ResultsBytes bytes;
    std::string error;
    if (!bytes.Open(file, error)) {
      notes.push_back({ShownName(file), 0, error});
      continue;
    }
    ReadResultsBatches(bytes.View(), ShownName(file), batches, notes);
  }
  return batches;
}

// The bytes of the roster or of the test named; false, with every note so
// far and the reason, when the file cannot be read.
bool ReadNamed(const std::string& path, std::string& bytes, const std::vector<ReadNote>& notes) {
  std::string error;
  if (ReadInput(path, bytes, error)) return true;
  PrintNotes(notes);
  std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
  return false;
}

// The versions to report (test file, sha): the one of --test as it is now,
// else the chosen version of every test file; 0 or the exit code.
int ChooseReported(const Options& o, const CurrentTest& current, const TestFileGroups& tests,
                   std::vector<std::pair<std::string, std::string>>& reported) {
  if (!o.test.empty()) {
    const auto found = tests.find(current.name);
    if (found == tests.end() || !found->second.versions.count(current.sha)) {
      const size_t others = found == tests.end() ? 0 : found->second.versions.size();
      std::fprintf(stderr, "khosob-tst report: no record of %s as it is now (sha256 %.12s…)%s\n",
                   o.test.c_str(), current.sha.c_str(),
                   others ? "; the records hold other versions of it only" : "");
      return 1;
    }
    reported.push_back({current.name, current.sha});
  } else {
    for (const auto& [name, group] : tests) reported.push_back({name, ChosenVersion(group)});
  }
  if (reported.empty()) {
    std::fputs("khosob-tst report: no readable record, nothing to report\n", stderr);
    return 1;
  }
  if (reported.size() > 1 && (!o.csv.empty() || !o.html.empty())) {
    std::string names;
    for (const auto& [name, sha] : reported) names += " " + tests.at(name).shownName;
    std::fprintf(stderr,
                 "khosob-tst report: the records hold more than one test file (%s); name the "
                 "one for --csv and --html with --test FILE.TST\n",
                 names.c_str() + 1);
    return 2;
  }
  return 0;
}

}  // namespace

int RunReport(const std::vector<std::string>& args) {
  Options o;
  if (const int code = ReadOptions(args, o); code != 0) return code;

  std::vector<ReadNote> notes;
  std::vector<std::string> inputs = ResultsFiles(o.results, notes);
  for (const std::string* other : {&o.roster, &o.test})
    if (!other->empty()) inputs.push_back(*other);
  for (const std::string* output : {&o.csv, &o.html})
    if (!output->empty() && IsAnInput(*output, inputs))
      return UsageError(*output + " is a file the report reads; name another file to write");
  if (!o.csv.empty() && o.csv == o.html) return UsageError("--csv and --html name the same file");
  const std::vector<std::vector<ResultRecord>> batches = ReadResults(inputs, o, notes);

  Roster roster;
  std::string rosterBytes, testBytes;
  if (!o.roster.empty()) {
    if (!ReadNamed(o.roster, rosterBytes, notes)) return 1;
    ReadRoster(rosterBytes, o.roster, roster, notes);
  }
  CurrentTest current;
  if (!o.test.empty()) {
    if (!ReadNamed(o.test, testBytes, notes)) return 1;
    current = DescribeCurrentTest(o.test, testBytes);
  }
  const TestFileGroups tests = GroupByTestFile(batches);
  PrintNotes(notes);

  std::vector<std::pair<std::string, std::string>> reported;  // test file, sha
  if (const int code = ChooseReported(o, current, tests, reported); code != 0) return code;
  bool written = true;
  for (size_t i = 0; i < reported.size(); ++i) {
    const TestAnalysis analysis =
        AnalyseVersion(tests.at(reported[i].first), reported[i].second, current.answersOffered);
    if (i > 0) std::fputs("\n\n", stdout);
    PrintTextReport(analysis, roster, stdout);
    if (!o.csv.empty()) written = WriteReportFile(o.csv, ItemsCsv(analysis)) && written;
    if (!o.html.empty()) {
      std::vector<std::string> skipped;
      for (const ReadNote& n : notes) skipped.push_back(NoteText(n));
      written = WriteReportFile(o.html, HtmlReport(analysis, roster, skipped)) && written;
    }
  }
  return written ? 0 : 1;
}

}  // namespace tst
