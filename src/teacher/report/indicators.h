// The report by the curriculum's indicators: for each indicator code the
// questions that measure it (the test file's "#CODE" lines), the class's
// mean percent on them and how many students reached it, and for each
// student whether they did.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "teacher/report/analysis.h"
#include "teacher/report/roster.h"

namespace tst {

struct IndicatorFigures {
  std::string code;            // as the test writes it, UTF-8
  std::vector<int> questions;  // from 1, in the file's order
  int students = 0;            // who drew at least one of its questions
  int reached = 0;             // of them, who had at least the criterion
  double meanPercent = 0;      // the mean of their percents on its questions
};

// A student's standing on one indicator.
enum class Reached : char { kNotAsked, kYes, kNo };

struct IndicatorReport {
  int passPercent = 60;
  std::vector<IndicatorFigures> indicators;  // in the order of their first question
  // By the place of each record in test.classOrder, one per indicator: a
  // row of indicators.size() for each student, in one block (a district
  // holds a million students).
  size_t students = 0;
  std::vector<Reached> reached;
  std::span<const Reached> ByStudent(size_t s) const {
    return std::span<const Reached>(reached).subspan(s * indicators.size(), indicators.size());
  }
};

// `codes[i]` the indicator codes of question i + 1 (UTF-8). A question left
// out after the test counts for no indicator; right is by the report's keys.
IndicatorReport AnalyseIndicators(const TestAnalysis& test,
                                  const std::vector<std::vector<std::string>>& codes,
                                  int passPercent);

// The B index of every item (ItemAnalysis::b) for the criterion of
// `passPercent` on the whole test: among the records that drew the
// question, the share right of those whose percent is at least the
// criterion less the share right of the others.
void AddBIndex(TestAnalysis& test, int passPercent);
// The rule in words, for the report.
std::string BIndexRule(int passPercent);

// One row per student (the class list's order), one column per indicator:
// "ผ่าน" or "ไม่ผ่าน" (empty where none of its questions was drawn), for a
// school's grade book. Byte-order mark first.
std::string IndicatorsCsv(const TestAnalysis& test, const IndicatorReport& report,
                          const Roster& roster);

// "ผ่าน", "ไม่ผ่าน" or "-".
const char* ReachedWord(Reached reached);

}  // namespace tst
