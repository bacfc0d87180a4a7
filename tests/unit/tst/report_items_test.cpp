// What the report says beside its figures: the test's own answer labels,
// the Thai grades and dates, the roster's absentees and unknown numbers
// (of a roster saved in TIS-620 too), and a candidate counted once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "report_fixture.h"
#include "teacher/report/report.h"

namespace {

using reportfixture::kHeader;
using reportfixture::Line;
using reportfixture::Read;
using reportfixture::Rec;

// Checks the report from record to printed line: hand-written records are read, reduced to one per
// candidate, analysed, and printed as text, HTML or CSV, in which the tests look for exact pieces.
// The analysis is made from pointers to the records read, so each test keeps its Read alive until
// the last output is made. Roster and ReportFacts bring in what the records lack, such as names,
// label styles and the school's words. With alters the first match in a line; a text that is not
// found fails the test and then throws from replace.
std::string With(std::string line, const std::string& from, const std::string& to) {
  const size_t at = line.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return line.replace(at, from.size(), to);
}

// A record that began at 09:MM instead of 09:00.
std::string StartedAt(const Rec& rec, int minute) {
  // The ",2026" after the time ties the match to the started column, since ended is followed by
  // the computer's name. The seconds column stays as Line wrote it.
  char at[32];
  std::snprintf(at, sizeof at, "T09:%02d:00+07:00,2026", minute);
  return With(Line(rec), "T09:00:00+07:00,2026", at);
}

struct RepeatCase {
  const char* what;
  std::vector<std::string> lines;            // after the header, from line 2
  std::vector<int> counted;                  // the lines that count
  std::vector<std::pair<int, int>> leftOut;  // line left out, line kept
  // Runs parallel to leftOut, one entry for each line left out: true where that line repeats the
  // kept one exactly, false where it is another session.
  std::vector<bool> identical;
};

TEST(ReportRepeats, ACandidateCountsOnceByTheFirstRecord) {
  const Rec a{"10001", 20, "12", "12"}, b{"10002", 21, "11", "12"};
  // With no student number there is nothing to tell candidates by, so only an exact copy of a
  // record counts as a repeat.
  const Rec none{"", 22, "21", "12"}, none2{"", 23, "22", "12"};
  const RepeatCase cases[] = {
      {"no repeat", {Line(a), Line(b)}, {2, 3}, {}, {}},
      {"a student twice: the first session counts",
       {StartedAt(a, 1), Line(b), StartedAt(a, 5)},
       {2, 3},
       {{4, 2}},
       {false}},
      {"the first session is the one that began first, wherever it stands",
       {StartedAt(a, 5), Line(b), StartedAt(a, 1)},
       {3, 4},
       {{2, 4}},
       {false}},
      {"a record delivered twice counts once",
       {Line(a), Line(b), Line(a)},
       {2, 3},
       {{4, 2}},
       {true}},
      {"the same record twice without a student number",
       {Line(none), Line(none2), Line(none)},
       {2, 3},
       {{4, 2}},
       {true}},
      {"two sessions without a student number are two candidates",
       {Line(none), StartedAt(none, 1)},
       {2, 3},
       {},
       {}},
      {"three of one student",
       {StartedAt(a, 3), StartedAt(a, 2), StartedAt(a, 1)},
       {4},
       {{3, 4}, {2, 4}},
       {false, false}},
  };
  for (const RepeatCase& c : cases) {
    std::string text = kHeader;
    for (const std::string& l : c.lines) text += l;
    const Read read(text);
    // The streamed text is evaluated only when the assertion fails, so [0] is not reached on an
    // empty list.
    ASSERT_TRUE(read.notes.empty()) << c.what << ": " << read.NoteTexts()[0];
    std::vector<tst::Repeat> repeats;
    std::vector<const tst::ResultRecord*> order;
    const std::vector<const tst::ResultRecord*> kept =
        tst::FirstOfEach(read.All(), repeats, &order);
    std::vector<int> lines;
    for (const tst::ResultRecord* r : kept) lines.push_back(r->line);
    EXPECT_EQ(lines, c.counted) << c.what;
    EXPECT_EQ(order.size(), kept.size()) << c.what;
    // An ASSERT, because the loop below indexes leftOut and identical by the size of repeats.
    ASSERT_EQ(repeats.size(), c.leftOut.size()) << c.what;
    for (size_t i = 0; i < repeats.size(); ++i) {
      EXPECT_EQ(repeats[i].left->line, c.leftOut[i].first) << c.what;
      EXPECT_EQ(repeats[i].kept->line, c.leftOut[i].second) << c.what;
      EXPECT_EQ(repeats[i].identical, c.identical[i]) << c.what;
    }
  }
}

TEST(ReportGrades, TheThaiSchoolScaleAndOneOfTheTeachers) {
  const tst::GradeScale thai;
  // Both sides of each bound are tried: 80 is still grade 4 and 79 is already 3.5. The ends 0 and
  // 100 are in the list too.
  const std::pair<int, const char*> cases[] = {{100, "4"}, {80, "4"}, {79, "3.5"}, {75, "3.5"},
                                               {74, "3"},  {70, "3"}, {69, "2.5"}, {65, "2.5"},
                                               {64, "2"},  {60, "2"}, {59, "1.5"}, {55, "1.5"},
                                               {54, "1"},  {50, "1"}, {49, "0"},   {0, "0"}};
  for (const auto& [percent, grade] : cases)
    EXPECT_STREQ(tst::kGradeTexts[thai.Of(percent)], grade) << percent;
  tst::GradeScale strict;
  // Lower bounds from the highest grade down, seven for the grades 4 to 1; what lies under the
  // last is grade 0. So 89 misses 90 but reaches 85 and gives 3.5, and 59 misses 60 and gives 0.
  const int bounds[7] = {90, 85, 80, 75, 70, 65, 60};
  std::copy(bounds, bounds + 7, strict.bounds);
  EXPECT_STREQ(tst::kGradeTexts[strict.Of(89)], "3.5");
  EXPECT_STREQ(tst::kGradeTexts[strict.Of(59)], "0");
  EXPECT_EQ(tst::GradeScaleText(thai),
            "4 ตั้งแต่ร้อยละ 80, 3.5 ตั้งแต่ 75, 3 ตั้งแต่ 70, 2.5 ตั้งแต่ 65, 2 ตั้งแต่ 60, 1.5 ตั้งแต่ 55, "
            "1 ตั้งแต่ 50, 0 ต่ำกว่า 50");
}

TEST(ReportDates, AsTheProgramShowsThemInTheBuddhistEra) {
  int64_t t = 0;
  int offset = 0;
  // The Buddhist year is the Gregorian one plus 543, so 2026 becomes 2569. Half past midnight on
  // 29 February at +07:00 is still 28 February in UTC, so the date comes out right only if the
  // offset is applied.
  const std::pair<const char*, const char*> cases[] = {
      {"2026-01-05T09:00:00+07:00", "5 มกราคม 2569"},
      {"2026-12-31T23:59:59+07:00", "31 ธันวาคม 2569"},
      {"2024-02-29T00:30:00+07:00", "29 กุมภาพันธ์ 2567"},  // the day where the record was made
      {"2025-06-01T01:00:00-05:00", "1 มิถุนายน 2568"},
  };
  for (const auto& [stamp, thai] : cases) {
    ASSERT_TRUE(tst::ParseTimestamp(stamp, t, offset)) << stamp;
    EXPECT_EQ(tst::ThaiDate(t, offset), thai) << stamp;
  }
}

struct LabelCase {
  int style;
  const char* labels;  // of answers 1 to 5, one blank between
};

TEST(ReportLabels, TheTestsOwnLabels) {
  const LabelCase cases[] = {
      {1, "1 2 3 4 5"}, {2, "A B C D E"}, {3, "a b c d e"}, {4, "ก ข ค ง จ"}};
  for (const LabelCase& c : cases) {
    tst::ReportFacts facts;
    // One style for each question in order; with a single entry only question 1 has labels of its
    // own.
    facts.labelStyles = {c.style};
    std::string shown;
    for (int a = 1; a <= 5; ++a) shown += (a > 1 ? " " : "") + tst::AnswerLabel(facts, 1, a);
    EXPECT_EQ(shown, c.labels) << c.style;
  }
  // Without the test file, and for a question beyond it: digits.
  EXPECT_EQ(tst::AnswerLabel(tst::ReportFacts{}, 1, 3), "3");
  tst::ReportFacts thai;
  thai.labelStyles = {4};
  // Question 2 lies beyond the one style given, so answer 3 shows as a digit and not as ค.
  EXPECT_EQ(tst::AnswerLabel(thai, 2, 3), "3");
}

// The report of three candidates of a Thai test of four answers.
struct SmallClass {
  // Declared before analysis because the analysis is made from pointers into its records; the two
  // are kept together so that the records last as long.
  Read read;
  tst::TestAnalysis analysis;
  explicit SmallClass(const std::string& text) : read(text) {
    // The list gives the number of answers of each question, and with it how many answer columns
    // the report shows.
    analysis = tst::Analyse(read.All(), {4, 4, 4});
  }
};

std::string TextOf(const tst::TestAnalysis& t, const tst::Roster& roster,
                   const tst::ReportFacts& facts) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  tst::PrintTextReport(t, roster, facts, out);
  // The stream must be closed before buffer and size are read: they are only brought up to date by
  // a flush or a close. The buffer then belongs to the caller, who frees it.
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

const std::string kThreeThai = reportfixture::File(
    {{"10001", 10, "123", "123"}, {"10002", 11, "124", "123"}, {"10009", 12, "-11", "123"}});

TEST(ReportLabels, TheTextAndThePageShowThemAndNoFifthColumn) {
  const SmallClass c(kThreeThai);
  tst::ReportFacts facts;
  facts.labelStyles = {4, 4, 4};
  const tst::Roster roster;
  const std::string text = TextOf(c.analysis, roster, facts);
  EXPECT_NE(text.find("  ข้อ เฉลย      p      r     ก     ข     ค     ง   ไม่ตอบ"), std::string::npos)
      << text;
  // The key of question 3 is answer 3, which style 4 writes as ค.
  EXPECT_NE(text.find("\n   3    ค "), std::string::npos) << text;
  // Question 3 was answered 3, 4 and 1, so nobody chose its answer 2, ข.
  EXPECT_NE(text.find("ตัวลวง ข ไม่มีผู้ใดเลือก"), std::string::npos) << text;
  // The wording that would go with a numbered distractor must not appear once the test has
  // letters.
  EXPECT_EQ(text.find("ตัวลวงที่"), std::string::npos) << text;
  const std::string html = tst::HtmlReport(c.analysis, roster, facts, {});
  EXPECT_NE(html.find("<th>r</th><th>ก</th><th>ข</th><th>ค</th><th>ง</th><th>ไม่ตอบ</th>"),
            std::string::npos);
  EXPECT_EQ(html.find("<th>จ</th>"), std::string::npos);
  // With a question of five answers the fifth column is there.
  const SmallClass five(kThreeThai);
  // One question of five answers is enough to bring the column for the whole table.
  tst::TestAnalysis withFifth = tst::Analyse(five.read.All(), {4, 5, 4});
  EXPECT_NE(tst::HtmlReport(withFifth, roster, facts, {}).find("<th>จ</th>"), std::string::npos);
}

// A roster as a Thai spreadsheet saves it: Windows-874, CR LF, a header.
// 10001 สมชาย, 10002 สมหญิง, 10003 มานะ; the records are of 10001, 10002
// (twice) and 10009.
std::string Tis620Roster() {
  // A hex escape takes in every hex digit that follows it, so each one here is followed by another
  // escape, a comma or a dot.
  return "student_id,name,class\r\n"
         "10001,\xCA\xC1\xAA\xD2\xC2,\xC1.2/1\r\n"
         "10002,\xCA\xC1\xCB\xAD\xD4\xA7,\xC1.2/1\r\n"
         "10003,\xC1\xD2\xB9\xD0,\xC1.2/1\r\n";
}

TEST(ReportRoster, ATis620RosterTheAbsenteesAndTheNumbersItLacks) {
  tst::Roster roster;
  std::vector<tst::ReadNote> notes;
  tst::ReadRoster(Tis620Roster(), "ROSTER.csv", roster, notes);
  EXPECT_TRUE(notes.empty());
  EXPECT_TRUE(roster.fromTis620);
  ASSERT_NE(roster.Find("10002"), nullptr);
  EXPECT_EQ(roster.Find("10002")->name, "สมหญิง");
  EXPECT_EQ(roster.Find("10003")->className, "ม.2/1");

  std::string text = kThreeThai;
  text += With(Line({"10002", 30, "123", "123"}), "T09:00:00", "T09:20:00");  // later: left out
  const Read read(text);
  std::vector<tst::Repeat> repeats;
  std::vector<const tst::ResultRecord*> order;
  const auto kept = tst::FirstOfEach(read.All(), repeats, &order);
  // Only the kept records are analysed, so n is 3 although the file has four records.
  const tst::TestAnalysis t = tst::Analyse(kept, {}, &order);
  const std::vector<const tst::RosterEntry*> absent = tst::Absentees(t, roster);
  ASSERT_EQ(absent.size(), 1u);
  EXPECT_EQ(absent[0]->id, "10003");
  EXPECT_EQ(absent[0]->name, "มานะ");
  // 10009 has a record but no roster entry, the reverse of 10003, who is on the roster without a
  // record.
  EXPECT_EQ(tst::NotOnRoster(t, roster), std::vector<std::string>{"10009"});

  tst::ReportFacts facts;
  facts.rosterName = "ROSTER.csv";
  // The report takes the repeats from the facts, since the analysis was given only the records
  // that count.
  facts.repeats = repeats;
  const std::string report = TextOf(t, roster, facts);
  EXPECT_NE(report.find("ขาดสอบ (มีในรายชื่อ ROSTER.csv ซึ่งอ่านเป็น TIS-620 แต่ไม่มีผลสอบ): 1 คน\n"
                        "10003       มานะ"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("เลขประจำตัวนักเรียนที่ไม่มีในรายชื่อ 1 คน: 10009"), std::string::npos);
  EXPECT_NE(report.find("ผลสอบซ้ำ 1 รายการ ไม่นับ (นับผลแรกของแต่ละคน):\n  10002  R.csv:5 (นับ R.csv:3 "),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("จำนวนผู้สอบ (n): 3 คน"), std::string::npos);
  const std::string html = tst::HtmlReport(t, roster, facts, {});
  EXPECT_NE(html.find("<td>10003</td><td>มานะ</td>"), std::string::npos);
  EXPECT_NE(html.find("ผลสอบซ้ำที่ไม่นับ"), std::string::npos);
}

TEST(ReportHeader, TheSchoolsWordsAndTheThaiDates) {
  const SmallClass c(kThreeThai);
  tst::ReportFacts facts;
  facts.school = "โรงเรียนบ้านหนองบัว";
  facts.subject = "วิทยาศาสตร์";
  facts.className = "ม.2/1";
  facts.teacher = "ครูสมศรี";
  // The angle brackets show the difference between the outputs: the text prints them as they are,
  // while the page must escape them.
  facts.title = "สอบกลางภาค <1>";
  const tst::Roster roster;
  const std::string text = TextOf(c.analysis, roster, facts);
  // A result of 0 from rfind with position 0 means that the text begins with these lines, so
  // nothing may be printed before the title.
  EXPECT_EQ(text.rfind("สอบกลางภาค <1>\nโรงเรียน โรงเรียนบ้านหนองบัว   วิชา วิทยาศาสตร์   ชั้น ม.2/1   "
                       "ครูผู้สอน ครูสมศรี\nไฟล์ข้อสอบ T.TST\n",
                       0),
            0u)
      << text;
  // The span runs from the earliest start, 09:00 for all three, to the latest end, 09:12 of 10009.
  EXPECT_NE(text.find("สอบระหว่าง 2026-01-05 09:00 ถึง 2026-01-05 09:12 (วันที่ 5 มกราคม 2569)"),
            std::string::npos)
      << text;
  // 100 percent is grade 4 and 67 is 2.5, as it reaches 65 but not 70.
  EXPECT_NE(text.find("เกรด:  4 1  3.5 0  3 0  2.5 1"), std::string::npos) << text;
  const std::string html = tst::HtmlReport(c.analysis, roster, facts, {});
  EXPECT_NE(html.find("<h1>สอบกลางภาค &lt;1&gt;</h1>"), std::string::npos);
  EXPECT_NE(html.find("ครูผู้สอน ครูสมศรี"), std::string::npos);
  EXPECT_NE(html.find("5 มกราคม 2569"), std::string::npos);
}

TEST(ReportPage, AClassOfThousandsGivesItsListAsACsvOfItsOwn) {
  std::vector<Rec> recs;
  // The remainder keeps the minute within two digits and under 60, which Line needs for a valid
  // time, should the count be raised.
  for (int i = 0; i < 12; ++i) recs.push_back({std::to_string(20001 + i), i % 50, "12", "12"});
  const Read read(reportfixture::File(recs));
  const tst::TestAnalysis t = tst::Analyse(read.All(), {});
  const tst::Roster roster;
  tst::ReportFacts facts;
  // Twelve candidates exceed the limit of 10, so the page names the CSV instead of listing them.
  facts.pageListLimit = 10;
  // The page is expected to show the file's name without its folder.
  facts.classListCsv = "out/REPORT-class-list.csv";
  const std::string html = tst::HtmlReport(t, roster, facts, {});
  EXPECT_EQ(html.find("<td>20001</td>"), std::string::npos);
  EXPECT_NE(html.find("ผู้สอบ 12 คน มากเกินกว่าจะพิมพ์ในหน้านี้"), std::string::npos);
  EXPECT_NE(html.find("<b>REPORT-class-list.csv</b>"), std::string::npos);
  const std::string csv = tst::ClassListCsv(t, roster, facts);
  // The first candidate ended at minute 0, hence 0 seconds; name and class are empty because the
  // roster is.
  EXPECT_EQ(
      csv.rfind("\xEF\xBB\xBFstudent_id,name,class,right,questions,percent,band,grade,seconds\r\n"
                "20001,,,2,2,100,ดีเยี่ยม,4,0\r\n",
                0),
      0u)
      << csv.substr(0, 200);
  facts.pageListLimit = 500;
  EXPECT_NE(tst::HtmlReport(t, roster, facts, {}).find("<td>20001</td>"), std::string::npos);
}

}  // namespace

namespace {

// At the lower edge of the 27 %, of those with the same score the later to
// hand in are taken (the ranking runs from the earlier), as README says.
TEST(ReportGroups, TheLowerEdgeTakesTheLaterOfATie) {
  // All of B, C and D have one right. 27 % of four candidates makes a group of one, and D handed
  // in last. D left question 1 blank and has question 2 right, so the lower group counts 0 and 1;
  // with B taken it would be 1 and 0.
  const Read read(reportfixture::File(
      {{"A", 1, "12", "12"}, {"B", 2, "1-", "12"}, {"C", 3, "1-", "12"}, {"D", 4, "-2", "12"}}));
  const tst::TestAnalysis t = tst::Analyse(read.All(), {});
  ASSERT_EQ(t.items.size(), 2u);
  EXPECT_EQ(t.items[0].group, 1);
  EXPECT_EQ(t.items[0].lowerRight, 0);  // D, not B
  EXPECT_EQ(t.items[1].lowerRight, 1);
}

}  // namespace

namespace {

// A student number or a name that a spreadsheet would take for a formula is
// written as text: an apostrophe before it, the rest as it was.
TEST(ReportCsv, TextCellsNeverBeginAFormula) {
  // The risky first characters come in through both inputs: = and - in student numbers from the
  // records, @ and + in a name and a class from the roster.
  const Read read(reportfixture::File(
      {{"=1+2", 1, "12", "12"}, {"-3", 2, "12", "12"}, {"20001", 3, "12", "12"}}));
  const tst::TestAnalysis t = tst::Analyse(read.All(), {});
  tst::Roster roster;
  std::vector<tst::ReadNote> notes;
  tst::ReadRoster("student_id,name,class\r\n20001,@SUM(A1),\"+ม.3/1\"\r\n", "roster.csv", roster,
                  notes);
  const std::string csv = tst::ClassListCsv(t, roster, tst::ReportFacts{});
  // The line end before each cell pins the student number to the start of its row; the plain 20001
  // must stay without an apostrophe.
  for (const char* cell : {"\r\n'=1+2,", "\r\n'-3,", "\r\n20001,'@SUM(A1),'+ม.3/1,"})
    EXPECT_NE(csv.find(cell), std::string::npos) << cell << " in " << csv;
  EXPECT_EQ(csv.find(",=", 0), std::string::npos) << csv;
}

}  // namespace
