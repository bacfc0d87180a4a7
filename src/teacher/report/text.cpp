// The report on standard output: the class figures, the class list and one
// line per question, in columns that line up in a terminal.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <thread>
#include <vector>

#include "teacher/report/indicators.h"
#include "teacher/report/parallel.h"
#include "teacher/report/report.h"

namespace tst {

namespace {

// The student number's column: as wide as its heading and two blanks (a
// number has 10 characters at most).
constexpr int kIdColumn = 18;

// The columns a character takes in a terminal: none for a mark that sits
// on the letter before it (Thai vowels and tone marks above and below, the
// accents of a Latin name written apart) or a character of no width, two
// for one of the East Asian wide scripts.
int CharWidth(uint32_t cp) {
  struct Range {
    uint32_t from, to;
  };
  static constexpr Range kNone[] = {
      {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
      {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
      {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x0EB1, 0x0EB1}, {0x0EB4, 0x0EBC},
      {0x0EC8, 0x0ECE}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x202A, 0x202E},
      {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}};
  static constexpr Range kWide[] = {{0x1100, 0x115F},  {0x2E80, 0xA4CF},   {0xAC00, 0xD7A3},
                                    {0xF900, 0xFAFF},  {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},
                                    {0xFFE0, 0xFFE6},  {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF},
                                    {0x20000, 0x3FFFD}};
  for (const Range& r : kNone)
    if (cp >= r.from && cp <= r.to) return 0;
  for (const Range& r : kWide)
    if (cp >= r.from && cp <= r.to) return 2;
  return 1;
}

// The columns a UTF-8 text takes in a terminal.
int Width(std::string_view text) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<uint8_t>(c) < 0x80;
  if (ascii) return static_cast<int>(text.size());
  int width = 0;
  for (size_t i = 0; i < text.size();) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t cp = c;
    if (len > 1 && i + len <= text.size()) {
      cp = c & (0x7F >> len);
      for (size_t k = 1; k < len; ++k) cp = cp << 6 | (static_cast<uint8_t>(text[i + k]) & 0x3F);
    }
    width += CharWidth(cp);
    i += len;
  }
  return width;
}

// Appends `text` to `out`, filled with blanks to `width` columns on the
// right (PutLeft) or on the left (PutRight).
void PutLeft(std::string& out, std::string_view text, int width) {
  out += text;
  const int w = Width(text);
  if (w < width) out.append(width - w, ' ');
}

void PutRight(std::string& out, std::string_view text, int width) {
  const int w = Width(text);
  if (w < width) out.append(width - w, ' ');
  out += text;
}

std::string Left(const std::string& text, int width) {
  const int w = Width(text);
  return w >= width ? text : text + std::string(width - w, ' ');
}

std::string Right(const std::string& text, int width) {
  const int w = Width(text);
  return w >= width ? text : std::string(width - w, ' ') + text;
}

// A column as wide as `least`, or as its widest text and two blanks.
template <typename Texts>
int ColumnFor(const Texts& texts, int least) {
  int widest = least - 2;
  for (std::string_view text : texts) widest = std::max(widest, Width(text));
  return widest + 2;
}

void Line(std::FILE* out, const std::string& text) {
  std::fputs(text.c_str(), out);
  std::fputc('\n', out);
}

std::string Score(double value, const TestAnalysis& test) {
  return test.questionsEach > 0 ? Short2(value) : Short2(value) + "%";
}

// After the class list: the roster's students without a record, the
// numbers the roster lacks, the records left out as repeats.
void PrintRosterVerdicts(const TestAnalysis& t, const Roster& roster, const ReportFacts& facts,
                         std::FILE* out) {
  if (roster.given) {
    const std::vector<const RosterEntry*> absent = Absentees(t, roster);
    Line(out, "");
    Line(out, "ขาดสอบ (มีในรายชื่อ " + facts.rosterName +
                  (roster.fromTis620 ? " ซึ่งอ่านเป็น TIS-620" : "") +
                  " แต่ไม่มีผลสอบ): " + std::to_string(absent.size()) + " คน");
    std::vector<std::string_view> names;
    for (const RosterEntry* e : absent) names.push_back(e->name);
    const int nameColumn = ColumnFor(names, 28);
    for (const RosterEntry* e : absent)
      Line(out, Left(e->id, 12) + Left(e->name, nameColumn) + e->className);
    const std::vector<std::string> unknown = NotOnRoster(t, roster);
    if (!unknown.empty()) {
      std::string ids;
      for (const std::string& id : unknown) ids += (ids.empty() ? "" : ", ") + id;
      Line(out, "เลขประจำตัวนักเรียนที่ไม่มีในรายชื่อ " + std::to_string(unknown.size()) + " คน: " + ids);
    }
  }
  if (!facts.repeats.empty()) {
    Line(out, "");
    Line(out,
         "ผลสอบซ้ำ " + std::to_string(facts.repeats.size()) + " รายการ ไม่นับ (นับผลแรกของแต่ละคน):");
    for (const Repeat& rep : facts.repeats) Line(out, "  " + RepeatText(rep));
  }
}

// The indicators' part: per code its questions, the class's mean percent
// and how many reached it.
void PrintIndicators(const TestAnalysis& t, const ReportFacts& facts, std::FILE* out) {
  const IndicatorReport report = AnalyseIndicators(t, facts.indicatorCodes, facts.indicatorPass);
  if (report.indicators.empty()) return;
  Line(out, "");
  Line(out, "ผลตามตัวชี้วัด (ผ่านเมื่อตอบถูกอย่างน้อยร้อยละ " + std::to_string(report.passPercent) +
                " ของข้อในตัวชี้วัดที่ได้ทำ)");
  Line(out, Left("ตัวชี้วัด", 20) + Left("ข้อ", 20) + Right("ร้อยละเฉลี่ย", 13) + Right("ผ่าน", 12));
  for (const IndicatorFigures& f : report.indicators) {
    std::string questions;
    for (int q : f.questions) questions += (questions.empty() ? "" : ", ") + std::to_string(q);
    Line(out, Left(f.code, 20) + Left(questions, 20) +
                  Right(f.students > 0 ? Fixed2(f.meanPercent) : "-", 13) +
                  Right(std::to_string(f.reached) + "/" + std::to_string(f.students) + " คน", 12));
  }
}

}  // namespace

void PrintTextReport(const TestAnalysis& t, const Roster& roster, std::FILE* out) {
  PrintTextReport(t, roster, ReportFacts{}, out);
}

void PrintTextReport(const TestAnalysis& t, const Roster& roster, const ReportFacts& facts,
                     std::FILE* out) {
  Line(out, facts.title.empty() ? "รายงานผลการสอบ " + t.testFile : facts.title);
  const std::string school = SchoolLine(facts);
  if (!school.empty()) Line(out, school);
  if (!facts.title.empty()) Line(out, "ไฟล์ข้อสอบ " + t.testFile);
  Line(out, "ไฟล์ข้อสอบฉบับ sha256 " + t.sha256.substr(0, 12) + "…  สอบระหว่าง " + SessionSpan(t) +
                " จาก " + std::to_string(t.computers) + " เครื่อง");
  if (!facts.otherNames.empty()) Line(out, OtherNamesLine(facts));
  if (facts.testFound)
    Line(out, "ใช้อักษรนำหน้าคำตอบตามไฟล์ข้อสอบ " + facts.testUsed + " (เนื้อหาตรงกับผลสอบ)");
  if (t.otherVersionRecords > 0)
    Line(out, "ฉบับอื่นของไฟล์ข้อสอบนี้ " + std::to_string(t.otherVersions) + " ฉบับ รวม " +
                  std::to_string(t.otherVersionRecords) + " รายการ แยกไว้ ไม่นำมารวมในรายงานนี้");
  for (const OtherVersion& other : t.others) Line(out, "  " + OtherVersionThai(other));
  for (const std::string& change : ChangeLines(t, facts)) Line(out, change);
  Line(out, "");
  Line(out, "จำนวนผู้สอบ (n): " + std::to_string(t.records) + " คน   ข้อสอบ " +
                (t.questionsEach > 0 ? std::to_string(t.questionsEach) + " ข้อ"
                                     : "แต่ละคนได้จำนวนข้อไม่เท่ากัน คะแนนจึงคิดเป็นร้อยละ"));
  Line(out, "คะแนนเฉลี่ย (mean): " + Fixed2(t.mean) + "   ส่วนเบี่ยงเบนมาตรฐาน (SD): " + Fixed2(t.sd) +
                "   มัธยฐาน (median): " + Score(t.median, t));
  Line(out,
       "คะแนนต่ำสุด (min): " + Score(t.lowest, t) + "   คะแนนสูงสุด (max): " + Score(t.highest, t));
  std::string bands = "ผลการสอบ:";
  for (int b = 1; b <= 5; ++b)
    bands += std::string("  ") + BandWord(b) + " " + std::to_string(t.bands[b]);
  Line(out, bands + "  (" + BandScaleText() + ")");
  const std::vector<int> grades = GradeCounts(t, facts.grades);
  std::string gradeLine = "เกรด:";
  for (int g = 0; g < 8; ++g)
    gradeLine += std::string("  ") + kGradeTexts[g] + " " + std::to_string(grades[g]);
  Line(out, gradeLine + "  (" + GradeScaleText(facts.grades) + ")");
  Line(out, ScalesThai(facts.grades));
  if (t.kr20Gap == Kr20Gap::kNone)
    Line(out, "ค่าความเชื่อมั่น KR-20: " + Fixed2(t.kr20));
  else
    Line(out, Kr20GapThai(t.kr20Gap));

  Line(out, "");
  Line(out, "รายชื่อผู้สอบ");
  // The name and class columns as wide as the longest name and class, so
  // that a long name never pushes the rest of its line out of line.
  const std::vector<ClassRow> list = ClassList(t, roster);
  std::vector<std::string_view> names, classes;
  for (const ClassRow& row : list)
    if (row.entry != nullptr) {
      names.push_back(row.entry->name);
      classes.push_back(row.entry->className);
    }
  const int nameColumn = ColumnFor(names, 28);
  const int classColumn = ColumnFor(classes, 8);
  Line(out, Left("เลขประจำตัวนักเรียน", kIdColumn) + Left("ชื่อ", nameColumn) + Left("ชั้น", classColumn) +
                Right("คะแนน", 7) + Right("ร้อยละ", 8) + "  " + Left("ผลการสอบ", 9) +
                Right("เกรด", 5) + Right("เวลาที่ใช้", 10) +
                (t.changes.empty() ? "" : Right("คะแนนที่เห็น", 14)) +
                (AnyLeft(list) ? "  ออกจากหน้าสอบ" : ""));
  const bool anyLeft = AnyLeft(list);
  // A district's list is written by several cores at once, each a run of
  // lines into a text of its own, then printed in order.
  const size_t parts = list.size() >= 20000 ? ReportThreads() : 1;
  std::vector<std::string> texts(parts);
  const GradeScale& scale = facts.grades;
  // The list goes out in rounds of a bounded number of lines, so that a
  // district's list is never held as text whole.
  constexpr size_t kRoundLines = 2048;
  size_t roundFrom = 0, roundTo = 0;
  auto write = [&list, &texts, parts, &scale, &t, &roundFrom, &roundTo, nameColumn, classColumn,
                anyLeft](size_t part) {
    std::string& rows = texts[part];
    rows.clear();
    const size_t n = roundTo - roundFrom;
    const size_t from = roundFrom + n * part / parts, to = roundFrom + n * (part + 1) / parts;
    rows.reserve((to - from) * 80);
    std::string bandCells[6];
    for (int b = 1; b <= 5; ++b) PutLeft(bandCells[b], BandWord(b), 9);
    std::string gradeCells[8];
    for (int g = 0; g < 8; ++g) PutRight(gradeCells[g], kGradeTexts[g], 5);
    char number[32];
    for (size_t i = from; i < to; ++i) {
      const ClassRow& row = list[i];
      const ResultRecord& r = *row.record;
      PutLeft(rows, r.studentId.empty() ? "-" : r.studentId, kIdColumn);
      PutLeft(rows, row.entry ? std::string_view(row.entry->name) : std::string_view(), nameColumn);
      PutLeft(rows, row.entry ? std::string_view(row.entry->className) : std::string_view(),
              classColumn);
      char* end = std::to_chars(number, number + 12, r.right).ptr;
      *end++ = '/';
      end = std::to_chars(end, end + 12, r.questions).ptr;
      PutRight(rows, std::string_view(number, end - number), 7);
      end = std::to_chars(number, number + 12, r.percent).ptr;
      PutRight(rows, std::string_view(number, end - number), 8);
      rows += "  ";
      rows += bandCells[r.band];
      rows += gradeCells[scale.Of(r.percent)];
      // A sheet read from paper took no time on a computer: it says so.
      PutRight(rows, r.computer == "paper" ? std::string("กระดาษ") : Duration(r.seconds), 10);
      // The score the candidate saw, where scoring again changed it.
      if (!t.changes.empty()) PutRight(rows, SeenScoreText(t, r), 14);
      // A resumed attempt: how often, and the time lost between.
      if (r.resumed > 0) rows += "  " + ResumeNote(r);
      if (anyLeft && r.left > 0) rows += "  " + LeftText(r);
      while (!rows.empty() && rows.back() == ' ') rows.pop_back();
      rows += '\n';
    }
  };
  for (roundFrom = 0; roundFrom < list.size(); roundFrom = roundTo) {
    roundTo = std::min(list.size(), roundFrom + kRoundLines * parts);
    std::vector<std::thread> writers;
    for (size_t part = 1; part < parts; ++part) writers.emplace_back(write, part);
    write(0);
    for (std::thread& w : writers) w.join();
    for (const std::string& rows : texts) std::fwrite(rows.data(), 1, rows.size(), out);
  }
  PrintRosterVerdicts(t, roster, facts, out);

  Line(out, "");
  // The groups in the heading when they are the same for every item; when
  // a draw from a bank made them differ, in a column of their own.
  const int group = CommonGroup(t);
  Line(out, "วิเคราะห์ข้อสอบรายข้อ: p ค่าความยากง่าย, r ค่าอำนาจจำแนก" +
                (group > 0 ? " (" + GroupsThai(t) + ")" : ""));
  if (group <= 0 && !t.items.empty()) Line(out, GroupsThai(t));
  // The choice columns headed by the labels most questions show.
  const int columns = AnswerColumns(t);
  const int headQuestion = CommonLabelQuestion(facts);
  std::string head = Right("ข้อ", 4) + Right("เฉลย", 5) + Right("p", 7) + Right("r", 7) +
                     (facts.criterion ? Right("B", 7) : "");
  if (group == 0) head += Right("กลุ่ม", 6);
  for (int c = 1; c <= columns; ++c) head += Right(AnswerLabel(facts, headQuestion, c), 6);
  Line(out, head + Right("ไม่ตอบ", 8) + "  หมายเหตุ");
  for (const ItemAnalysis& item : t.items) {
    std::string line = Right(std::to_string(item.question), 4) + Right(KeyLabel(facts, item), 5) +
                       Right(item.hasFigures ? Fixed2(item.p) : "-", 7) +
                       Right(item.hasR ? Fixed2(item.r) : "-", 7);
    if (facts.criterion) line += Right(item.hasB ? Fixed2(item.b) : "-", 7);
    if (group == 0) line += Right(item.hasR ? std::to_string(item.group) : "-", 6);
    // No count under an answer the question does not have (a question of
    // four answers in a test with some of five).
    for (int c = 1; c <= columns; ++c) {
      const bool offered = c <= std::max(item.answersOffered, 1) || item.choices[c] > 0;
      line += Right(offered ? std::to_string(item.choices[c]) : "", 6);
    }
    line += Right(std::to_string(item.unanswered), 8);
    const std::string notes = NotesThai(item, facts);
    if (!notes.empty()) line += "  " + notes;
    Line(out, line);
  }
  if (facts.criterion) Line(out, BIndexRule(facts.indicatorPass));
  PrintIndicators(t, facts, out);
}

}  // namespace tst
