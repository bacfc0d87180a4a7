// khosob-tst report [--test FILE.TST] [--roster ROSTER.csv] [--csv ITEMS.csv]
//                   [--html REPORT.html] RESULTS...
#include "teacher/report/report.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "classroom/sha256.h"
#include "teacher/loaded_test.h"
#include "teacher/tst_files.h"
#include "testengine/questionpage.h"

namespace tst {

namespace {

namespace fs = std::filesystem;

const char kReportUsage[] =
    "usage: khosob-tst report [--test FILE.TST] [--roster ROSTER.csv] [--csv ITEMS.csv]\n"
    "                         [--html REPORT.html] RESULTS...\n"
    "RESULTS are results files (RESULTS/<computer>.csv) or folders of them.\n";

// An empty string means the option was not given. That is unambiguous because ReadOptions refuses
// an empty value. When an option is repeated, the last value stands.
struct Options {
  std::string test, roster, csv, html;
  std::vector<std::string> results;
};

// Gives back the exit code 2, so that a caller can print the message and leave in one return
// statement.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "khosob-tst report: %s\n%s", message.c_str(), kReportUsage);
  return 2;
}

// 0 when the options were read; else the exit code of a usage error.
int ReadOptions(const std::vector<std::string>& args, Options& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Stays null unless the argument is one of the four options that take a file name; both
    // spellings, "--csv FILE" and "--csv=FILE", then share the code below.
    std::string* target = nullptr;
    std::string name = a, value;
    // Only the first '=' divides name from value: "--csv=a=b.csv" gives the name "--csv" and the
    // value "a=b.csv".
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
        // The value is the next argument whatever it looks like, and moving `i` on keeps it from
        // being read again as a results file.
        value = args[++i];
      }
      if (value.empty()) return UsageError(name + " needs a file name");
      *target = value;
    } else if (a == "--") {
      // After "--" every argument is a results path, so a file whose name begins with '-' can
      // still be given.
      o.results.insert(o.results.end(), args.begin() + i + 1, args.end());
      // A lone "-" fails the size test here and goes on to the results paths, where ResultsBytes
      // asks IsStandardStream about it.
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

// Changes only the letters a to z; other bytes, those of UTF-8 letters among them, stay as they
// are. Keys of the test map are made with it, so a name to be looked up there must pass through it
// too.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool EndsWithCsv(const std::string& name) {
  // The size must be more than 4, so a file called just ".csv" does not count, while "a.Csv" does.
  return name.size() > 4 && Upper(name.substr(name.size() - 4)) == ".CSV";
}

// The files to read: each file named, and every *.csv of each folder named,
// in the order of their names.
std::vector<std::string> ResultsFiles(const std::vector<std::string>& named,
                                      std::vector<ReadNote>& notes) {
  std::vector<std::string> files;
  for (const std::string& path : named) {
    std::error_code error;
    // A path that does not exist is no folder either, so it is kept as a file; opening it later
    // gives the note that names the reason.
    if (!fs::is_directory(path, error)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::string> inside;
    // Goes through the folder itself only, not the folders inside it.
    for (const auto& entry : fs::directory_iterator(path, error))
      if (entry.is_regular_file(error) && EndsWithCsv(entry.path().filename().string()))
        inside.push_back(entry.path().string());
    if (error) notes.push_back({path, 0, "the folder cannot be read: " + error.message()});
    if (inside.empty() && !error) notes.push_back({path, 0, "the folder holds no *.csv file"});
    // A directory is listed in no particular order; sorting keeps the order of records and notes
    // the same from run to run. Each folder is sorted by itself, so the order of the arguments
    // stands.
    std::sort(inside.begin(), inside.end());
    files.insert(files.end(), inside.begin(), inside.end());
  }
  return files;
}

// A results file mapped into memory rather than copied: a district's
// records run to tens of megabytes. Standard input, an empty file and what
// is no plain file are read the common way.
class ResultsBytes {
 public:
  bool Open(const std::string& path, std::string& error) {
    struct stat st {};
    const int fd = IsStandardStream(path) ? -1 : ::open(path.c_str(), O_RDONLY);
    // An empty file is kept out because mmap refuses a length of 0.
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      // The mapping outlives the descriptor, which can therefore be closed at once, whether mmap
      // succeeded or not.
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
    // Reached also when open or mmap failed, so that ReadWhole makes the second attempt and
    // supplies the error text.
    return ReadWhole(path, copy_, error);
  }
  ~ResultsBytes() {
    if (map_ != nullptr) ::munmap(map_, size_);
  }
  // The view points into the mapping or into `copy_`, so it must not be used after this object is
  // gone.
  std::string_view View() const {
    return map_ != nullptr ? std::string_view(static_cast<const char*>(map_), size_) : copy_;
  }

 private:
  void* map_ = nullptr;
  size_t size_ = 0;
  std::string copy_;
};

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The records of one test file, by its content.
struct TestFileGroup {
  std::string shownName;
  // The pointers lead into the batches held by RunReport, which must neither move nor go while a
  // group is in use.
  std::map<std::string, std::vector<const ResultRecord*>> versions;  // by sha256
};

// The version a report is made on without --test: the most records, the
// newest (the latest end of a session) on a tie.
const std::string& ChosenVersion(const TestFileGroup& group) {
  const std::string* best = nullptr;
  size_t bestCount = 0;
  int64_t bestNewest = 0;
  for (const auto& [sha, records] : group.versions) {
    int64_t newest = 0;
    for (const ResultRecord* r : records) newest = std::max(newest, r->ended);
    // With versions of 12, 30 and 30 records, the 12 is taken first, the first 30 replaces it by
    // count, and the second 30 replaces that only if its latest end is later. On a full tie the
    // hash that sorts first stays.
    if (best == nullptr || records.size() > bestCount ||
        (records.size() == bestCount && newest > bestNewest)) {
      best = &sha;
      bestCount = records.size();
      bestNewest = newest;
    }
  }
  // Never null here: RunReport creates a group together with its first version.
  return *best;
}

// True when `path` names one of the files read (another spelling of it
// too): a report is never written over its records, roster or test.
bool IsAnInput(const std::string& path, const std::vector<std::string>& inputs) {
  // An output that does not exist yet makes fs::equivalent report an error and return false, which
  // is the wanted answer, so the error is not looked at.
  std::error_code error;
  for (const std::string& input : inputs)
    if (fs::equivalent(path, input, error)) return true;
  return false;
}

bool WriteOutput(const std::string& path, const std::string& bytes) {
  std::string error;
  if (WriteWhole(path, bytes, "", error)) return true;
  std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
  return false;
}

}  // namespace

// Returns 0 when all was written, 1 when a needed file could not be read or written or there is
// nothing to report, and 2 for a usage error.
int RunReport(const std::vector<std::string>& args) {
  Options o;
  if (const int code = ReadOptions(args, o); code != 0) return code;

  std::vector<ReadNote> notes;
  std::vector<std::vector<ResultRecord>> batches;
  std::vector<std::string> inputs = ResultsFiles(o.results, notes);
  // The roster and the test join the list so that the check of the outputs covers them; the
  // reading loop passes over them again.
  for (const std::string* other : {&o.roster, &o.test})
    if (!other->empty()) inputs.push_back(*other);
  for (const std::string* output : {&o.csv, &o.html})
    if (!output->empty() && IsAnInput(*output, inputs))
      return UsageError(*output + " is a file the report reads; name another file to write");
  if (!o.csv.empty() && o.csv == o.html) return UsageError("--csv and --html name the same file");
  for (const std::string& file : inputs) {
    if (file == o.roster || file == o.test) continue;
    // Lives for one turn of the loop, so only one results file is mapped at a time; the records
    // keep their own texts and do not need it afterwards.
    ResultsBytes bytes;
    std::string error;
    if (!bytes.Open(file, error)) {
      // An unreadable results file costs only a note and the others still count, whereas an
      // unreadable roster or test ends the run.
      notes.push_back({ShownName(file), 0, error});
      continue;
    }
    ReadResultsBatches(bytes.View(), ShownName(file), batches, notes);
  }

  Roster roster;
  if (!o.roster.empty()) {
    std::string bytes, error;
    if (!ReadWhole(o.roster, bytes, error)) {
      // The notes are printed here because this return comes before the place that normally prints
      // them.
      for (const ReadNote& n : notes) std::fprintf(stderr, "%s\n", NoteText(n).c_str());
      std::fprintf(stderr, "%s: %s\n", o.roster.c_str(), error.c_str());
      return 1;
    }
    ReadRoster(bytes, o.roster, roster, notes);
  }

  std::string testName, testSha;
  // One entry per question, at most kMaxAnswers each; stays empty without --test.
  std::vector<int> answersOffered;
  if (!o.test.empty()) {
    std::string bytes, error;
    if (!ReadWhole(o.test, bytes, error)) {
      for (const ReadNote& n : notes) std::fprintf(stderr, "%s\n", NoteText(n).c_str());
      std::fprintf(stderr, "%s: %s\n", o.test.c_str(), error.c_str());
      return 1;
    }
    // Made the same way as the keys of `tests`: "/exams/Math.tst" becomes "MATH.TST".
    testName = Upper(BaseName(o.test));
    testSha = Sha256Hex(bytes);
    const LoadedTest loaded = ReadAsProgram(o.test);
    for (const LoadedQuestion& q : loaded.questions)
      answersOffered.push_back(std::min(CountAnswerLines(q.record), kMaxAnswers));
  }

  // Records grouped by test file (its name without regard to case, as the
  // program finds it), then by content.
  std::map<std::string, TestFileGroup> tests;
  // Records of one test follow each other: their shared texts are the very
  // same, and the group is looked up once for the run of them.
  const char* lastFile = nullptr;
  const char* lastSha = nullptr;
  // Stays valid while other tests and versions are added, since std::map does not move its
  // elements.
  std::vector<const ResultRecord*>* lastVersion = nullptr;
  for (const std::vector<ResultRecord>& batch : batches) {
    for (const ResultRecord& r : batch) {
      // Comparing addresses is enough: the same address means the same pooled text, and a
      // different one merely costs another lookup.
      if (r.testFile.data() != lastFile || r.testSha256.data() != lastSha) {
        TestFileGroup& group = tests[Upper(std::string(r.testFile))];
        if (group.shownName.empty()) group.shownName = r.testFile;
        lastVersion = &group.versions[std::string(r.testSha256)];
        lastFile = r.testFile.data();
        lastSha = r.testSha256.data();
      }
      lastVersion->push_back(&r);
    }
  }
  for (const ReadNote& n : notes) std::fprintf(stderr, "%s\n", NoteText(n).c_str());

  std::vector<std::pair<std::string, std::string>> reported;  // test file, sha
  if (!o.test.empty()) {
    const auto found = tests.find(testName);
    if (found == tests.end() || !found->second.versions.count(testSha)) {
      // Tells a test with no records at all (0) from one whose records all carry other hashes.
      const size_t others = found == tests.end() ? 0 : found->second.versions.size();
      std::fprintf(stderr, "khosob-tst report: no record of %s as it is now (sha256 %.12s…)%s\n",
                   o.test.c_str(), testSha.c_str(),
                   others ? "; the records hold other versions of it only" : "");
      return 1;
    }
    reported.push_back({testName, testSha});
  } else {
    for (const auto& [name, group] : tests) reported.push_back({name, ChosenVersion(group)});
  }
  if (reported.empty()) {
    std::fputs("khosob-tst report: no readable record, nothing to report\n", stderr);
    return 1;
  }
  // Each output holds one test, so several would overwrite each other. With --test there is
  // exactly one entry and this does not apply.
  if (reported.size() > 1 && (!o.csv.empty() || !o.html.empty())) {
    std::string names;
    // Every name gets a space in front; the message skips the first one with `+ 1`.
    for (const auto& [name, sha] : reported) names += " " + tests[name].shownName;
    std::fprintf(stderr,
                 "khosob-tst report: the records hold more than one test file (%s); name the "
                 "one for --csv and --html with --test FILE.TST\n",
                 names.c_str() + 1);
    return 2;
  }

  bool written = true;
  for (size_t i = 0; i < reported.size(); ++i) {
    const TestFileGroup& group = tests[reported[i].first];
    TestAnalysis analysis = Analyse(group.versions.at(reported[i].second), answersOffered);
    for (const auto& [sha, versionRecords] : group.versions) {
      if (sha == reported[i].second) continue;
      // If the versions hold 30, 4 and 2 records and the 30 are reported, this adds 2 versions and
      // 6 records.
      analysis.otherVersions++;
      analysis.otherVersionRecords += static_cast<int>(versionRecords.size());
    }
    if (i > 0) std::fputs("\n\n", stdout);
    PrintTextReport(analysis, roster, stdout);
    // The write stands before `&& written`, so a failed CSV file does not keep the HTML file from
    // being tried, and one failure is enough for exit code 1.
    if (!o.csv.empty()) written = WriteOutput(o.csv, ItemsCsv(analysis)) && written;
    if (!o.html.empty()) {
      std::vector<std::string> skipped;
      for (const ReadNote& n : notes) skipped.push_back(NoteText(n));
      written = WriteOutput(o.html, HtmlReport(analysis, roster, skipped)) && written;
    }
  }
  return written ? 0 : 1;
}

}  // namespace tst
