// The item table as a spreadsheet reads it.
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

}  // namespace

std::string ItemsCsv(const TestAnalysis& test) {
  std::string csv =
      "\xEF\xBB\xBF"
      "question,key,p,r,choice1,choice2,choice3,choice4,choice5,unanswered,note\r\n";
  for (const ItemAnalysis& item : test.items) {
    csv += std::to_string(item.question) + "," + std::string(1, item.key) + ",";
    csv += (item.hasFigures ? Fixed2(item.p) : "") + "," + (item.hasFigures ? Fixed2(item.r) : "");
    for (int c = 1; c <= 5; ++c) csv += "," + std::to_string(item.choices[c]);
    csv += "," + std::to_string(item.unanswered) + "," + Quoted(NotesThai(item)) + "\r\n";
  }
  return csv;
}

}  // namespace tst
