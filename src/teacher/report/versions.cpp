#include "teacher/report/versions.h"

#include <algorithm>

#include "classroom/sha256.h"
#include "teacher/loaded_test.h"
#include "testengine/questionpage.h"

namespace tst {

std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

TestFileGroups GroupByTestFile(const std::vector<std::vector<ResultRecord>>& batches) {
  TestFileGroups tests;
  // Records of one test follow each other: their shared texts are the very
  // same, and the group is looked up once for the run of them.
  const char* lastFile = nullptr;
  const char* lastSha = nullptr;
  std::vector<const ResultRecord*>* lastVersion = nullptr;
  for (const std::vector<ResultRecord>& batch : batches) {
    for (const ResultRecord& r : batch) {
      if (r.testFile.data() != lastFile || r.testSha256.data() != lastSha) {
        TestFileGroup& group = tests[UpperAscii(std::string(r.testFile))];
        if (group.shownName.empty()) group.shownName = r.testFile;
        lastVersion = &group.versions[std::string(r.testSha256)];
        lastFile = r.testFile.data();
        lastSha = r.testSha256.data();
      }
      lastVersion->push_back(&r);
    }
  }
  return tests;
}

const std::string& ChosenVersion(const TestFileGroup& group) {
  const std::string* best = nullptr;
  size_t bestCount = 0;
  int64_t bestNewest = 0;
  for (const auto& [sha, records] : group.versions) {
    int64_t newest = 0;
    for (const ResultRecord* r : records) newest = std::max(newest, r->ended);
    if (best == nullptr || records.size() > bestCount ||
        (records.size() == bestCount && newest > bestNewest)) {
      best = &sha;
      bestCount = records.size();
      bestNewest = newest;
    }
  }
  return *best;
}

TestAnalysis AnalyseVersion(const TestFileGroup& group, const std::string& sha,
                            const std::vector<int>& answersOffered) {
  TestAnalysis analysis = Analyse(group.versions.at(sha), answersOffered);
  for (const auto& [other, versionRecords] : group.versions) {
    if (other == sha) continue;
    analysis.otherVersions++;
    analysis.otherVersionRecords += static_cast<int>(versionRecords.size());
  }
  return analysis;
}

CurrentTest DescribeCurrentTest(const std::string& path, std::string_view bytes) {
  CurrentTest test;
  const size_t slash = path.rfind('/');
  test.name = UpperAscii(slash == std::string::npos ? path : path.substr(slash + 1));
  test.sha = Sha256Hex(bytes);
  const LoadedTest loaded = ReadAsProgram(path);
  for (const LoadedQuestion& q : loaded.questions)
    test.answersOffered.push_back(std::min(CountAnswerLines(q.record), kMaxAnswers));
  return test;
}

}  // namespace tst
