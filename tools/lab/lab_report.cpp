#include "lab_report.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "lab_pages.h"
#include "teacher/i18n.h"
#include "teacher/loaded_test.h"
#include "teacher/report/records.h"
#include "teacher/report/report.h"
#include "testengine/questionpage.h"

namespace lab {
namespace fs = std::filesystem;

std::string ReportPage(const std::vector<fs::path>& resultsFiles, LabFolder& folder) {
  // The report's reading keeps shared texts for the whole run, and the test
  // is read by the program's own file services: one report at a time.
  static std::mutex reporting;
  std::lock_guard lock(reporting);

  std::vector<std::vector<tst::ResultRecord>> batches;
  std::vector<tst::ReadNote> notes;
  for (const fs::path& path : resultsFiles) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    tst::ReadResultsBatches(bytes, path.filename().string(), batches, notes);
  }
  // The records of each served test as it is now, and of its other versions.
  struct Group {
    ServedTest test;
    std::vector<const tst::ResultRecord*> now;
    std::map<std::string, int> others;
  };
  std::map<std::string, Group> groups;
  for (const ServedTest& t : folder.Tests()) groups[Upper(t.name)].test = t;
  for (const auto& batch : batches) {
    for (const tst::ResultRecord& r : batch) {
      const auto g = groups.find(Upper(std::string(r.testFile)));
      if (g == groups.end()) continue;
      if (r.testSha256 == g->second.test.sha256)
        g->second.now.push_back(&r);
      else
        g->second.others[std::string(r.testSha256)]++;
    }
  }
  const Group* chosen = nullptr;
  for (const auto& [name, g] : groups)
    if (!g.now.empty() && (!chosen || g.now.size() > chosen->now.size())) chosen = &g;
  if (!chosen) {
    return PageStart() + "<meta charset=\"utf-8\"><title>khosob</title></head><body><p>" +
           teacher::Tr("No record of a test of this folder yet.") + "</p></body></html>";
  }
  std::vector<int> answersOffered;
  const tst::LoadedTest loaded = tst::ReadAsProgram((folder.Path() / chosen->test.name).string());
  for (const tst::LoadedQuestion& q : loaded.questions)
    answersOffered.push_back(std::min(CountAnswerLines(q.record), kMaxAnswers));
  tst::TestAnalysis analysis = tst::Analyse(chosen->now, answersOffered);
  for (const auto& [sha, count] : chosen->others) {
    analysis.otherVersions++;
    analysis.otherVersionRecords += count;
  }
  std::vector<std::string> skipped;
  for (const tst::ReadNote& n : notes) skipped.push_back(tst::NoteText(n));
  return tst::HtmlReport(analysis, tst::Roster{}, skipped);
}

}  // namespace lab
