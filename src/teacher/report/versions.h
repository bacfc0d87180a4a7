// The records of a report sorted by the test they were taken on: by the
// test file's name (without regard to case, as the program finds it), then
// by its content, so that two versions of a test never mix.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "teacher/report/analysis.h"
#include "teacher/report/records.h"
#include "teacher/report/repeats.h"

namespace tst {

// The records of one test file, by its content.
struct TestFileGroup {
  std::string shownName;
  std::map<std::string, std::vector<const ResultRecord*>> versions;  // by sha256
};

// Keyed by the test file's name in capitals.
using TestFileGroups = std::map<std::string, TestFileGroup>;

TestFileGroups GroupByTestFile(const std::vector<std::vector<ResultRecord>>& batches);

// The version a report is made on without --test: the most records, the
// newest (the latest end of a session) on a tie.
const std::string& ChosenVersion(const TestFileGroup& group);

// The analysis of version `sha` of the group, the other versions counted.
TestAnalysis AnalyseVersion(const TestFileGroup& group, const std::string& sha,
                            const std::vector<int>& answersOffered);

// A test file as it is now: its name as the records hold it (in capitals),
// the SHA-256 of its bytes, the number of answers each question offers and
// their label style (1 digits, 2 A-E, 3 a-e, 4 ก-จ), and the picture each
// question's page shows, as PNG (empty for none).
struct CurrentTest {
  std::string name;
  std::string sha;
  std::vector<int> answersOffered;
  std::vector<int> labelStyles;
  std::vector<std::vector<uint8_t>> pictures;
  std::vector<std::vector<std::string>> indicatorCodes;  // each question's, UTF-8
  std::string folder;  // where the file lies ("" for here, else ending in a slash)
};
CurrentTest DescribeCurrentTest(const std::string& path, std::string_view bytes);

// The records of one report: a test file's content under every name it was
// recorded under (the teacher copied M2SCI.TST to MAIN.TST to run it).
struct ReportedVersion {
  std::string name;  // in capitals: the group its other versions are in
  std::string sha;
  std::vector<const ResultRecord*> records;
  std::vector<std::string> otherNames;  // as the records write them
};
// The records of content `sha` under any name; `name` is the test's own.
ReportedVersion VersionByContent(const TestFileGroups& tests, const std::string& name,
                                 const std::string& sha);
// The chosen version of the test file `name` (ChosenVersion).
ReportedVersion ChosenOf(const TestFileGroups& tests, const std::string& name);

// The analysis of a version with every candidate counted once (FirstOfEach
// over its records and those of the other versions of its test file: the
// first record of a student counts, under whichever version it is), the
// other versions counted apart. `repeats` gets the records of this version
// left out. The analysis has no records when every one repeats another.
// `rescore`, when given and not empty, scores the counted records again by
// its changes (the repeats are told by the records as they are).
TestAnalysis AnalyseCounted(const TestFileGroups& tests, const ReportedVersion& version,
                            const std::vector<int>& answersOffered, std::vector<Repeat>& repeats,
                            const Rescore* rescore = nullptr);

// ASCII letters in capitals, the rest as it is.
std::string UpperAscii(std::string text);

}  // namespace tst
