// khosob-tst report [--test FILE.TST] [--roster ROSTER.csv] [--csv ITEMS.csv]
//                   [--html REPORT.html] [--title TITLE] RESULTS...
// khosob-tst report --from postgresql://... --test FILE.TST [--school NAME] [--by-school]
#include "teacher/report/report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/mman.h>
#endif

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "classroom/settings_reader.h"
#include "classroom/sha256.h"
#include "district_source.h"
#include "platform/diskio.h"
#include "platform/utf8_path.h"
#include "streams.h"
#include "teacher/i18n.h"
#include "teacher/message_format.h"
#include "teacher/report/indicators.h"
#include "teacher/report/rescore.h"
#include "teacher/report/rescore_form.h"
#include "teacher/report/test_keys.h"
#include "teacher/report/versions.h"
#include "verbs.h"

namespace tst {

namespace {

using teacher::Fmt;
using teacher::Tr;

namespace fs = std::filesystem;

// The exit code when a report file (--csv, --html, the class list beside the
// page) could not be written.
constexpr int kCannotWrite = 3;

const char* ReportUsage() {
  return Tr(
      "usage: khosob-tst report [--test FILE.TST] [--roster ROSTER.csv] [--csv ITEMS.csv]\n"
      "                         [--html REPORT.html] [--title TITLE] [--key Q=KEY[,KEY]]...\n"
      "                         [--drop Q]... [--indicators FILE.csv] RESULTS...\n"
      "       khosob-tst report --from postgresql://USER@HOST/DATABASE --test FILE.TST\n"
      "                         [--school NAME] [--by-school] [the options above]\n"
      "RESULTS are results files (RESULTS/<computer>.csv) or folders of them; --from reads\n"
      "the records a district uploaded instead.\n"
      "--key scores question Q by another key (several: any of them is right), --drop leaves\n"
      "question Q out of every score; a KEYS.CSV beside the test gives the same changes.\n");
}

struct Options {
  std::string test, roster, csv, html, title, indicators;
  std::string from, school;  // the district's database, and the one school of it
  bool bySchool = false;
  std::vector<std::string> results;
  Rescore rescore;  // --key and --drop, in their order
};

int UsageError(const std::string& message) {
  std::fprintf(stderr, "khosob-tst report: %s\n%s", message.c_str(), ReportUsage());
  return 2;
}

// "--csv needs a file name", "--title needs a text"
std::string Needs(const std::string& option) {
  return Fmt(option == "--title" ? Tr("%s needs a text") : Tr("%s needs a file name"),
             option.c_str());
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
    if (name == "--title") target = &o.title;
    if (name == "--from") target = &o.from;
    if (name == "--school") target = &o.school;
    if (name == "--indicators") target = &o.indicators;
    if (name == "--key" || name == "--drop") {
      if (equals == std::string::npos) {
        if (i + 1 >= args.size())
          return UsageError(Fmt(
              name == "--key" ? Tr("%s needs QUESTION=KEY") : Tr("%s needs a question's number"),
              name.c_str()));
        value = args[++i];
      }
      KeyChange change;
      std::string error;
      if (!(name == "--key" ? ParseKeyOption(value, change, error)
                            : ParseDropOption(value, change, error)))
        return UsageError(error);
      o.rescore.Set(std::move(change));
      continue;
    }
    if (target != nullptr) {
      if (equals == std::string::npos || a.rfind("--", 0) != 0) {
        if (i + 1 >= args.size()) return UsageError(Needs(name));
        value = args[++i];
      }
      if (value.empty()) return UsageError(Needs(name));
      *target = value;
    } else if (a == "--by-school") {
      o.bySchool = true;
    } else if (a == "--") {
      o.results.insert(o.results.end(), args.begin() + i + 1, args.end());
      break;
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError(Fmt(Tr("unknown option %s"), a.c_str()));
    } else {
      o.results.push_back(a);
    }
  }
  if (!o.from.empty()) {
    if (o.test.empty()) return UsageError(Tr("--from needs --test FILE.TST"));
    if (!o.results.empty())
      return UsageError(Tr("--from reads the database; name no results files with it"));
    return 0;
  }
  if (!o.school.empty() || o.bySchool)
    return UsageError(Tr("--school and --by-school go with --from"));
  if (o.results.empty()) return UsageError(Tr("name the results files or their folders"));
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
    if (!fs::is_directory(Utf8Path(path), error)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::string> inside;
    for (const auto& entry : fs::directory_iterator(Utf8Path(path), error)) {
      if (entry.is_regular_file(error) && EndsWithCsv(Utf8Name(entry.path().filename())))
        inside.push_back(Utf8Name(entry.path()));
      // A pending folder keeps the records of each results folder in a
      // folder of its own, which notes its destination: those are read too.
      std::error_code ignored;
      if (entry.is_directory(ignored) &&
          fs::is_regular_file(entry.path() / "destination.txt", ignored))
        for (const auto& kept : fs::directory_iterator(entry.path(), ignored))
          if (kept.is_regular_file(ignored) && EndsWithCsv(Utf8Name(kept.path().filename())))
            inside.push_back(Utf8Name(kept.path()));
    }
    if (error)
      notes.push_back({path, 0, Fmt(Tr("the folder cannot be read: %s"), error.message().c_str())});
    if (inside.empty() && !error) notes.push_back({path, 0, Tr("the folder holds no *.csv file")});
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
  // Lets go of the pages of `piece` (a part of View()) that are read: a
  // mapped file's pages come back from the file should they be read again.
  void Done(std::string_view piece) const {
#ifndef _WIN32
    if (map_ == nullptr || piece.empty()) return;
    static const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(piece.data()) + page - 1) / page * page;
    const uintptr_t to = (reinterpret_cast<uintptr_t>(piece.data()) + piece.size()) / page * page;
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#else
    (void)piece;
#endif
  }

 private:
  // Null means that nothing was mapped and copy_ holds the bytes.
  void* map_ = nullptr;
  size_t size_ = 0;
  std::string copy_;
};

// True when `path` names one of the files read (another spelling of it
// too): a report is never written over its records, roster or test.
bool IsAnInput(const std::string& path, const std::vector<std::string>& inputs) {
  std::error_code error;
  for (const std::string& input : inputs)
    if (fs::equivalent(Utf8Path(path), Utf8Path(input), error)) return true;
  return false;
}

bool WriteReportFile(const std::string& path, const std::string& bytes) {
  std::string error;
  if (WriteOutput(path, bytes, "", error)) return true;
  std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
  return false;
}

bool WriteReportFileFrom(
    const std::string& path,
    const std::function<void(const std::function<void(std::string_view)>&)>& produce) {
  std::string error;
  if (WriteOutputFrom(path, produce, "", error)) return true;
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
    // As a stream: the records hold nothing of the file's bytes.
    ReadResultsStream(bytes.View(), ShownName(file), batches, notes,
                      [&bytes](std::string_view piece) { bytes.Done(piece); });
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

// The folders where the program that wrote the records ran: the one that
// holds each results folder named (or the results file's folder), then the
// current folder.
std::vector<fs::path> FoldersBeside(const std::vector<std::string>& results) {
  std::vector<fs::path> folders;
  auto add = [&folders](const fs::path& folder) {
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(folder, error);
    if (error || !fs::is_directory(canonical, error)) return;
    if (std::find(folders.begin(), folders.end(), canonical) == folders.end())
      folders.push_back(canonical);
  };
  for (const std::string& named : results) {
    if (IsStandardStream(named)) continue;
    std::error_code error;
    const fs::path path = fs::absolute(Utf8Path(named), error);
    if (error) continue;
    const fs::path resultsFolder = fs::is_directory(path, error) ? path : path.parent_path();
    add(resultsFolder.parent_path());
  }
  add(fs::current_path());
  return folders;
}

// A test file of this name (in any case) and this content beside the
// results; "" when there is none.
std::string FindTestBeside(const std::string& name, const std::string& sha,
                           const std::vector<std::string>& results) {
  constexpr uintmax_t kLargestTest = 4u << 20;
  std::string_view nameFolder, base;
  SplitAtLastSeparator(name, nameFolder, base);
  const std::string wanted = UpperAscii(std::string(base));
  for (const fs::path& folder : FoldersBeside(results)) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      if (UpperAscii(Utf8Name(entry.path().filename())) != wanted) continue;
      if (!entry.is_regular_file(error) || entry.file_size(error) > kLargestTest) continue;
      std::string bytes, problem;
      if (ReadInput(Utf8Name(entry.path()), bytes, problem) && Sha256Hex(bytes) == sha)
        return Utf8Name(entry.path());
    }
  }
  return "";
}

// The settings of the KHOSOB.INI beside the results (or here); the
// defaults without one. What is wrong in it is check's to say.
ClassroomSettings SettingsBeside(const std::vector<std::string>& results) {
  for (const fs::path& folder : FoldersBeside(results)) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      if (!IsSettingsFileName(Utf8Name(entry.path().filename()))) continue;
      if (!entry.is_regular_file(error)) continue;
      std::string bytes, problem;
      if (ReadInput(Utf8Name(entry.path()), bytes, problem))
        return ReadSettingsText(std::string_view(bytes).substr(0, 64 * 1024)).settings;
    }
  }
  return {};
}

std::string NowText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

// The class list's own CSV beside the page: REPORT.html gives
// REPORT-class-list.csv.
std::string ClassListName(const std::string& html) {
  std::string stem = html;
  const size_t dot = stem.rfind('.');
  const size_t slash = stem.rfind('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem.resize(dot);
  return stem + "-class-list.csv";
}

// One report to make: the records of one content, and what the report says
// beside them.
struct Reported {
  ReportedVersion version;
  CurrentTest test;  // the test file read for it, if any
  ReportFacts facts;
};

// The reports to make: the one of --test as it is now (by its content,
// under any name), else the chosen version of every test file; 0 or the
// exit code.
int ChooseReported(const Options& o, const CurrentTest& current, const TestFileGroups& tests,
                   std::vector<Reported>& reported) {
  if (!o.test.empty()) {
    Reported one;
    one.version = VersionByContent(tests, current.name, current.sha);
    if (one.version.records.empty()) {
      const auto found = tests.find(current.name);
      const size_t others = found == tests.end() ? 0 : found->second.versions.size();
      std::fprintf(stderr,
                   Tr("khosob-tst report: no record of %s as it is now (sha256 %.12s…)%s\n"),
                   o.test.c_str(), current.sha.c_str(),
                   others ? Tr("; the records hold other versions of it only") : "");
      return 1;
    }
    one.test = current;
    one.facts.testUsed = ShownName(o.test);
    reported.push_back(std::move(one));
    // The records of other tests in the files read are left out: each test
    // named, so that none goes unseen. (Other versions of this test are
    // named in the report itself.)
    for (const auto& [name, group] : tests) {
      if (name == current.name) continue;
      size_t records = 0;
      for (const auto& [sha, versionRecords] : group.versions)
        if (sha != current.sha) records += versionRecords.size();
      if (records > 0)
        std::fprintf(stderr, "%s\n",
                     Fmt(Tr("khosob-tst report: %s, another test, is left out (its records: %d); "
                            "without --test every test is reported"),
                         group.shownName.c_str(), static_cast<int>(records))
                         .c_str());
    }
  } else {
    for (const auto& [name, group] : tests) {
      Reported one;
      one.version = ChosenOf(tests, name);
      // The test file itself, when it lies where the program ran or here.
      const std::string found = FindTestBeside(group.shownName, one.version.sha, o.results);
      std::string bytes, error;
      if (!found.empty() && ReadInput(found, bytes, error)) {
        one.test = DescribeCurrentTest(found, bytes);
        // Named from here when it lies below the current folder.
        std::error_code error;
        const std::string relative = Utf8Name(fs::relative(Utf8Path(found), error));
        one.facts.testUsed = ShownName(
            !error && !relative.empty() && relative.rfind("..", 0) != 0 ? relative : found);
        one.facts.testFound = true;
      }
      reported.push_back(std::move(one));
    }
  }
  if (reported.empty()) {
    std::fputs(Tr("khosob-tst report: no readable record, nothing to report\n"), stderr);
    return 1;
  }
  if (reported.size() > 1 && (!o.rescore.Empty() || !o.indicators.empty())) {
    std::fputs(Tr("khosob-tst report: the records hold more than one test file; name the one "
                  "for --key, --drop and --indicators with --test FILE.TST\n"),
               stderr);
    return 2;
  }
  if (reported.size() > 1 && (!o.csv.empty() || !o.html.empty())) {
    std::string names;
    for (const Reported& one : reported) names += " " + tests.at(one.version.name).shownName;
    std::fprintf(stderr,
                 Tr("khosob-tst report: the records hold more than one test file (%s); name the "
                    "one for --csv and --html with --test FILE.TST\n"),
                 names.c_str() + 1);
    return 2;
  }
  return 0;
}

// What the report says beside its figures, and the same said on standard
// error where the teacher should know it.
void FillFacts(const Options& o, const ClassroomSettings& settings, Reported& one) {
  ReportFacts& facts = one.facts;
  facts.title = o.title;
  facts.school = settings.school;
  facts.subject = settings.subject;
  facts.className = settings.className;
  facts.teacher = settings.teacher;
  std::copy(settings.gradeBounds, settings.gradeBounds + 7, facts.grades.bounds);
  facts.labelStyles = one.test.labelStyles;
  facts.pictures = one.test.pictures;
  facts.otherNames = one.version.otherNames;
  facts.rosterName = o.roster.empty() ? "" : ShownName(o.roster);
  facts.madeAt = NowText();
  facts.indicatorCodes = one.test.indicatorCodes;
  facts.indicatorPass = settings.indicatorPass;
  for (const std::vector<std::string>& codes : facts.indicatorCodes)
    if (!codes.empty()) facts.criterion = true;
  if (settings.indicatorPassGiven) facts.criterion = true;
  if (!facts.otherNames.empty()) {
    std::string names;
    for (const std::string& n : facts.otherNames) names += (names.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "%s\n",
                 teacher::Format(teacher::Tr("khosob-tst report: records of %s were written "
                                             "under the name %s too, and are counted"),
                                 ShownName(o.test).c_str(), names.c_str())
                     .c_str());
  }
  if (facts.testFound)
    std::fprintf(stderr, "%s\n",
                 teacher::Format(teacher::Tr("khosob-tst report: %s has the content the records "
                                             "name; its answer labels are used"),
                                 facts.testUsed.c_str())
                     .c_str());
}

// The changes of key for one report: those of the KEYS.CSV beside its test
// file (when the test was read), then --key and --drop in their place. 0,
// or the exit code after saying what is wrong.
int ChangesOf(const Options& o, const Reported& one, Rescore& rescore) {
  std::vector<ReadNote> notes;
  if (!one.test.sha.empty()) {
    const std::string folder = one.test.folder.empty() ? "." : one.test.folder;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      if (UpperAscii(entry.path().filename().string()) != kKeysFileName) continue;
      if (!entry.is_regular_file(error) || entry.file_size(error) > (1u << 20)) continue;
      std::string bytes, problem;
      const std::string shown = ShownName(one.test.folder + entry.path().filename().string());
      if (!ReadInput(entry.path().string(), bytes, problem)) {
        std::fprintf(stderr, "%s: %s\n", shown.c_str(), problem.c_str());
        return 1;
      }
      ReadKeysCsv(bytes, shown, rescore, notes);
      PrintNotes(notes);
      if (!rescore.Empty())
        std::fprintf(stderr, Tr("khosob-tst report: %s changes the keys of %d questions\n"),
                     shown.c_str(), static_cast<int>(rescore.changes.size()));
      break;
    }
  }
  for (const KeyChange& c : o.rescore.changes) rescore.Set(c);
  // A change the test file can tell to be wrong is an error, not a silent
  // nothing.
  // Left out, every question would leave nothing to score.
  size_t dropped = 0;
  for (const KeyChange& c : rescore.changes) dropped += c.dropped ? 1 : 0;
  const size_t places = one.test.answersOffered.empty() ? RecordedKeys(one.version.records).size()
                                                        : one.test.answersOffered.size();
  if (dropped > 0 && dropped >= places) {
    std::fputs(Tr("khosob-tst report: every question is left out (--drop): nothing is left to "
                  "score\n"),
               stderr);
    return 2;
  }
  const std::vector<int>& offered = one.test.answersOffered;
  for (const KeyChange& c : rescore.changes) {
    if (offered.empty()) break;
    if (static_cast<size_t>(c.question) > offered.size()) {
      std::fprintf(stderr, Tr("khosob-tst report: %s: the test has %d questions\n"), c.from.c_str(),
                   static_cast<int>(offered.size()));
      return 2;
    }
    for (int a = offered[c.question - 1] + 1; a <= 5; ++a)
      if (c.accepted & (1u << a)) {
        std::fprintf(stderr, Tr("khosob-tst report: %s: question %d offers %d answers\n"),
                     c.from.c_str(), c.question, offered[c.question - 1]);
        return 2;
      }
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
  for (const std::string* output : {&o.csv, &o.html, &o.indicators})
    if (!output->empty() && IsAnInput(*output, inputs))
      return UsageError(
          Fmt(Tr("%s is a file the report reads; name another file to write"), output->c_str()));
  if (!o.csv.empty() && o.csv == o.html)
    return UsageError(Tr("--csv and --html name the same file"));
  std::vector<std::vector<ResultRecord>> batches;
  BatchSchools schoolOf;
  std::map<std::string, std::unique_ptr<Roster>> schoolRosters;
  if (o.from.empty()) {
    batches = ReadResults(inputs, o, notes);
  } else {
    std::string bytes;
    if (!ReadNamed(o.test, bytes, notes)) return 1;
    const int code = RecordsFromDatabase(o.from, Sha256Hex(bytes), o.school, batches, schoolOf,
                                         schoolRosters, notes);
    if (code != 0) return code;
  }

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
    // The records of this test are scored by its own keys, never by theirs.
    ScoreByTestKeys(batches, current.sha, KeysOfTestFile(o.test), notes);
  }
  const TestFileGroups tests = GroupByTestFile(batches);
  PrintNotes(notes);
  if (roster.fromTis620)
    std::fprintf(stderr, "%s: %s\n", ShownName(o.roster).c_str(),
                 teacher::Tr("read as TIS-620 / Windows-874 (the \"CSV\" of a Thai spreadsheet)"));

  std::vector<Reported> reported;
  if (const int code = ChooseReported(o, current, tests, reported); code != 0) return code;
  // The school's words for the header, from the KHOSOB.INI where the
  // program ran (or here).
  ClassroomSettings settings = SettingsBeside(o.results);
  if (!o.school.empty()) settings.school = o.school;
  bool written = true;
  int made = 0;
  bool allRepeats = false;  // a version left out, and said so
  for (Reported& one : reported) {
    FillFacts(o, settings, one);
    ReportFacts& facts = one.facts;
    // A candidate counts once: the first record of each student number,
    // the very same record once.
    Rescore rescore;
    if (const int code = ChangesOf(o, one, rescore); code != 0) return code;
    TestAnalysis analysis =
        AnalyseCounted(tests, one.version, one.test.answersOffered, facts.repeats, &rescore);
    if (analysis.records == 0) {  // every record repeats one of another version
      const auto group = tests.find(one.version.name);
      const std::string shown = group != tests.end() ? group->second.shownName : one.version.name;
      std::fprintf(stderr, "%s\n",
                   Fmt(Tr("khosob-tst report: %s (sha256 %.12s…) is left out: each of its "
                          "records repeats an earlier one of another version"),
                       shown.c_str(), one.version.sha.c_str())
                       .c_str());
      allRepeats = true;
      continue;
    }
    if (facts.criterion) AddBIndex(analysis, facts.indicatorPass);
    if (++made > 1) std::fputs("\n\n", stdout);
    PrintTextReport(analysis, roster, facts, stdout);
    if (o.bySchool)
      PrintBySchool(tests, one.version, one.test.answersOffered, schoolOf, schoolRosters, roster,
                    facts, &rescore, stdout);
    if (!o.csv.empty()) written = WriteReportFile(o.csv, ItemsCsv(analysis)) && written;
    if (!o.indicators.empty()) {
      const IndicatorReport indicators =
          AnalyseIndicators(analysis, facts.indicatorCodes, facts.indicatorPass);
      if (indicators.indicators.empty())
        std::fputs(Tr("khosob-tst report: the test names no indicator (#CODE lines); the "
                      "indicators' file has the students alone\n"),
                   stderr);
      written =
          WriteReportFile(o.indicators, IndicatorsCsv(analysis, indicators, roster)) && written;
    }
    if (!o.html.empty()) {
      std::vector<std::string> skipped;
      for (const ReadNote& n : notes) skipped.push_back(NoteText(n));
      if (analysis.records > facts.pageListLimit) {
        facts.classListCsv = ClassListName(o.html);
        if (IsAnInput(facts.classListCsv, inputs))
          return UsageError(facts.classListCsv +
                            " is a file the report reads; name another file for --html");
        // A district's list goes to its file as it is written.
        written = WriteReportFileFrom(facts.classListCsv,
                                      [&](const std::function<void(std::string_view)>& put) {
                                        ClassListCsvTo(analysis, roster, facts, put);
                                      }) &&
                  written;
      }
      written = WriteReportFile(o.html, HtmlReport(analysis, roster, facts, skipped)) && written;
    }
  }
  if (made == 0) {
    if (allRepeats) return 1;
    std::fputs(Tr("khosob-tst report: no readable record, nothing to report\n"), stderr);
    return 1;
  }
  // A report that could not be written is not a results file that could not
  // be read: a code of its own, so that a script can tell the two apart.
  return written ? 0 : kCannotWrite;
}

}  // namespace tst

namespace tst {

std::vector<std::string> ResultsFilesNamed(const std::vector<std::string>& named,
                                           std::vector<ReadNote>& notes) {
  return ResultsFiles(named, notes);
}
ClassroomSettings SettingsBesideResults(const std::vector<std::string>& results) {
  return SettingsBeside(results);
}
std::string TestBesideResults(const std::string& name, const std::string& sha,
                              const std::vector<std::string>& results) {
  return FindTestBeside(name, sha, results);
}

}  // namespace tst
