// What the text report says and how it lines up: r only where it means
// something (and the notes that rest on the groups only there), the groups
// of a bank's questions by question, each verdict as the figure is printed,
// the band and the grade explained, and the columns of the class list and
// of the item table in line whatever the names.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "report_fixture.h"
#include "teacher/report/report.h"

namespace {

using reportfixture::Read;
using reportfixture::Rec;
using tst::ItemFlag;

std::string TextOf(const tst::TestAnalysis& t) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  tst::PrintTextReport(t, tst::Roster{}, tst::ReportFacts{}, out);
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

bool Has(const tst::ItemAnalysis& item, ItemFlag flag) {
  for (const tst::ItemNote& n : item.notes)
    if (n.flag == flag) return true;
  return false;
}

// `count` candidates of two questions, keys 1 2, by a pattern of answers
// (the k-th candidate gives pattern[k % size]), each ending a minute later.
std::vector<Rec> Class(int count, const std::vector<std::string>& pattern) {
  std::vector<Rec> recs;
  for (int k = 0; k < count; ++k)
    recs.push_back({"S" + std::to_string(k), k % 60, pattern[k % pattern.size()], "12"});
  return recs;
}

TEST(ReportVerdicts, RIsLeftOutWithItsReasonWhereItMeansNothing) {
  struct Case {
    const char* what;
    std::vector<Rec> recs;
    tst::RGap gap;        // of the whole table
    const char* because;  // the line above the table
  };
  const Case cases[] = {
      // One candidate was all there was: r +1 or 0 of a group of one.
      {"one candidate", Class(1, {"11"}), tst::RGap::kFewDrew, "มีผู้สอบไม่ถึง 10 คน"},
      // Nine, of whom the best chose 2 on question 1: no "check the key".
      {"nine candidates", Class(9, {"22", "12", "11"}), tst::RGap::kFewDrew, "ไม่ถึง 10 คน"},
      // Twelve on the same score: no upper group, no lower.
      {"the same score", Class(12, {"11", "22"}), tst::RGap::kSameScores,
       "ผู้สอบทุกคนได้คะแนนรวมเท่ากัน"},
  };
  for (const Case& c : cases) {
    const Read read(reportfixture::File(c.recs));
    const tst::TestAnalysis t = tst::Analyse(read.All(), {});
    EXPECT_EQ(t.rGap, c.gap) << c.what;
    for (const tst::ItemAnalysis& item : t.items) {
      EXPECT_TRUE(item.hasFigures) << c.what;
      EXPECT_FALSE(item.hasR) << c.what;
      for (ItemFlag flag : {ItemFlag::kCheckKey, ItemFlag::kWeakR, ItemFlag::kNegativeR,
                            ItemFlag::kNoR})  // the reason is said once, above the table
        EXPECT_FALSE(Has(item, flag)) << c.what << " q" << item.question;
    }
    const std::string text = TextOf(t);
    EXPECT_NE(text.find(c.because), std::string::npos) << c.what << "\n" << text;
    EXPECT_EQ(text.find("กลุ่มละ"), std::string::npos) << c.what << "\n" << text;
    EXPECT_EQ(text.find("อำนาจจำแนกต่ำ"), std::string::npos) << c.what;
    EXPECT_EQ(text.find("ควรตรวจเฉลย"), std::string::npos) << c.what;
    // p stays; r is "-" in every row, in the CSV left empty.
    EXPECT_NE(text.find("\n   1    1   "), std::string::npos) << c.what;
    const std::string csv = tst::ItemsCsv(t);
    EXPECT_NE(csv.find("\r\n1,1,"), std::string::npos);
    EXPECT_EQ(csv.find("\r\n1,1,0.00,-"), std::string::npos);
    const std::string html = tst::HtmlReport(t, tst::Roster{}, tst::ReportFacts{}, {});
    EXPECT_NE(html.find(tst::RGapThai(c.gap)), std::string::npos) << c.what;
    // The sound questions counted by p alone, not "p ... and r ...: 0".
    EXPECT_NE(html.find("ข้อสอบที่มีค่า p อยู่ระหว่าง 0.20 ถึง 0.80 <b>"), std::string::npos) << c.what;
  }
  // Ten candidates who differ: r is given, and the key to check is named.
  const Read ten(reportfixture::File(Class(10, {"22", "22", "22", "12", "11"})));
  const tst::TestAnalysis t = tst::Analyse(ten.All(), {});
  EXPECT_EQ(t.rGap, tst::RGap::kNone);
  EXPECT_TRUE(t.items[0].hasR);
  EXPECT_EQ(tst::CommonGroup(t), 3);
  EXPECT_NE(TextOf(t).find("(กลุ่มสูงและกลุ่มต่ำ กลุ่มละ 3 คน)"), std::string::npos) << TextOf(t);
}

// A bank of three: 16 sessions drew questions 1 and 2, six drew 1 and 3.
// Question 1 has groups of 6 (27 % of 22), question 2 of 4 (of 16), and
// question 3, drawn by six, no r.
TEST(ReportVerdicts, TheGroupsOfABanksQuestionsAreGivenByQuestion) {
  std::vector<Rec> recs;
  const char* const pairs[] = {"12.", "22.", "11.", "21."};
  for (int k = 0; k < 16; ++k) recs.push_back({"B" + std::to_string(k), k, pairs[k % 4], "123"});
  const char* const others[] = {"1.3", "2.3", "1.1"};
  for (int k = 16; k < 22; ++k) recs.push_back({"B" + std::to_string(k), k, others[k % 3], "123"});
  const Read read(reportfixture::File(recs));
  ASSERT_TRUE(read.notes.empty()) << read.NoteTexts()[0];
  const tst::TestAnalysis t = tst::Analyse(read.All(), {});
  ASSERT_EQ(t.items.size(), 3u);
  EXPECT_EQ(t.items[0].group, 6);
  EXPECT_EQ(t.items[1].group, 4);
  EXPECT_TRUE(t.items[0].hasR);
  EXPECT_TRUE(t.items[1].hasR);
  EXPECT_FALSE(t.items[2].hasR);
  EXPECT_EQ(t.rGap, tst::RGap::kNone);
  EXPECT_TRUE(Has(t.items[2], ItemFlag::kNoR));
  EXPECT_EQ(tst::CommonGroup(t), 0);

  const std::string text = TextOf(t);
  EXPECT_EQ(text.find("กลุ่มละ"), std::string::npos) << text;
  EXPECT_NE(text.find("ร้อยละ 27 ของผู้ที่ได้ทำข้อนั้น"), std::string::npos) << text;
  EXPECT_NE(text.find("  ข้อ เฉลย      p      r   กลุ่ม     1"), std::string::npos) << text;
  // The group after r: number, key, p and r take 23 columns.
  const std::string groups[] = {"     6", "     4", "     -"};
  for (int q = 1; q <= 3; ++q) {
    const size_t at = text.find("\n   " + std::to_string(q) + "    " + std::to_string(q) + " ");
    ASSERT_NE(at, std::string::npos) << q << "\n" << text;
    EXPECT_EQ(text.substr(at + 1 + 23, 6), groups[q - 1]) << q << "\n" << text;
  }
  EXPECT_NE(text.find("ไม่คำนวณ r เพราะผู้ที่ได้ทำข้อนี้ไม่ถึง 10 คน"), std::string::npos) << text;
  const std::string html = tst::HtmlReport(t, tst::Roster{}, tst::ReportFacts{}, {});
  EXPECT_NE(html.find("<th>r</th><th>กลุ่ม</th>"), std::string::npos);
  EXPECT_NE(html.find("ร้อยละ 27 ของผู้ที่ได้ทำข้อนั้น"), std::string::npos);
}

// 41 candidates: 33 right on question 1 (p 0.8049, printed 0.80) and 8 on
// question 2 (0.1951, printed 0.20): neither too easy nor too hard.
TEST(ReportVerdicts, EachVerdictGoesByTheFigureAsPrinted) {
  std::vector<Rec> recs;
  for (int k = 0; k < 41; ++k)
    recs.push_back({"P" + std::to_string(k), k % 60,
                    std::string(1, k < 33 ? '1' : '2') + (k < 8 ? "2" : "1"), "12"});
  const Read read(reportfixture::File(recs));
  const tst::TestAnalysis t = tst::Analyse(read.All(), {2, 2});
  EXPECT_EQ(tst::Fixed2(t.items[0].p), "0.80");
  EXPECT_EQ(tst::Fixed2(t.items[1].p), "0.20");
  EXPECT_FALSE(Has(t.items[0], ItemFlag::kTooEasy));
  EXPECT_FALSE(Has(t.items[1], ItemFlag::kTooHard));
  EXPECT_EQ(tst::Hundredths(0.805), 81);
  EXPECT_EQ(tst::Hundredths(-0.005), -1);
  EXPECT_EQ(tst::Hundredths(0.1949), 19);
  const std::string text = TextOf(t);
  EXPECT_EQ(text.find("ง่ายเกินไป"), std::string::npos) << text;
  EXPECT_EQ(text.find("ยากเกินไป"), std::string::npos) << text;
}

// 4 of 7 right is 57 %: ไม่ผ่าน on the results screen, grade 1.5 by the
// school's scale. The report says what each scale is.
TEST(ReportVerdicts, TheBandAndTheGradeAreEachExplained) {
  const Read read(reportfixture::File({{"10001", 5, "1111222", "1111111"}}));
  const tst::TestAnalysis t = tst::Analyse(read.All(), {});
  ASSERT_EQ(read.records.at(0).percent, 57);
  ASSERT_EQ(read.records.at(0).band, 5);
  for (int lowest : {50, 55}) {
    tst::ReportFacts facts;
    facts.grades.bounds[6] = lowest;
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    tst::PrintTextReport(t, tst::Roster{}, facts, out);
    std::fclose(out);
    const std::string text(buffer, size);
    std::free(buffer);
    EXPECT_NE(text.find("ไม่ผ่าน 1  (ดีเยี่ยม ตั้งแต่ร้อยละ 90, ดีมาก ตั้งแต่ 80, ดีพอใช้ ตั้งแต่ 70, "
                        "ผ่าน ตั้งแต่ 60, ไม่ผ่าน ต่ำกว่า 60)\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  1.5 1  1 0  0 0  ("), std::string::npos) << text;
    const std::string scales = tst::ScalesThai(facts.grades);
    EXPECT_NE(scales.find("หน้าสรุปผล"), std::string::npos);
    EXPECT_NE(scales.find("ให้เกรด 1 ตั้งแต่ร้อยละ " + std::to_string(lowest)), std::string::npos);
    EXPECT_NE(text.find("\n" + scales + "\n"), std::string::npos) << text;
    EXPECT_NE(tst::HtmlReport(t, tst::Roster{}, facts, {}).find(scales), std::string::npos);
  }
}

// The cells a text takes, counted apart from the report's own counting:
// every code point but the marks that sit on a letter (Thai above and below,
// the Latin accents U+0301 and U+0303).
int Cells(const std::string& text) {
  int cells = 0;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<uint8_t>(text[i]);
    const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    const std::string ch = text.substr(i, len);
    static const std::string kMarks[] = {
        "\u0E31", "\u0E34", "\u0E35", "\u0E36", "\u0E37", "\u0E38", "\u0E39", "\u0E3A", "\u0E47",
        "\u0E48", "\u0E49", "\u0E4A", "\u0E4B", "\u0E4C", "\u0E4D", "\u0E4E", "\u0301", "\u0303"};
    bool mark = false;
    for (const std::string& m : kMarks) mark = mark || ch == m;
    cells += mark ? 0 : 1;
    i += len;
  }
  return cells;
}

TEST(ReportVerdicts, TheClassListAndTheItemTableStayInLine) {
  const std::string roster =
      "student_id,name,class\n"
      "10001,สมหญิง รักเรียน,ม.3/1\n"
      "10002,ณัฐพงศ์ ศรีสุข,ม.3/1\n"
      "10003,Jose\u0301 Nun\u0303ez,ม.3/10\n"          // accents written apart
      "10004,เด็กหญิงปริญญ์ฐิตาภรณ์ ศักดิ์สิทธิ์เจริญวงศ์,ม.3/1\n";  // longer than the column
  tst::Roster r;
  std::vector<tst::ReadNote> notes;
  tst::ReadRoster(roster, "ROSTER.csv", r, notes);
  ASSERT_TRUE(notes.empty());
  const Read read(reportfixture::File({{"10001", 5, "1234", "1234"},
                                       {"10002", 6, "1231", "1234"},
                                       {"10003", 7, "1214", "1234"},
                                       {"10004", 8, "5334", "1234"}}));
  // Question 1 offers five answers, the others four: no count under จ for them.
  const tst::TestAnalysis t = tst::Analyse(read.All(), {5, 4, 4, 4});
  tst::ReportFacts facts;
  facts.labelStyles = {4, 4, 4, 4};
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  tst::PrintTextReport(t, r, facts, out);
  std::fclose(out);
  const std::string text(buffer, size);
  std::free(buffer);

  // Each row's class begins in the cell where the heading's ชั้น does, and
  // its score where คะแนน ends.
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  int classCell = -1, rows = 0;
  std::vector<int> scoreEnds;
  for (const std::string& line : lines) {
    const size_t heading = line.find("ชั้น");
    if (line.rfind("เลขประจำตัวนักเรียน", 0) == 0) classCell = Cells(line.substr(0, heading));
    if (line.rfind("1000", 0) != 0) continue;
    ++rows;
    const size_t at = line.find("ม.3/");
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_EQ(Cells(line.substr(0, at)), classCell) << line;
    EXPECT_EQ(line[at - 1], ' ') << line;
    const size_t score = line.find("/4");
    scoreEnds.push_back(Cells(line.substr(0, score + 2)));
  }
  EXPECT_EQ(rows, 4);
  ASSERT_EQ(scoreEnds.size(), 4u);
  for (int end : scoreEnds) EXPECT_EQ(end, scoreEnds[0]) << text;
  // The item table: a count under จ for question 1 only.
  EXPECT_NE(text.find("\n   1    ก   0.75      -     3     0     0     0     1       0  "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n   2    ข   0.75      -     0     3     1     0             0  "),
            std::string::npos)
      << text;
}

}  // namespace

// Leaving the test (format 2's left and left_seconds): a column of the class
// list only when some candidate left, with how often and how long.
TEST(ReportClassList, LeavingTheTestHasItsColumnOnlyWhenSomeoneLeft) {
  const std::string header =
      "format,started,ended,computer,user,student_id,test_file,test_sha256,questions,right,"
      "percent,band,seconds,answers,keys,resumed,lost_seconds,left,left_seconds\n";
  const auto line = [](const char* id, const char* left) {
    return std::string("2,2026-01-05T09:00:00+07:00,2026-01-05T09:05:00+07:00,LAB-01,student,") +
           id + ",T.TST," + std::string(64, 'a') + ",2,1,50,5,300,12,11,0,0," + left + "\n";
  };
  struct Case {
    std::string file;
    bool column;
  } cases[] = {
      {header + line("101", "0,0") + line("102", "2,41"), true},
      {header + line("101", "0,0") + line("102", "0,0"), false},
  };
  for (const Case& c : cases) {
    const Read read(c.file);
    ASSERT_EQ(read.records.size(), 2u) << c.file;
    const tst::TestAnalysis t = tst::Analyse(read.All(), {});
    const std::string text = TextOf(t);
    const std::string html = tst::HtmlReport(t, tst::Roster{}, tst::ReportFacts{}, {});
    EXPECT_EQ(text.find("ออกจากหน้าสอบ") != std::string::npos, c.column);
    EXPECT_EQ(html.find("<th>ออกจากหน้าสอบ</th>") != std::string::npos, c.column);
    EXPECT_EQ(text.find("2 ครั้ง 0:41") != std::string::npos, c.column);
    EXPECT_EQ(html.find("<td class=\"n\">2 ครั้ง 0:41</td>") != std::string::npos, c.column);
    const std::string csv = tst::ClassListCsv(t, tst::Roster{}, tst::ReportFacts{});
    EXPECT_EQ(csv.find("seconds,left,left_seconds\r\n") != std::string::npos, c.column);
    EXPECT_EQ(csv.find(",300,2,41\r\n") != std::string::npos, c.column);
  }
}

// The counts and seconds of format 2 are held in 16 and 32 bits: the largest
// that a record may say comes back as it was written, and one past it is
// refused with a note, never cut to another number.
TEST(ReportRecords, FormatTwoCountsAndSecondsKeepTheirValueOrAreRefused) {
  const std::string header =
      "format,started,ended,computer,user,student_id,test_file,test_sha256,questions,right,"
      "percent,band,seconds,answers,keys,resumed,lost_seconds,left,left_seconds\n";
  const auto line = [](const std::string& tail) {
    return std::string(
               "2,2026-01-05T09:00:00+07:00,2026-01-05T09:05:00+07:00,LAB-01,student,"
               "101,T.TST,") +
           std::string(64, 'a') + ",2,1,50,5,300,12,11," + tail + "\n";
  };
  {
    const Read read(header + line("30000,100000000,30000,100000000"));
    ASSERT_EQ(read.records.size(), 1u);
    const tst::ResultRecord& r = read.records[0];
    EXPECT_EQ(r.resumed, 30000);
    EXPECT_EQ(r.lostSeconds, 100000000);
    EXPECT_EQ(r.left, 30000);
    EXPECT_EQ(r.leftSeconds, 100000000);
  }
  for (const char* tail : {"40000,0,0,0", "0,100000001,0,0", "0,0,65537,0", "0,0,0,4294967297"}) {
    const Read read(header + line(tail));
    EXPECT_TRUE(read.records.empty()) << tail;
    EXPECT_FALSE(read.notes.empty()) << tail;
  }
}
