// The records of a report sorted by the test they were taken on: by the
// test file's name (without regard to case, as the program finds it), then
// by its content, so that two versions of a test never mix.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "teacher/report/analysis.h"
#include "teacher/report/records.h"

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
// the SHA-256 of its bytes, and the number of answers each question offers.
struct CurrentTest {
  std::string name;
  std::string sha;
  std::vector<int> answersOffered;
};
CurrentTest DescribeCurrentTest(const std::string& path, std::string_view bytes);

// ASCII letters in capitals, the rest as it is.
std::string UpperAscii(std::string text);

}  // namespace tst
