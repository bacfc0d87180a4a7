// The reports behind the board's links: the teacher's report page on the
// records written so far, one for each test and each version of a test (by
// the test file's name and its content, as the records name them).
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lab_folder.h"

namespace lab {

// One report the records so far give.
struct ReportEntry {
  std::string key;   // the report's name in links: a hash of the name and the content
  std::string name;  // the test file's name as the records write it
  std::string sha;   // the content's SHA-256
  size_t records = 0;
  bool current = false;  // the folder serves this name with this content now
};

class Reports {
 public:
  // The reports of the results files given, by test name and then content;
  // read again only when a file changed, was added or went away.
  std::vector<ReportEntry> List(const std::vector<std::filesystem::path>& resultsFiles,
                                LabFolder& folder);
  // The HTML report of the entry of that key, as `khosob-tst report --test
  // FILE --html` makes it (the test file as the folder has it when it holds
  // this content, the folder's roster and KHOSOB.INI's header); nullopt when
  // the records give no report of that key. It is scored by the folder's
  // KEYS.CSV, when it holds the test, and then by the changes of the page's
  // own form (`form`, the fields it sent), which it shows above the figures.
  std::optional<std::string> Page(
      const std::vector<std::filesystem::path>& resultsFiles, LabFolder& folder,
      const std::string& key, const std::vector<std::pair<std::string, std::string>>& form = {});

 private:
  std::mutex mutex_;
  std::string signature_;
  std::vector<ReportEntry> entries_;
};

// The keys of a test the folder serves, one place per question of the file
// in its order ('1' to '5', '-' for none), as the program's records write
// them; nullopt when the file cannot be read as this content. Read once for
// each content.
std::optional<std::string> TestKeys(LabFolder& folder, const ServedTest& test);
// True when a record's keys are those of the test: all of them, or the
// first 50 of a larger file, which a session without a draw reads.
bool KeysOfTest(const std::string& recordKeys, const std::string& testKeys);

// The key of a report: the first 16 hex digits of the SHA-256 of the name
// in capitals and the content's hash.
std::string ReportKey(const std::string& name, const std::string& sha);

}  // namespace lab
