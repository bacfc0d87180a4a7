// The teacher's report on the results records of a class, a school or a
// district. The figures are worked out once
// (analysis.h) and written out as text, as a CSV of the questions,
// and as a page with charts to print.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "teacher/report/analysis.h"
#include "teacher/report/roster.h"

namespace tst {

// A line of the class list: a record and its roster entry, if any.
struct ClassRow {
  const ResultRecord* record = nullptr;
  const RosterEntry* entry = nullptr;
};

// The class list: by student number (numbers of digits by their value),
// then the records without one by the time they started.
std::vector<ClassRow> ClassList(const TestAnalysis& test, const Roster& roster);

// A figure with two decimals, a half rounded away from zero ("0.13" for
// 0.125, never "-0.00").
std::string Fixed2(double value);
// A figure as short as it is exact to two decimals: "6", "6.5", "6.44".
std::string Short2(double value);
// Time taken: "M:SS", or "H:MM:SS" from an hour on.
std::string Duration(int64_t seconds);
// The grade word of band 1 to 5, as the results screen shows it.
const char* BandWord(int band);

// Why KR-20 is not given, in Thai; "" when it is.
std::string Kr20GapThai(Kr20Gap gap);

// The whole report of one test on standard output (or `out`).
void PrintTextReport(const TestAnalysis& test, const Roster& roster, std::FILE* out);
// The item table as CSV, byte-order mark first.
std::string ItemsCsv(const TestAnalysis& test);
// The page with charts, one self-contained HTML file for A4.
std::string HtmlReport(const TestAnalysis& test, const Roster& roster,
                       const std::vector<std::string>& skipped);

}  // namespace tst
