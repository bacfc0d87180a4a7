// The item table as a spreadsheet reads it.
#include <string_view>

#include "teacher/report/parallel.h"
#include "teacher/report/report.h"

namespace tst {

namespace {

std::string Quoted(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string q = "\"";
  for (char c : field) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// A text cell as a spreadsheet shows it as text: one that would begin a
// formula (=, +, -, @, a tab or a line end first) gets an apostrophe before
// it, so that a student number or a name is never run as a formula.
std::string TextCell(const std::string& field) {
  if (!field.empty() && std::string_view("=+-@\t\r\n").find(field[0]) != std::string_view::npos)
    return Quoted("'" + field);
  return Quoted(field);
}

}  // namespace

std::string ItemsCsv(const TestAnalysis& test) {
  std::string csv =
      "\xEF\xBB\xBF"
      "question,key,p,r,choice1,choice2,choice3,choice4,choice5,unanswered,note\r\n";
  for (const ItemAnalysis& item : test.items) {
    csv += std::to_string(item.question) + "," + std::string(1, item.key) + ",";
    csv += (item.hasFigures ? Fixed2(item.p) : "") + "," + (item.hasR ? Fixed2(item.r) : "");
    for (int c = 1; c <= 5; ++c) csv += "," + std::to_string(item.choices[c]);
    csv += "," + std::to_string(item.unanswered) + "," + TextCell(NotesThai(item)) + "\r\n";
  }
  return csv;
}

}  // namespace tst

namespace tst {

std::string ClassListCsv(const TestAnalysis& test, const Roster& roster, const ReportFacts& facts) {
  const std::vector<ClassRow> list = ClassList(test, roster);
  // A district's list is written in slices on several cores, then joined.
  const size_t slices = list.size() >= 20000 ? ReportThreads() : 1;
  std::vector<std::string> parts(slices);
  ParallelFor(
      slices,
      [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) {
          std::string& csv = parts[k];
          const size_t first = list.size() * k / slices, last = list.size() * (k + 1) / slices;
          csv.reserve((last - first) * 48);
          for (size_t i = first; i < last; ++i) {
            const ClassRow& row = list[i];
            const ResultRecord& r = *row.record;
            csv += TextCell(r.studentId);
            csv += ',';
            csv += TextCell(row.entry ? row.entry->name : "");
            csv += ',';
            csv += TextCell(row.entry ? row.entry->className : "");
            csv += ',' + std::to_string(r.right) + ',' + std::to_string(r.questions) + ',' +
                   std::to_string(r.percent) + ',' + BandWord(r.band) + ',' +
                   kGradeTexts[facts.grades.Of(r.percent)] + ',' + std::to_string(r.seconds) +
                   "\r\n";
          }
        }
      },
      2);
  std::string csv =
      "\xEF\xBB\xBF"
      "student_id,name,class,right,questions,percent,band,grade,seconds\r\n";
  size_t size = csv.size();
  for (const std::string& part : parts) size += part.size();
  csv.reserve(size);
  for (const std::string& part : parts) csv += part;
  return csv;
}

}  // namespace tst
