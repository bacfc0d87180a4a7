#include "lab_report.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "classroom/sha256.h"
#include "lab_text.h"
#include "platform/files.h"
#include "teacher/i18n.h"
#include "teacher/report/indicators.h"
#include "teacher/report/records.h"
#include "teacher/report/report.h"
#include "teacher/report/rescore_form.h"
#include "teacher/report/test_keys.h"
#include "teacher/report/versions.h"
#include "testengine/questionbank.h"
#include "testengine/testfile.h"

namespace lab {
namespace fs = std::filesystem;

namespace {

// The largest roster read: a school's class lists.
constexpr uintmax_t kMaxRosterBytes = 4u << 20;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

struct Records {
  std::vector<std::vector<tst::ResultRecord>> batches;
  std::vector<tst::ReadNote> notes;
};

// The report's reading keeps shared texts for the whole run, and a test is
// read by the program's own file services: one reading at a time.
std::mutex reading;

Records ReadRecords(const std::vector<fs::path>& resultsFiles) {
  Records r;
  for (const fs::path& path : resultsFiles)
    tst::ReadResultsBatches(ReadBytes(path), path.filename().string(), r.batches, r.notes);
  return r;
}

// What tells whether the list of reports changed: each results file's name,
// size and time of writing, and the tests the folder serves now.
std::string Signature(const std::vector<fs::path>& resultsFiles, LabFolder& folder) {
  std::string s;
  for (const ServedTest& t : folder.Tests()) s += t.name + " " + t.sha256 + "\n";
  for (const fs::path& path : resultsFiles) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    const auto written = fs::last_write_time(path, ec).time_since_epoch().count();
    s += path.string() + "\n" + std::to_string(size) + "\n" + std::to_string(written) + "\n";
  }
  return s;
}

std::vector<ReportEntry> Entries(const tst::TestFileGroups& tests, LabFolder& folder) {
  std::vector<ReportEntry> entries;
  for (const auto& [name, group] : tests) {
    const std::optional<ServedTest> served = folder.Test(name);
    for (const auto& [sha, records] : group.versions) {
      ReportEntry e;
      e.key = ReportKey(name, sha);
      e.name = group.shownName;
      e.sha = sha;
      // The report counts this content under every name it was recorded
      // under, as the link says.
      e.records = tst::VersionByContent(tests, name, sha).records.size();
      e.current = served && served->sha256 == sha;
      entries.push_back(std::move(e));
    }
  }
  return entries;
}

// The test file of this content: the one of its name, else any the folder
// serves with these bytes.
std::optional<ServedTest> TestOfContent(LabFolder& folder, const std::string& name,
                                        const std::string& sha) {
  if (std::optional<ServedTest> t = folder.Test(name); t && t->sha256 == sha) return t;
  for (ServedTest& t : folder.Tests())
    if (t.sha256 == sha) return std::move(t);
  return std::nullopt;
}

// The class list beside the tests (ROSTER.csv in any case), if there is one.
void ReadFolderRoster(const fs::path& folder, tst::Roster& roster, std::string& rosterName,
                      std::vector<tst::ReadNote>& notes) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    std::error_code fileEc;
    if (Upper(name) != "ROSTER.CSV" || !e.is_regular_file(fileEc) ||
        e.file_size(fileEc) > kMaxRosterBytes)
      continue;
    tst::ReadRoster(ReadBytes(e.path()), name, roster, notes);
    rosterName = name;
    return;
  }
}

// The changes of key beside the tests (KEYS.CSV in any case), if any.
void ReadFolderKeys(const fs::path& folder, tst::Rescore& rescore,
                    std::vector<tst::ReadNote>& notes) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    std::error_code fileEc;
    if (Upper(name) != tst::kKeysFileName || !e.is_regular_file(fileEc) ||
        e.file_size(fileEc) > kMaxRosterBytes)
      continue;
    tst::ReadKeysCsv(ReadBytes(e.path()), name, rescore, notes);
    return;
  }
}

}  // namespace

std::optional<std::string> TestKeys(LabFolder& folder, const ServedTest& test) {
  static std::mutex known;
  static std::map<std::string, std::string> keysOf;  // by the test's hash
  {
    std::lock_guard lock(known);
    const auto found = keysOf.find(test.sha256);
    if (found != keysOf.end()) return found->second;
  }
  const std::string path = (folder.Path() / test.name).string();
  std::string keys;
  {
    std::lock_guard lock(reading);
    keys = tst::KeysOfTestFile(path);
  }
  if (keys.empty()) return std::nullopt;
  // What was read must be the content served: the teacher may have changed
  // the file meanwhile.
  if (Sha256Hex(ReadBytes(path)) != test.sha256) return std::nullopt;
  std::lock_guard lock(known);
  if (keysOf.size() > 1000) keysOf.clear();
  keysOf[test.sha256] = keys;
  return keys;
}

bool KeysOfTest(const std::string& recordKeys, const std::string& testKeys) {
  return !recordKeys.empty() && tst::KeysForRecord(testKeys, recordKeys.size()) == recordKeys;
}

std::string ReportKey(const std::string& name, const std::string& sha) {
  return Sha256Hex(tst::UpperAscii(name) + "\n" + sha).substr(0, 16);
}

std::vector<ReportEntry> Reports::List(const std::vector<fs::path>& resultsFiles,
                                       LabFolder& folder) {
  const std::string signature = Signature(resultsFiles, folder);
  {
    std::lock_guard lock(mutex_);
    if (signature == signature_) return entries_;
  }
  std::vector<ReportEntry> entries;
  {
    std::lock_guard lock(reading);
    const Records r = ReadRecords(resultsFiles);
    entries = Entries(tst::GroupByTestFile(r.batches), folder);
  }
  std::lock_guard lock(mutex_);
  signature_ = signature;
  entries_ = entries;
  return entries;
}

std::optional<std::string> Reports::Page(
    const std::vector<fs::path>& resultsFiles, LabFolder& folder, const std::string& key,
    const std::vector<std::pair<std::string, std::string>>& form) {
  std::lock_guard lock(reading);

  Records r = ReadRecords(resultsFiles);
  tst::TestFileGroups tests = tst::GroupByTestFile(r.batches);
  std::optional<ReportEntry> chosen;
  for (const ReportEntry& e : Entries(tests, folder))
    if (e.key == key) chosen = e;
  if (!chosen) return std::nullopt;

  const std::string name = tst::UpperAscii(chosen->name);
  tst::CurrentTest test;
  tst::ReportFacts facts;
  tst::Rescore rescore;
  const std::optional<ServedTest> served = TestOfContent(folder, name, chosen->sha);
  if (served) {
    test = tst::DescribeCurrentTest((folder.Path() / served->name).string(), served->bytes);
    facts.testUsed = served->name;
    ReadFolderKeys(folder.Path(), rescore, r.notes);
  }
  tst::Roster roster;
  ReadFolderRoster(folder.Path(), roster, facts.rosterName, r.notes);
  // With the test at hand, its records are scored by its own keys, as
  // khosob-tst report --test scores them.
  if (served) {
    tst::ScoreByTestKeys(r.batches, chosen->sha,
                         tst::KeysOfTestFile((folder.Path() / served->name).string()), r.notes);
    tests = tst::GroupByTestFile(r.batches);
  }
  const tst::ReportedVersion version = tst::VersionByContent(tests, name, chosen->sha);
  // The page's form changes the keys the records are now scored by.
  for (const tst::KeyChange& c :
       tst::RescoreFromForm(form, tst::RecordedKeys(version.records), "แบบฟอร์มในหน้านี้").changes)
    rescore.Set(c);
  facts.rescoreAction = "/board/report/" + chosen->key;

  const ClassroomSettings settings = folder.Settings();
  facts.school = settings.school;
  facts.subject = settings.subject;
  facts.className = settings.className;
  facts.teacher = settings.teacher;
  std::copy(settings.gradeBounds, settings.gradeBounds + 7, facts.grades.bounds);
  facts.labelStyles = test.labelStyles;
  facts.pictures = test.pictures;
  facts.otherNames = version.otherNames;
  facts.madeAt = LocalTimeText("%Y-%m-%d %H:%M");
  facts.indicatorCodes = test.indicatorCodes;
  facts.indicatorPass = settings.indicatorPass;
  facts.criterion = settings.indicatorPassGiven;
  for (const std::vector<std::string>& codes : facts.indicatorCodes)
    if (!codes.empty()) facts.criterion = true;
  tst::TestAnalysis analysis =
      tst::AnalyseCounted(tests, version, test.answersOffered, facts.repeats, &rescore);
  if (facts.criterion) tst::AddBIndex(analysis, facts.indicatorPass);
  if (analysis.records == 0)
    return std::string("<!DOCTYPE html><html lang=\"") + (teacher::ThaiAskedFor() ? "th" : "en") +
           "\"><head><meta charset=\"utf-8\"><title>khosob</title></head><body><p>" +
           teacher::Tr(
               "Every record of this version repeats a record of another version of "
               "the test: the report of that version counts them.") +
           "</p></body></html>";
  std::vector<std::string> skipped;
  for (const tst::ReadNote& n : r.notes) skipped.push_back(tst::NoteText(n));
  return tst::HtmlReport(analysis, roster, facts, skipped);
}

}  // namespace lab
