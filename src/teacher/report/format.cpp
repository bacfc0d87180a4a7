// What the text, the CSV and the page share: figures, times, band words and
// the order of the class list.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "teacher/report/report.h"
#include "teacher/report/roster.h"

namespace tst {

namespace {}  // namespace

std::string Fixed2(double value) {
  const double hundredths = std::floor(std::fabs(value) * 100 + 0.5 + 1e-9);
  const long long whole = static_cast<long long>(hundredths);
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", value < 0 && whole != 0 ? "-" : "", whole / 100,
                whole % 100);
  return text;
}

std::string Short2(double value) {
  std::string text = Fixed2(value);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string Duration(int64_t seconds) {
  if (seconds >= 0 && seconds < 3600) {
    // The common case, without printf: "M:SS".
    char text[8];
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

std::vector<ClassRow> ClassList(const TestAnalysis& test, const Roster& roster) {
  std::vector<ClassRow> rows;
  rows.reserve(test.classOrder.size());
  for (const ResultRecord* r : test.classOrder) rows.push_back({r, roster.Find(r->studentId)});
  return rows;
}

std::vector<const ResultRecord*> ClassOrder(const std::vector<const ResultRecord*>& records) {
  // The order's keys worked out once per record, the sort then on them.
  struct Key {
    int kind = 0;        // 0 a number of digits, 1 another number, 2 none
    uint64_t value = 0;  // of a number of digits (up to 19 of them)
    int64_t started = 0;
    const ResultRecord* record = nullptr;
  };
  std::vector<Key> keys;
  keys.reserve(records.size());
  for (const ResultRecord* r : records) {
    Key k;
    const std::string& id = r->studentId;
    k.kind = id.empty() ? 2 : AllDigits(id) && id.size() <= 19 ? 0 : 1;
    if (k.kind == 0)
      for (char c : id) k.value = k.value * 10 + static_cast<uint64_t>(c - '0');
    k.started = r->started;
    k.record = r;
    keys.push_back(k);
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    if (a.value != b.value) return a.value < b.value;
    if (a.kind != 2) {
      const std::string& ia = a.record->studentId;
      const std::string& ib = b.record->studentId;
      if (ia != ib) return ia < ib;
    }
    if (a.started != b.started) return a.started < b.started;
    if (a.record->source != b.record->source) return a.record->source < b.record->source;
    return a.record->line < b.record->line;
  });
  std::vector<const ResultRecord*> order;
  order.reserve(keys.size());
  for (const Key& k : keys) order.push_back(k.record);
  return order;
}

}  // namespace tst
