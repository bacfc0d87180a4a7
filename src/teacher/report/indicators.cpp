/*
 * Turns question-to-indicator codes and the students' answer strings into per-indicator figures,
 * and separately fills in each item's B index. AnalyseIndicators first groups question numbers by
 * code, then walks test.classOrder once, scoring each student on each group. IndicatorsCsv reads
 * that result back by position, so it needs the same test with classOrder unchanged since the
 * analysis.
 */
#include "teacher/report/indicators.h"

#include "teacher/report/report.h"

namespace tst {

const char* ReachedWord(Reached reached) {
  switch (reached) {
    case Reached::kYes:
      return "ผ่าน";
    case Reached::kNo:
      return "ไม่ผ่าน";
    case Reached::kNotAsked:
      break;
  }
  return "-";
}

IndicatorReport AnalyseIndicators(const TestAnalysis& test,
                                  const std::vector<std::vector<std::string>>& codes,
                                  int passPercent) {
  IndicatorReport report;
  report.passPercent = passPercent;
  for (size_t q = 0; q < codes.size() && q < test.items.size(); ++q) {
    if (test.items[q].dropped) continue;
    for (const std::string& code : codes[q]) {
      // A test names a few indicators: each looked for in the list.
      size_t at = 0;
      while (at < report.indicators.size() && report.indicators[at].code != code) ++at;
      if (at == report.indicators.size()) report.indicators.push_back({code, {}, 0, 0, 0});
      std::vector<int>& questions = report.indicators[at].questions;
      // Questions arrive in rising order, so comparing with the last one is enough to keep a code
      // repeated within one question from counting it twice.
      if (questions.empty() || questions.back() != static_cast<int>(q) + 1)
        questions.push_back(static_cast<int>(q) + 1);
    }
  }
  const size_t n = report.indicators.size();
  report.students = test.classOrder.size();
  // Cells start as kNotAsked, and the loop below overwrites only those where the student drew a
  // question of the indicator.
  report.reached.assign(report.students * n, Reached::kNotAsked);
  std::vector<double> sums(n, 0);
  for (size_t s = 0; s < test.classOrder.size(); ++s) {
    const std::string_view answers = test.classOrder[s]->answers;
    for (size_t k = 0; k < n; ++k) {
      IndicatorFigures& figures = report.indicators[k];
      int asked = 0, right = 0;
      for (int q : figures.questions) {
        const size_t at = static_cast<size_t>(q - 1);
        // A '.' or a place past the end of the answers means not drawn, so it lowers nobody's
        // percent.
        if (at >= answers.size() || answers[at] == '.') continue;
        ++asked;
        const char a = answers[at];
        // Bit c of keys marks choice c as right: keys 1 and 3 give 10, and answer '3' tests bit 8.
        // The range check comes first, to keep the shift valid.
        if (a >= '1' && a <= '5' && (test.items[at].keys & (1u << (a - '0'))) != 0) ++right;
      }
      if (asked == 0) continue;
      const double percent = 100.0 * right / asked;
      // Whole numbers keep the boundary exact: 3 right of 5 at 60 is 300 >= 300, reached.
      const bool reached = 100 * right >= passPercent * asked;
      report.reached[s * n + k] = reached ? Reached::kYes : Reached::kNo;
      figures.students++;
      figures.reached += reached ? 1 : 0;
      sums[k] += percent;
    }
  }
  // Each student weighs the same however many questions were drawn: 1 of 2 and 4 of 4 give 75, not
  // 83.
  for (size_t k = 0; k < n; ++k)
    if (report.indicators[k].students > 0)
      report.indicators[k].meanPercent = sums[k] / report.indicators[k].students;
  return report;
}

void AddBIndex(TestAnalysis& test, int passPercent) {
  const size_t places = test.items.size();
  // [i * 4]: passed and drew, passed and right, failed and drew, failed and right.
  std::vector<int> counts(places * 4, 0);
  for (const ResultRecord* r : test.classOrder) {
    // With no questions 0 >= 0 would hold, so the second test puts such a record in the failed
    // group.
    const bool passed = 100 * r->right >= passPercent * r->questions && r->questions > 0;
    const std::string_view a = r->answers;
    for (size_t i = 0; i < places && i < a.size(); ++i) {
      if (a[i] == '.') continue;
      int* c = counts.data() + i * 4 + (passed ? 0 : 2);
      c[0]++;
      if (a[i] >= '1' && a[i] <= '5' && (test.items[i].keys & (1u << (a[i] - '0'))) != 0) c[1]++;
    }
  }
  for (size_t i = 0; i < places; ++i) {
    ItemAnalysis& item = test.items[i];
    const int* c = counts.data() + i * 4;
    // Both groups must have drawn the item, or a share would divide by zero. With 8 of 10 and 3 of
    // 10 right, b is 0.5.
    item.hasB = item.keys != 0 && c[0] > 0 && c[2] > 0;
    item.b = item.hasB ? static_cast<double>(c[1]) / c[0] - static_cast<double>(c[3]) / c[2] : 0;
  }
}

std::string BIndexRule(int passPercent) {
  return "B ดัชนีอำนาจจำแนกแบบอิงเกณฑ์ = สัดส่วนที่ตอบถูกในกลุ่มที่ได้คะแนนรวมตั้งแต่ร้อยละ " +
         std::to_string(passPercent) + " ลบสัดส่วนที่ตอบถูกในกลุ่มที่ได้ต่ำกว่า (B ตั้งแต่ 0.20 จำแนกได้)";
}

namespace {

std::string Quoted(const std::string& text) {
  std::string q = "\"";
  for (char c : text) {
    // A quote inside a field is doubled, as CSV expects.
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

}  // namespace

std::string IndicatorsCsv(const TestAnalysis& test, const IndicatorReport& report,
                          const Roster& roster) {
  std::string csv =
      "\xEF\xBB\xBF"
      "student_id,name,class";
  for (const IndicatorFigures& f : report.indicators) csv += "," + Quoted(f.code);
  csv += "\r\n";
  // The class list's rows are test.classOrder's, place for place.
  const std::vector<ClassRow> list = ClassList(test, roster);
  for (size_t s = 0; s < list.size() && s < report.students; ++s) {
    const ClassRow& row = list[s];
    csv += Quoted(std::string(row.record->studentId)) + "," +
           Quoted(row.entry ? row.entry->name : "") + "," +
           Quoted(row.entry ? row.entry->className : "");
    for (Reached r : report.ByStudent(s))
      csv += std::string(",") + (r == Reached::kNotAsked ? "" : ReachedWord(r));
    csv += "\r\n";
  }
  return csv;
}

}  // namespace tst
