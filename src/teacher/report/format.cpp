// What the text, the CSV and the page share: figures, times, band words and
// the order of the class list.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "screen/displaycode.h"
#include "screen/thaidate.h"
#include "teacher/report/parallel.h"
#include "teacher/report/report.h"
#include "teacher/report/roster.h"
#include "testengine/results.h"

namespace tst {

// Gives an index into the grades, 0 for the best and 7 for below every bound. The loop stops at
// the first bound reached, so `bounds` must fall from bounds[0] to bounds[6]. With bounds that
// start 80, 75, a percent of 77 misses 80, meets 75 and gives 1.
int GradeScale::Of(int percent) const {
  for (int k = 0; k < 7; ++k)
    if (percent >= bounds[k]) return k;
  return 7;
}

// The label follows the question's own style in `labelStyles`; a question without an entry there
// gets style 1, the digits. An answer outside 1 to 5 must leave before the switch, because `c`
// indexes kThai and is added to a letter. Style 2 with c = 3 gives 'A' + 2, so "C".
std::string AnswerLabel(const ReportFacts& facts, int question, int c) {
  static const char* const kThai[] = {"", "ก", "ข", "ค", "ง", "จ"};
  const size_t at = static_cast<size_t>(question - 1);
  const int style = question >= 1 && at < facts.labelStyles.size() ? facts.labelStyles[at] : 1;
  if (c < 1 || c > 5) return "-";
  switch (style) {
    case 2:
      return std::string(1, static_cast<char>('A' + c - 1));
    case 3:
      return std::string(1, static_cast<char>('a' + c - 1));
    case 4:
      return kThai[c];
    default:
      return std::string(1, static_cast<char>('0' + c));
  }
}

// Five columns are needed as soon as one item offers, was answered with, or is keyed to a fifth
// answer. Looking at choices[5] as well keeps a recorded 5 visible when `answersOffered` says
// fewer. A test without items gets the full five.
int AnswerColumns(const TestAnalysis& test) {
  for (const ItemAnalysis& item : test.items)
    if (item.answersOffered >= 5 || item.choices[5] > 0 || item.key == '5') return 5;
  return test.items.empty() ? 5 : 4;
}

std::string ThaiDate(int64_t utcSeconds, int offsetSeconds) {
  // The civil day from LocalTime's "YYYY-MM-DD HH:MM", and its weekday.
  const std::string local = LocalTime(utcSeconds, offsetSeconds);
  // The slices rest on LocalTime's fixed positions: "2024-05-17 09:30" gives 2024, 5 and 17. A
  // change to that format breaks the dates here.
  const int year = std::atoi(local.substr(0, 4).c_str());
  const int month = std::atoi(local.substr(5, 2).c_str());
  const int day = std::atoi(local.substr(8, 2).c_str());
  LenString<160> dateText, dayText;
  // The main menu's own words for the date, in its display code.
  FormatDate(static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day), -1,
             dateText, dayText);
  // FormatDate fills the text in the display code, so it has to be decoded before it can stand in
  // UTF-8 output.
  return displaycode::DecodeToUtf8(std::string_view(reinterpret_cast<const char*>(dateText.data()),
                                                    static_cast<size_t>(dateText.length())));
}

// Needs a test with at least one record, since `firstStarted` and `lastEnded` are read without a
// check. Each end is shown in the offset of its own record, and the two days are compared as
// finished texts, so a test held within one day names that day once.
std::string SessionSpan(const TestAnalysis& t) {
  const ResultRecord* first = t.firstStarted;
  const ResultRecord* last = t.lastEnded;
  const std::string from = ThaiDate(first->started, first->startedOffset);
  const std::string to = ThaiDate(last->ended, last->endedOffset);
  return LocalTime(first->started, first->startedOffset) + " ถึง " +
         LocalTime(last->ended, last->endedOffset) + " (" +
         (from == to ? "วันที่ " + from : from + " ถึง " + to) + ")";
}

std::string OtherVersionThai(const OtherVersion& other) {
  std::string text = "ฉบับ sha256 " + other.sha256.substr(0, 12) + "…  " +
                     std::to_string(other.records) + " รายการ";
  // The span is added only when both ends are known; the version's hash and record count stand
  // without it.
  if (other.firstStarted != nullptr && other.lastEnded != nullptr)
    text += " สอบระหว่าง " +
            LocalTime(other.firstStarted->started, other.firstStarted->startedOffset) + " ถึง " +
            LocalTime(other.lastEnded->ended, other.lastEnded->endedOffset);
  return text;
}

// `keys` is a bit mask with bit c set for answer c, and 0 means that the single character `key`
// holds. A mask of 6 has bits 1 and 2 set, so answers 1 and 2 are listed.
std::string KeyLabel(const ReportFacts& facts, const ItemAnalysis& item) {
  if (item.keys == 0)
    return item.key == '-' ? "-" : AnswerLabel(facts, item.question, item.key - '0');
  // Several keys after the test: "ก,ข".
  std::string text;
  for (int c = 1; c <= 5; ++c)
    if (item.keys & (1u << c))
      text += (text.empty() ? "" : ",") + AnswerLabel(facts, item.question, c);
  return text;
}

// The first line is the headline and the rest are one line for each change; HtmlReport sets
// front() in bold and relies on that order. Without changes the list is empty, which callers use
// as the test for showing anything.
std::vector<std::string> ChangeLines(const TestAnalysis& t, const ReportFacts& facts) {
  std::vector<std::string> lines;
  if (t.changes.empty()) return lines;
  const int changed = t.rescored ? t.rescored->changedScores : 0;
  lines.push_back("ตรวจให้คะแนนใหม่หลังสอบ: คะแนนในรายงานนี้ต่างจากที่ผู้สอบเห็นบนหน้าสรุปผล " +
                  std::to_string(changed) + " คน (ผลสอบที่บันทึกไว้ไม่เปลี่ยน)");
  for (const KeyChange& c : t.changes) {
    const std::string q = "ข้อ " + std::to_string(c.question) + ": ";
    const size_t at = static_cast<size_t>(c.question - 1);
    // Must come before `t.items[at]` is read. Question 0 wraps `at` to a huge value and is caught
    // here too.
    if (at >= t.items.size()) {
      lines.push_back("  " + q + "ข้อสอบนี้ไม่มีข้อนี้ ไม่มีผล (" + c.from + ")");
      continue;
    }
    const ItemAnalysis& item = t.items[at];
    const std::string seen = item.seenKey == '-'
                                 ? "ไม่มีเฉลย"
                                 : "เดิมเฉลย " + AnswerLabel(facts, c.question, item.seenKey - '0');
    // A dropped question leaves before the accepted answers are gathered, as no key is left to
    // name.
    if (c.dropped) {
      lines.push_back("  " + q + "ตัดออก ไม่นับในคะแนนของทุกคน (" + c.from + ")");
      continue;
    }
    std::string keys;
    int count = 0;
    for (int a = 1; a <= 5; ++a)
      if (c.accepted & (1u << a)) {
        keys += (keys.empty() ? "" : " หรือ ") + AnswerLabel(facts, c.question, a);
        ++count;
      }
    // The count chooses the wording: with two or more accepted answers any of them counts as
    // right, with one it is announced as the new key. The key seen in the test follows in
    // brackets.
    lines.push_back("  " + q + (count > 1 ? "ตอบ " + keys + " ถือว่าถูก" : "เฉลยใหม่ " + keys) + " (" +
                    seen + "; " + c.from + ")");
  }
  return lines;
}

// Empty when SeenScore finds no earlier score for the record, so the table cell stays blank.
std::string SeenScoreText(const TestAnalysis& test, const ResultRecord& record) {
  const ResultRecord* seen = SeenScore(test, &record);
  if (seen == nullptr) return "";
  return std::to_string(seen->right) + "/" + std::to_string(seen->questions);
}

// Works out the labels in this question's style and hands them to the other NotesThai overload,
// which takes an array. Slot 0 is set by hand because AnswerLabel would turn 0 into "-".
std::string NotesThai(const ItemAnalysis& item, const ReportFacts& facts) {
  std::string labels[6];
  for (int c = 0; c <= 5; ++c) labels[c] = c == 0 ? "0" : AnswerLabel(facts, item.question, c);
  return NotesThai(item, labels);
}

// Table headings need one style for all questions, so this returns a question that has the
// commonest one, to be passed to AnswerLabel. Styles {2, 4, 4} give best = 4 and question 2. On a
// tie the strict comparison keeps the lower style. A result of 0 makes AnswerLabel fall back to
// digits.
int CommonLabelQuestion(const ReportFacts& facts) {
  int count[5] = {};
  for (int style : facts.labelStyles)
    if (style >= 1 && style <= 4) count[style]++;
  int best = 1;
  for (int style = 2; style <= 4; ++style)
    if (count[style] > count[best]) best = style;
  for (size_t i = 0; i < facts.labelStyles.size(); ++i)
    if (facts.labelStyles[i] == best) return static_cast<int>(i) + 1;
  return 0;  // no test file: digits
}

std::string SchoolLine(const ReportFacts& facts) {
  std::string line;
  // The pairs point into `facts` instead of copying, and their order here is the order on the
  // line. Empty values are skipped together with their word.
  const std::pair<const char*, const std::string*> parts[] = {{"โรงเรียน", &facts.school},
                                                              {"วิชา", &facts.subject},
                                                              {"ชั้น", &facts.className},
                                                              {"ครูผู้สอน", &facts.teacher}};
  for (const auto& [word, value] : parts)
    if (!value->empty()) line += (line.empty() ? "" : "   ") + std::string(word) + " " + *value;
  return line;
}

// The sentence is built even for an empty list, so the caller checks `otherNames` first.
std::string OtherNamesLine(const ReportFacts& facts) {
  std::string names;
  for (const std::string& n : facts.otherNames) names += (names.empty() ? "" : ", ") + n;
  return "ผลสอบของเนื้อหาเดียวกันที่บันทึกในชื่อ " + names + " นับรวมด้วย";
}

// Eight slots match the results 0 to 7 of GradeScale::Of, so the index cannot run past the end.
std::vector<int> GradeCounts(const TestAnalysis& test, const GradeScale& scale) {
  std::vector<int> counts(8, 0);
  for (const ResultRecord* r : test.classOrder) counts[scale.Of(r->percent)]++;
  return counts;
}

std::string GradeScaleText(const GradeScale& scale) {
  std::string text;
  for (int k = 0; k < 7; ++k)
    text += std::string(k ? ", " : "") + kGradeTexts[k] + (k ? " ตั้งแต่ " : " ตั้งแต่ร้อยละ ") +
            std::to_string(scale.bounds[k]);
  return text + ", 0 ต่ำกว่า " + std::to_string(scale.bounds[6]);
}

// Walking down from 100 overwrites a band's slot until its lowest percent remains: if 69 down to
// 60 are band 4, lowest[4] ends as 60. The bounds are thus read out of BandOf and follow it when
// it changes. The clamp keeps the index within the array.
std::string BandScaleText() {
  // The lowest percent of each band, as the results screen grades.
  int lowest[6] = {};
  for (int percent = 100; percent >= 0; --percent)
    lowest[std::clamp(BandOf(static_cast<int16_t>(percent)), 1, 5)] = percent;
  std::string text;
  for (int b = 1; b <= 4; ++b)
    text += std::string(b > 1 ? ", " : "") + BandWord(b) + (b > 1 ? " ตั้งแต่ " : " ตั้งแต่ร้อยละ ") +
            std::to_string(lowest[b]);
  return text + ", " + BandWord(5) + " ต่ำกว่า " + std::to_string(lowest[4]);
}

// The grade bound comes from `scale`, but the pass mark of 60 is written into the sentence and has
// to be changed by hand if BandOf's changes.
std::string ScalesThai(const GradeScale& scale) {
  return "ผลการสอบ (ดีเยี่ยม ถึง ไม่ผ่าน) คือเกณฑ์ที่หน้าสรุปผลแสดงเมื่อสอบเสร็จ ไม่ผ่านคือต่ำกว่าร้อยละ 60 "
         "ส่วนเกรดคือเกณฑ์ของโรงเรียน (grades ใน KHOSOB.INI) ซึ่งให้เกรด 1 ตั้งแต่ร้อยละ " +
         std::to_string(scale.bounds[6]) + " ทั้งสองคิดจากร้อยละเดียวกัน แต่เป็นคนละเกณฑ์";
}

// Both `left` and `kept` must be set. The place is given as source:line, so that the row can be
// found again in its file.
std::string RepeatText(const Repeat& rep) {
  const std::string id = rep.left->studentId.empty() ? "-" : std::string(rep.left->studentId);
  const std::string where = std::string(rep.left->source) + ":" + std::to_string(rep.left->line);
  const std::string kept = std::string(rep.kept->source) + ":" + std::to_string(rep.kept->line);
  return id + "  " + where +
         (rep.identical ? " (ซ้ำกับ " + kept + " ทุกช่อง)" : " (นับ " + kept + " ซึ่งเริ่มสอบก่อน)");
}

// Presence is kept by entry pointer, which works because Find and `order` refer to the same
// entries. The result keeps the roster's order. An empty roster gives nobody absent.
std::vector<const RosterEntry*> Absentees(const TestAnalysis& test, const Roster& roster) {
  std::vector<const RosterEntry*> absent;
  if (roster.order.empty()) return absent;
  std::unordered_set<const RosterEntry*> present;
  for (const ResultRecord* r : test.classOrder)
    if (const RosterEntry* e = roster.Find(r->studentId)) present.insert(e);
  for (const RosterEntry* e : roster.order)
    if (!present.count(e)) absent.push_back(e);
  return absent;
}

// Records without an id are passed over, since there is nothing to look up. Without a roster the
// list is empty, as otherwise each id would be reported as unknown.
std::vector<std::string> NotOnRoster(const TestAnalysis& test, const Roster& roster) {
  std::vector<std::string> ids;
  if (!roster.given) return ids;
  for (const ResultRecord* r : test.classOrder)
    if (!r->studentId.empty() && roster.Find(r->studentId) == nullptr)
      ids.emplace_back(r->studentId);
  return ids;
}

// Rounds halves away from zero, on the absolute value. The 1e-9 lifts products that fall just
// short of a half in binary: 1.005 * 100 is 100.49999999999999, which gives "1.01" with it and
// "1.00" without. The minus sign needs a nonzero figure, so -0.004 prints "0.00".
std::string Fixed2(double value) {
  const double hundredths = std::floor(std::fabs(value) * 100 + 0.5 + 1e-9);
  const long long whole = static_cast<long long>(hundredths);
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", value < 0 && whole != 0 ? "-" : "", whole / 100,
                whole % 100);
  return text;
}

// Fixed2 leaves a point and two decimals, so the zeros stripped are decimals only: "100.00" stops
// at "100." and becomes "100", and "7.50" becomes "7.5".
std::string Short2(double value) {
  std::string text = Fixed2(value);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string ResumeNote(const ResultRecord& record) {
  if (record.resumed <= 0) return "";
  return "ทำต่อ " + std::to_string(record.resumed) + " ครั้ง เสียเวลา " + Duration(record.lostSeconds);
}

// Below an hour the form is M:SS, from an hour on H:MM:SS: 65 gives "1:05" and 3725 gives
// "1:02:05". Negative counts are kept out of the first branch, whose digit arithmetic needs 0 or
// more.
std::string Duration(int64_t seconds) {
  if (seconds >= 0 && seconds < 3600) {
    // The common case, without printf: "M:SS".
    char text[8];
    // Minutes are at most 59 here, so the text takes no more than five of the eight characters and
    // to_chars has room enough.
    char* end = std::to_chars(text, text + 3, seconds / 60).ptr;
    *end++ = ':';
    *end++ = static_cast<char>('0' + seconds % 60 / 10);
    *end++ = static_cast<char>('0' + seconds % 10);
    return std::string(text, end);
  }
  char text[48];
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
  return text;
}

// A band outside 1 to 5 gives an empty word instead of reading past the table.
const char* BandWord(int band) {
  static const char* const kWords[] = {"", "ดีเยี่ยม", "ดีมาก", "ดีพอใช้", "ผ่าน", "ไม่ผ่าน"};
  return band >= 1 && band <= 5 ? kWords[band] : "";
}

std::string Kr20GapThai(Kr20Gap gap) {
  switch (gap) {
    case Kr20Gap::kNone:
      return "";
    case Kr20Gap::kPartlyDrawn:
      return "ไม่คำนวณ KR-20 เพราะผู้สอบแต่ละคนได้ข้อสอบไม่ครบทุกข้อ (สุ่มข้อจากคลังข้อสอบ)";
    case Kr20Gap::kFewRecords:
      return "ไม่คำนวณ KR-20 เพราะมีผู้สอบไม่ถึง 2 คน";
    case Kr20Gap::kFewKeyed:
      return "ไม่คำนวณ KR-20 เพราะมีข้อที่มีเฉลยไม่ถึง 2 ข้อ";
    case Kr20Gap::kSameScores:
      return "ไม่คำนวณ KR-20 เพราะผู้สอบทุกคนได้คะแนนเท่ากัน";
  }
  return "";
}

// The smallest number of test takers is taken from kFewestForR, so the sentence follows the
// constant.
std::string RGapThai(RGap gap) {
  switch (gap) {
    case RGap::kNone:
      return "";
    case RGap::kFewDrew:
      return "ไม่คำนวณ r และไม่ตรวจเฉลยจากคำตอบของกลุ่มสูง เพราะมีผู้สอบไม่ถึง " +
             std::to_string(kFewestForR) + " คน (กลุ่มสูงและกลุ่มต่ำเล็กเกินไป)";
    case RGap::kSameScores:
      return "ไม่คำนวณ r เพราะผู้สอบทุกคนได้คะแนนรวมเท่ากัน จึงไม่มีกลุ่มสูงและกลุ่มต่ำ";
  }
  return "";
}

// Three kinds of answer: -1 when no item has r, 0 when group sizes differ between items, otherwise
// the shared size. Sizes 8 and 8 give 8; 8 and 7 give 0. HtmlReport adds a group column for 0 and
// takes 0 or more to mean that some item has r.
int CommonGroup(const TestAnalysis& test) {
  int group = -1;
  for (const ItemAnalysis& item : test.items) {
    if (!item.hasR) continue;
    if (group >= 0 && item.group != group) return 0;
    group = item.group;
  }
  return group;
}

// Each result of CommonGroup has its own sentence; when no item has r, the reason for the gap
// takes the place of the group size.
std::string GroupsThai(const TestAnalysis& test) {
  const int group = CommonGroup(test);
  if (group > 0) return "กลุ่มสูงและกลุ่มต่ำ กลุ่มละ " + std::to_string(group) + " คน";
  if (group == 0)
    return "กลุ่มสูงและกลุ่มต่ำของแต่ละข้อคือร้อยละ 27 ของผู้ที่ได้ทำข้อนั้น จำนวนคนในแต่ละกลุ่มอยู่ในช่อง กลุ่ม";
  return RGapThai(test.rGap);
}

// Rows keep the order of `classOrder`. `entry` is null for a student who is not on the roster, so
// readers must test it.
std::vector<ClassRow> ClassList(const TestAnalysis& test, const Roster& roster) {
  std::vector<ClassRow> rows;
  rows.reserve(test.classOrder.size());
  for (const ResultRecord* r : test.classOrder) rows.push_back({r, roster.Find(r->studentId)});
  return rows;
}

std::string LeftText(const ResultRecord& r) {
  if (r.left <= 0) return {};
  return std::to_string(r.left) + " ครั้ง " + Duration(r.leftSeconds);
}

bool AnyLeft(const std::vector<ClassRow>& list) {
  for (const ClassRow& row : list)
    if (row.record->left > 0) return true;
  return false;
}

std::vector<const ResultRecord*> ClassOrder(const std::vector<const ResultRecord*>& records) {
  std::vector<const ResultRecord*> order;
  order.reserve(records.size());
  for (uint32_t i : ClassOrderIndex(records)) order.push_back(records[i]);
  return order;
}

// Returns positions in `records`, sorted for the class list. `sameAsBefore` is optional and runs
// along the sorted order, not along `records`: its entry i tells whether row i belongs to the same
// student as row i - 1.
std::vector<uint32_t> ClassOrderIndex(const std::vector<const ResultRecord*>& records,
                                      std::vector<char>* sameAsBefore) {
  // The order's keys worked out once per record, the sort then on them.
  struct Key {
    int kind = 0;        // 0 a number of digits, 1 another number, 2 none
    uint64_t value = 0;  // of a number of digits (up to 19 of them)
    int64_t started = 0;
    const ResultRecord* record = nullptr;
    uint32_t index = 0;
  };
  std::vector<Key> keys(records.size());
  ParallelFor(records.size(), [&keys, &records](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      const ResultRecord* r = records[i];
      Key& k = keys[i];
      const std::string_view id = r->studentId;
      // Nineteen nines still fit in 64 unsigned bits, while twenty digits may not. Longer ids
      // therefore become kind 1 and are compared as text.
      k.kind = id.empty() ? 2 : AllDigits(id) && id.size() <= 19 ? 0 : 1;
      if (k.kind == 0)
        for (char c : id) k.value = k.value * 10 + static_cast<uint64_t>(c - '0');
      k.started = r->started;
      k.record = r;
      k.index = static_cast<uint32_t>(i);
    }
  });
  // Numbers go by value, so "9" comes before "10"; "007" and "7" share a value and are then split
  // by their text. Kinds 1 and 2 keep value 0 and fall through to the later tests. Source and line
  // come last so that equal starts still get a fixed order, whatever way the parallel sort divides
  // its work.
  ParallelSort(keys, [](const Key& a, const Key& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.value != b.value) return a.value < b.value;
    if (a.kind != 2) {
      const std::string_view ia = a.record->studentId;
      const std::string_view ib = b.record->studentId;
      if (ia != ib) return ia < ib;
    }
    if (a.started != b.started) return a.started < b.started;
    if (a.record->source != b.record->source) return a.record->source < b.record->source;
    return a.record->line < b.record->line;
  });
  if (sameAsBefore != nullptr) {
    // Told from the keys; a record is looked at only when two numbers have
    // the same value (or are not numbers of digits).
    sameAsBefore->assign(keys.size(), 0);
    ParallelFor(keys.size(), [&keys, sameAsBefore](size_t from, size_t to) {
      // Row 0 has nothing before it and keeps its 0. A later block reads the last key of the block
      // before, which is fine as the keys are no longer written.
      for (size_t i = std::max<size_t>(from, 1); i < to; ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        bool same = a.kind == b.kind && a.value == b.value;
        // Without ids, two neighbouring records count as the same only when they started at the
        // same time.
        if (same)
          same = b.kind == 2 ? a.started == b.started : a.record->studentId == b.record->studentId;
        (*sameAsBefore)[i] = same;
      }
    });
  }
  std::vector<uint32_t> order;
  order.reserve(keys.size());
  for (const Key& k : keys) order.push_back(k.index);
  return order;
}

}  // namespace tst
