// The item table as a spreadsheet reads it.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "teacher/report/parallel.h"
#include "teacher/report/rasch.h"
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

// The Rasch difficulties of the keyed items, from the candidates counted
// who drew every one of them: right by the report's keys (several after the
// test, any of them right), a question left out after the test in none.
RaschItems RaschOf(const TestAnalysis& test) {
  std::vector<int> keyed;
  for (size_t i = 0; i < test.items.size(); ++i)
    if (test.items[i].keys != 0 && !test.items[i].dropped) keyed.push_back(static_cast<int>(i));
  const auto rows = [&](const std::function<void(const unsigned char*)>& visit) {
    std::vector<unsigned char> row(keyed.size());
    for (const ResultRecord* r : test.ranking) {
      bool whole = true;
      for (size_t j = 0; j < keyed.size() && whole; ++j) {
        const size_t q = static_cast<size_t>(keyed[j]);
        const char answer = q < r->answers.size() ? r->answers[q] : '.';
        whole = answer != '.';
        row[j] =
            answer >= '1' && answer <= '5' && (test.items[q].keys & (1u << (answer - '0'))) != 0;
      }
      if (whole) visit(row.data());
    }
  };
  const RaschItems fit = EstimateRasch(rows, static_cast<int>(keyed.size()));
  RaschItems out;
  out.has.assign(test.items.size(), false);
  out.difficulty.assign(test.items.size(), 0);
  out.se.assign(test.items.size(), 0);
  for (size_t j = 0; j < keyed.size(); ++j) {
    out.has[keyed[j]] = fit.has[j];
    out.difficulty[keyed[j]] = fit.difficulty[j];
    out.se[keyed[j]] = fit.se[j];
  }
  return out;
}

// A figure to three decimals, for the Rasch columns.
std::string Fixed3(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return std::string(text) == "-0.000" ? "0.000" : text;
}

}  // namespace

std::string ItemsCsv(const TestAnalysis& test) {
  std::string csv =
      "\xEF\xBB\xBF"
      "question,key,p,r,choice1,choice2,choice3,choice4,choice5,unanswered,note,rasch_difficulty,"
      "rasch_se\r\n";
  const RaschItems rasch = RaschOf(test);
  for (size_t i = 0; i < test.items.size(); ++i) {
    const ItemAnalysis& item = test.items[i];
    std::string keys;
    for (int c = 1; c <= 5; ++c)
      if (item.keys & (1u << c)) keys += (keys.empty() ? "" : ",") + std::to_string(c);
    // Several keys after the test stand quoted in one field: "1,2".
    if (keys.size() > 1) keys = "\"" + keys + "\"";
    if (item.keys == 0) keys = std::string(1, item.key);
    csv += std::to_string(item.question) + "," + keys + ",";
    csv += (item.hasFigures ? Fixed2(item.p) : "") + "," + (item.hasR ? Fixed2(item.r) : "");
    for (int c = 1; c <= 5; ++c) csv += "," + std::to_string(item.choices[c]);
    csv += "," + std::to_string(item.unanswered) + "," + TextCell(NotesThai(item));
    csv += "," + (rasch.has[i] ? Fixed3(rasch.difficulty[i]) : "") + "," +
           (rasch.has[i] ? Fixed3(rasch.se[i]) : "") + "\r\n";
  }
  return csv;
}

}  // namespace tst

namespace tst {

std::string ClassListCsv(const TestAnalysis& test, const Roster& roster, const ReportFacts& facts) {
  std::string csv;
  csv.reserve(test.classOrder.size() * 48 + 128);
  ClassListCsvTo(test, roster, facts, [&csv](std::string_view piece) { csv += piece; });
  return csv;
}

void ClassListCsvTo(const TestAnalysis& test, const Roster& roster, const ReportFacts& facts,
                    const std::function<void(std::string_view)>& put) {
  const std::vector<ClassRow> list = ClassList(test, roster);
  put("\xEF\xBB\xBF"
      "student_id,name,class,right,questions,percent,band,grade,seconds");
  if (!test.changes.empty()) put(",seen_right,seen_questions");
  // Leaving the test has its two columns only when someone left.
  const bool anyLeft = AnyLeft(list);
  put(anyLeft ? ",left,left_seconds\r\n" : "\r\n");
  // A district's list is written in slices on several cores, a round of
  // them at a time given on: neither the slices of the whole list nor its
  // whole text are ever held.
  const size_t slices = list.size() >= 20000 ? ReportThreads() : 1;
  constexpr size_t kRoundRows = 8192;
  std::vector<std::string> parts(slices);
  for (size_t roundFrom = 0; roundFrom < list.size();) {
    const size_t roundTo = std::min(list.size(), roundFrom + kRoundRows * slices);
    const size_t rows = roundTo - roundFrom;
    ParallelFor(
        slices,
        [&](size_t from, size_t to) {
          for (size_t k = from; k < to; ++k) {
            std::string& part = parts[k];
            part.clear();
            const size_t first = roundFrom + rows * k / slices;
            const size_t last = roundFrom + rows * (k + 1) / slices;
            part.reserve((last - first) * 48);
            for (size_t i = first; i < last; ++i) {
              const ClassRow& row = list[i];
              const ResultRecord& r = *row.record;
              part += TextCell(std::string(r.studentId));
              part += ',';
              part += TextCell(row.entry ? row.entry->name : "");
              part += ',';
              part += TextCell(row.entry ? row.entry->className : "");
              part += ',' + std::to_string(r.right) + ',' + std::to_string(r.questions) + ',' +
                      std::to_string(r.percent) + ',' + BandWord(r.band) + ',' +
                      kGradeTexts[facts.grades.Of(r.percent)] + ',' + std::to_string(r.seconds);
              // The score the candidate saw, where scoring again changed it.
              if (!test.changes.empty()) {
                const ResultRecord* seen = SeenScore(test, &r);
                part +=
                    seen ? ',' + std::to_string(seen->right) + ',' + std::to_string(seen->questions)
                         : std::string(",,");
              }
              if (anyLeft)
                part += ',' + std::to_string(r.left) + ',' + std::to_string(r.leftSeconds);
              part += "\r\n";
            }
          }
        },
        2);
    for (const std::string& part : parts) put(part);
    roundFrom = roundTo;
  }
}

}  // namespace tst
