#include "teacher/report/versions.h"

#include <algorithm>
#include <set>

#include "classroom/sha256.h"
#include "figure/png_write.h"
#include "platform/diskio.h"
#include "screen/displaycode.h"
#include "teacher/check_pictures.h"
#include "teacher/check_under_settings.h"
#include "teacher/loaded_test.h"
#include "testengine/question_indicators.h"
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

namespace {

// Counts `r` into the other version `sha` of `others`, kept in hash order.
void AddOther(std::vector<OtherVersion>& others, std::string_view sha, const ResultRecord* r) {
  auto at =
      std::lower_bound(others.begin(), others.end(), sha,
                       [](const OtherVersion& v, std::string_view s) { return v.sha256 < s; });
  if (at == others.end() || at->sha256 != sha) at = others.insert(at, {std::string(sha)});
  at->records++;
  if (at->firstStarted == nullptr || r->started < at->firstStarted->started) at->firstStarted = r;
  if (at->lastEnded == nullptr || r->ended > at->lastEnded->ended) at->lastEnded = r;
}

}  // namespace

TestAnalysis AnalyseVersion(const TestFileGroup& group, const std::string& sha,
                            const std::vector<int>& answersOffered) {
  TestAnalysis analysis = Analyse(group.versions.at(sha), answersOffered);
  for (const auto& [other, versionRecords] : group.versions) {
    if (other == sha) continue;
    analysis.otherVersions++;
    analysis.otherVersionRecords += static_cast<int>(versionRecords.size());
    for (const ResultRecord* r : versionRecords) AddOther(analysis.others, other, r);
  }
  return analysis;
}

CurrentTest DescribeCurrentTest(const std::string& path, std::string_view bytes) {
  CurrentTest test;
  std::string_view folder, base;
  SplitAtLastSeparator(path, folder, base);
  test.name = UpperAscii(std::string(base));
  test.folder = std::string(folder);
  test.sha = Sha256Hex(bytes);
  const LoadedTest loaded = ReadAsProgram(path);
  const ClassroomSettings settings = SettingsBeside(path);
  for (const LoadedQuestion& q : loaded.questions) {
    test.answersOffered.push_back(std::min(CountAnswerLines(q.record), kMaxAnswers));
    test.labelStyles.push_back(FindLabelStyle(q.record));
    std::vector<std::string> codes;
    for (const std::string& code : IndicatorCodes(q.record))
      codes.push_back(Printable(displaycode::DecodeToUtf8(code)));
    test.indicatorCodes.push_back(std::move(codes));
    QuestionPicture picture;
    test.pictures.push_back(ShownPicture(path, loaded, q, settings, picture)
                                ? EncodePng(picture.colour, kPagePalette)
                                : std::vector<uint8_t>());
  }
  return test;
}

ReportedVersion VersionByContent(const TestFileGroups& tests, const std::string& name,
                                 const std::string& sha) {
  ReportedVersion v;
  v.name = name;
  v.sha = sha;
  for (const auto& [groupName, group] : tests) {
    const auto version = group.versions.find(sha);
    if (version == group.versions.end()) continue;
    v.records.insert(v.records.end(), version->second.begin(), version->second.end());
    if (groupName != name) v.otherNames.push_back(group.shownName);
  }
  return v;
}

ReportedVersion ChosenOf(const TestFileGroups& tests, const std::string& name) {
  const TestFileGroup& group = tests.at(name);
  ReportedVersion v;
  v.name = name;
  v.sha = ChosenVersion(group);
  v.records = group.versions.at(v.sha);
  return v;
}

TestAnalysis AnalyseCounted(const TestFileGroups& tests, const ReportedVersion& version,
                            const std::vector<int>& answersOffered, std::vector<Repeat>& repeats,
                            const Rescore* rescore) {
  // The records of this content are told by their hash (one shared text
  // for all records of a content).
  const char* shared =
      version.records.empty() ? nullptr : version.records.front()->testSha256.data();
  auto ofThis = [&version, shared](const ResultRecord* r) {
    return r->testSha256.data() == shared || r->testSha256 == version.sha;
  };
  std::vector<const ResultRecord*> counted, countedInClassOrder;
  int otherRecords = 0;
  std::set<std::string_view> otherVersions;
  std::vector<OtherVersion> others;
  {
    // This content's records first, then the other versions of the name
    // (a copy only when there are others). What is worked out here is let
    // go of before the analysis: at a district's scale each list of the
    // records is megabytes.
    std::vector<const ResultRecord*> withOthers;
    const auto group = tests.find(version.name);
    if (group != tests.end() && group->second.versions.size() > 1) {
      withOthers = version.records;
      for (const auto& [sha, versionRecords] : group->second.versions)
        if (sha != version.sha)
          withOthers.insert(withOthers.end(), versionRecords.begin(), versionRecords.end());
    }
    const std::vector<const ResultRecord*>& all = withOthers.empty() ? version.records : withOthers;
    std::vector<Repeat> found;
    // The lists of this content are the kept ones with the others taken
    // out in place: no second list of the records beside the first.
    counted = FirstOfEach(all, found, &countedInClassOrder);
    std::vector<const ResultRecord*>().swap(withOthers);
    size_t at = 0;
    for (const ResultRecord* r : counted) {
      if (ofThis(r)) {
        counted[at++] = r;
      } else {
        ++otherRecords;
        otherVersions.insert(r->testSha256);
        AddOther(others, r->testSha256, r);
      }
    }
    counted.resize(at);
    std::erase_if(countedInClassOrder, [&ofThis](const ResultRecord* r) { return !ofThis(r); });
    for (const Repeat& rep : found)
      if (ofThis(rep.left)) repeats.push_back(rep);
  }
  if (counted.empty()) return TestAnalysis{};
  TestAnalysis analysis;
  if (rescore != nullptr && !rescore->Empty()) {
    // The counted records scored again, as copies in their order.
    std::shared_ptr<RescoredRecords> rescored = RescoreRecords(counted, *rescore);
    std::vector<const ResultRecord*> copies;
    copies.reserve(counted.size());
    for (const ResultRecord& r : rescored->records) copies.push_back(&r);
    // The class list's order is worked out again on the copies: it goes by
    // the student number, the start, the file and the line, which they keep.
    analysis = Analyse(copies, answersOffered, nullptr, rescore);
    analysis.changes = rescore->changes;
    analysis.rescored = std::move(rescored);
  } else {
    analysis = Analyse(counted, answersOffered, &countedInClassOrder);
  }
  analysis.otherVersions = static_cast<int>(otherVersions.size());
  analysis.otherVersionRecords = otherRecords;
  analysis.others = std::move(others);
  return analysis;
}

}  // namespace tst
