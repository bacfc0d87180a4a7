// The teacher's report on the results records of a class, a school or a
// district. The figures are worked out once
// (analysis.h) and written out as text, as a CSV of the questions,
// and as a page with charts to print.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "teacher/report/analysis.h"
#include "teacher/report/repeats.h"
#include "teacher/report/roster.h"

namespace tst {

// The Thai school grades from a percent: bounds[k] is the lowest percent of
// grade kGrades[k] (4, 3.5, ... 1); below bounds[6] the grade is 0.
struct GradeScale {
  int bounds[7] = {80, 75, 70, 65, 60, 55, 50};
  // 0 for grade 4 to 7 for grade 0.
  int Of(int percent) const;
};
inline constexpr const char* kGradeTexts[8] = {"4", "3.5", "3", "2.5", "2", "1.5", "1", "0"};

// What a report says beside the figures of its records: the school's
// header, the test file's labels, the roster's verdicts and the records
// left out as repeats. A report made without them is as it always was.
struct ReportFacts {
  std::string title;  // --title: the report's title in place of the test file's name
  std::string school, subject, className, teacher;
  GradeScale grades;
  // Each question's label style (1 digits, 2 A-E, 3 a-e, 4 ก-จ), from the
  // test file; empty without it.
  std::vector<int> labelStyles;
  // Each question's picture as its page shows it, as PNG (empty for none),
  // from the test file; drawn under its row of the item table.
  std::vector<std::vector<uint8_t>> pictures;
  std::string testUsed;                 // the test file read for its labels, as named
  bool testFound = false;               // found beside the results, not named
  std::vector<std::string> otherNames;  // the same content recorded under these names
  std::vector<Repeat> repeats;          // records of this report left out
  std::string rosterName;               // the roster read, as named
  std::string madeAt;                   // when the report was made, local "YYYY-MM-DD HH:MM"
  // Above this many candidates the page gives the class list as a CSV of
  // its own (classListCsv names it) rather than on the page.
  int pageListLimit = 500;
  std::string classListCsv;
  // The indicator codes of each question (UTF-8), from the test file's
  // "#CODE" lines; the criterion that reaches one, and on the whole test
  // for the B index. `criterion`: the report is read against a criterion
  // (the test names indicators, or KHOSOB.INI sets indicator-pass), and
  // gives the B index beside r.
  std::vector<std::vector<std::string>> indicatorCodes;
  int indicatorPass = 60;
  bool criterion = false;
  // Where the page's form to score again is sent (a server's own path);
  // empty: the page has no form, as a file printed or saved.
  std::string rescoreAction;
};

// A question's answer label c (1 to 5) as its test shows it: "ก", "A", "a"
// or "1".
std::string AnswerLabel(const ReportFacts& facts, int question, int c);
// The answers that the item table has columns for: 5, or 4 when no
// question offers a fifth.
int AnswerColumns(const TestAnalysis& test);
// A day as the program shows it: "5 มกราคม 2569" (the Buddhist era).
std::string ThaiDate(int64_t utcSeconds, int offsetSeconds);
// The dates of the sessions, ISO and Thai: "2026-01-05 09:00 ถึง
// 2026-01-05 10:40 (5 มกราคม 2569)".
std::string SessionSpan(const TestAnalysis& test);
// One other version of the test, kept apart: "ฉบับ sha256 bbbbbbbbbbbb…
// 2 รายการ สอบระหว่าง 2026-01-05 09:00 ถึง 2026-01-05 09:07".
std::string OtherVersionThai(const OtherVersion& other);
// The roster's students without a record, in the roster's order.
std::vector<const RosterEntry*> Absentees(const TestAnalysis& test, const Roster& roster);
// The student numbers of records that the roster does not have, in the
// class list's order.
std::vector<std::string> NotOnRoster(const TestAnalysis& test, const Roster& roster);
// The key of an item by its label ("-" without a key).
std::string KeyLabel(const ReportFacts& facts, const ItemAnalysis& item);
// The notes of an item with its answers named by their labels.
std::string NotesThai(const ItemAnalysis& item, const ReportFacts& facts);
// The question whose labels head the item table: the first of the label
// style most questions have (1 without a test file).
int CommonLabelQuestion(const ReportFacts& facts);
// "โรงเรียน ...   วิชา ...   ชั้น ...   ครูผู้สอน ...", of what is set; "" when none is.
std::string SchoolLine(const ReportFacts& facts);
// The line that says under which other names the records were written.
std::string OtherNamesLine(const ReportFacts& facts);
// How many candidates have each grade (kGradeTexts' order).
std::vector<int> GradeCounts(const TestAnalysis& test, const GradeScale& scale);
// "4 ตั้งแต่ร้อยละ 80, 3.5 ตั้งแต่ 75, ..., 0 ต่ำกว่า 50".
std::string GradeScaleText(const GradeScale& scale);
// "ดีเยี่ยม ตั้งแต่ร้อยละ 90, ..., ไม่ผ่าน ต่ำกว่า 60": the bands of the
// results screen.
std::string BandScaleText();
// What the band and the grade each are, so that a teacher can explain a
// grade beside ไม่ผ่าน: the results screen's scale and the school's.
std::string ScalesThai(const GradeScale& scale);
// A repeat left out, in words: "10001 R.csv:7 (นับ R.csv:2 ซึ่งเริ่มก่อน)".
std::string RepeatText(const Repeat& repeat);

// What was changed after the test, a line per change, with the line that
// says why the scores differ from those the candidates saw first; none
// when nothing was changed.
std::vector<std::string> ChangeLines(const TestAnalysis& test, const ReportFacts& facts);
// The score a candidate saw, "15/20", when the report's differs; "" else.
std::string SeenScoreText(const TestAnalysis& test, const ResultRecord& record);

// The class list as CSV for a spreadsheet, byte-order mark first.
std::string ClassListCsv(const TestAnalysis& test, const Roster& roster, const ReportFacts& facts);
// The same given to `put` in pieces, as a district's list is written.
void ClassListCsvTo(const TestAnalysis& test, const Roster& roster, const ReportFacts& facts,
                    const std::function<void(std::string_view)>& put);

// A line of the class list: a record and its roster entry, if any.
struct ClassRow {
  const ResultRecord* record = nullptr;
  const RosterEntry* entry = nullptr;
};

// The class list: by student number (numbers of digits by their value),
// then the records without one by the time they started.
std::vector<ClassRow> ClassList(const TestAnalysis& test, const Roster& roster);

// Leaving the test, as the class list shows it: "2 ครั้ง 0:41", "" for a
// candidate who never left; and whether any record of the list left, the
// column being there only then.
std::string LeftText(const ResultRecord& record);
bool AnyLeft(const std::vector<ClassRow>& list);

// A figure with two decimals, a half rounded away from zero ("0.13" for
// 0.125, never "-0.00").
std::string Fixed2(double value);
// A figure as short as it is exact to two decimals: "6", "6.5", "6.44".
std::string Short2(double value);
// Time taken: "M:SS", or "H:MM:SS" from an hour on.
std::string Duration(int64_t seconds);
// Beside the time of a resumed attempt in the class list: "ทำต่อ 1 ครั้ง
// เสียเวลา 4:54" (how often it was resumed after a cut, and the time lost
// between); "" for an attempt never cut.
std::string ResumeNote(const ResultRecord& record);
// The grade word of band 1 to 5, as the results screen shows it.
const char* BandWord(int band);

// Why KR-20 is not given, in Thai; "" when it is.
std::string Kr20GapThai(Kr20Gap gap);
// Why no item has r, in Thai; "" when some have.
std::string RGapThai(RGap gap);
// The size of the upper and of the lower group that every item with r
// shares; 0 when the items' groups differ (a draw from a bank: 27 % of those
// who drew each), -1 when no item has r.
int CommonGroup(const TestAnalysis& test);
// Under the item table: how large the upper and lower groups are, or why no
// item has r.
std::string GroupsThai(const TestAnalysis& test);

// The whole report of one test on standard output (or `out`).
void PrintTextReport(const TestAnalysis& test, const Roster& roster, std::FILE* out);
void PrintTextReport(const TestAnalysis& test, const Roster& roster, const ReportFacts& facts,
                     std::FILE* out);
// The item table as CSV, byte-order mark first.
// (The answers there keep their numbers 1 to 5, as the records write them.)
std::string ItemsCsv(const TestAnalysis& test);
// The page with charts, one self-contained HTML file for A4: a function of
// its values alone (the browser's teacher page and the lab server show it
// too).
std::string HtmlReport(const TestAnalysis& test, const Roster& roster,
                       const std::vector<std::string>& skipped);
std::string HtmlReport(const TestAnalysis& test, const Roster& roster, const ReportFacts& facts,
                       const std::vector<std::string>& skipped);

}  // namespace tst
