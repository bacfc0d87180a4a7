/*
 * Turns a spreadsheet saved as CSV into a test. CsvToTest runs the steps in order: ReadCsvRows
 * splits the text into rows, ParseCsvQuestions maps them to questions by the names in the header,
 * OneLabelStyle settles on Thai or Latin labels, and QuestionsToTest writes the result. An open
 * quote or an unusable header stops the whole import through `error`, while a row that cannot be
 * used is added to `leftOut` and the rest go on. Rows carry the line they begin on, so messages
 * point into the teacher's file.
 */
#include "teacher/csv_import.h"

#include "teacher/i18n.h"
#include "teacher/source_text.h"
#include "teacher/tst_files.h"
#include "testengine/questionbank.h"

namespace tst {
namespace {

// Changes A to Z alone and leaves the bytes of UTF-8 characters as they are.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Strips ASCII blanks from both ends; a string of nothing else comes back empty.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
    --e;
  return std::string(s.substr(b, e - b));
}

// The lines of a cell, each trimmed, the empty ones left out.
std::vector<std::string> CellLines(const std::string& cell) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A cell of "a", an empty line and " b " gives "a" and "b". At the end of the cell the line
  // found is empty, and `end + 1` then passes the size and ends the loop.
  while (start <= cell.size()) {
    size_t end = cell.find('\n', start);
    if (end == std::string::npos) end = cell.size();
    std::string line = Trim(std::string_view(cell).substr(start, end - start));
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The answer (1 to 5) that a key cell names, or 0.
int KeyOf(const std::string& cell) {
  const std::string k = Trim(cell);
  // A Thai letter takes three bytes in UTF-8, so it skips this branch and is compared whole with
  // the table. Longer keys such as "12" or "AB" match nothing and give 0.
  if (k.size() == 1) {
    const char c = k[0];
    if (c >= '1' && c <= '5') return c - '0';
    if (c >= 'A' && c <= 'E') return c - 'A' + 1;
    if (c >= 'a' && c <= 'e') return c - 'a' + 1;
  }
  static const char* const kThai[] = {"ก", "ข", "ค", "ง", "จ"};
  for (int i = 0; i < 5; ++i)
    if (k == kThai[i]) return i + 1;
  return 0;
}

// One label style for the whole test: a row whose key is a digit or a Latin
// letter among rows keyed in Thai would show A. B. C. beside ก. ข. ค. The
// style most keys are written in (on a tie, Thai, the school's own) labels
// every question, and a note names the rows whose own style gave way.
void OneLabelStyle(std::vector<AikenQuestion>& questions, std::vector<LineNote>& notes) {
  // Only the questions the test will hold count: those that fit their nine
  // lines (in either style: a label takes one cell), up to the 50th.
  std::vector<bool> kept(questions.size(), false);
  // Counts of the kept questions in each style. Their sum bounds the loop, so questions that do
  // not fit use up none of the places.
  int thai = 0, latin = 0;
  for (size_t i = 0; i < questions.size() && thai + latin < kMaxQuestions; ++i) {
    std::vector<std::string> lines;
    LineNote why;
    if (!LayOutQuestion(questions[i], lines, why)) continue;
    kept[i] = true;
    ++(questions[i].thaiLabels ? thai : latin);
  }
  if (thai == 0 || latin == 0) return;
  // A tie goes to Thai: 5 against 5 relabels the Latin rows.
  const bool toThai = thai >= latin;
  std::string lines;
  int changed = 0, firstLine = 0, listed = 0;
  for (size_t i = 0; i < questions.size(); ++i) {
    AikenQuestion& q = questions[i];
    // Must be worked out before the next line overwrites the style. Questions that will not be in
    // the test are restyled too, but the note does not count them.
    const bool gaveWay = kept[i] && q.thaiLabels != toThai;
    q.thaiLabels = toThai;
    if (!gaveWay) continue;
    if (++changed == 1) firstLine = q.line;
    // The note lists ten lines at most: with 12 rows changed it names the first ten and ends in an
    // ellipsis, while `changed` still says 12.
    if (listed < 10) {
      lines += (listed ? ", " : "") + std::to_string(q.line);
      ++listed;
    }
  }
  if (changed > listed) lines += ", …";
  const int other = toThai ? thai : latin;
  using teacher::Fmt;
  using teacher::Tr;
  std::string note;
  if (changed == 1)
    note = Fmt(toThai ? Tr("the key of this row is written as a digit or a Latin letter, where %d "
                           "other rows write it as a Thai letter: its answers are labelled ก. to "
                           "จ. as theirs are, one style for the whole test; the key still names "
                           "the same answer")
                      : Tr("the key of this row is written as a Thai letter, where %d other rows "
                           "write it as a digit or a Latin letter: its answers are labelled A. to "
                           "E. as theirs are, one style for the whole test; the key still names "
                           "the same answer"),
               other);
  else
    note = Fmt(toThai ? Tr("the keys of %d rows (lines %s) are written as digits or Latin letters, "
                           "where %d rows write them as Thai letters: every question is labelled "
                           "ก. to จ., one style for the whole test; each key still names the same "
                           "answer")
                      : Tr("the keys of %d rows (lines %s) are written as Thai letters, where %d "
                           "rows write them as digits or Latin letters: every question is "
                           "labelled A. to E., one style for the whole test; each key still names "
                           "the same answer"),
               changed, lines.c_str(), other);
  notes.push_back({firstLine, note});
}

}  // namespace

// Reads one character at a time, since a quoted field may hold commas and line feeds. On an
// unclosed quote it returns false, with the rows before it still in `rows`.
bool ReadCsvRows(std::string_view text, std::vector<CsvRow>& rows, std::string& error) {
  rows.clear();
  int line = 1;
  size_t i = 0;
  while (i < text.size()) {
    CsvRow row;
    // The line where the row begins. Line feeds inside quotes advance `line` as well, so a row
    // after a cell of three lines still gets its true number.
    row.line = line;
    std::string field;
    bool ended = false;
    while (!ended) {
      // A quote opens a quoted field only as its first character; further on it is ordinary text.
      if (i < text.size() && text[i] == '"') {
        // Kept because `line` may have moved on by the time the text runs out.
        const int opened = line;
        ++i;
        for (;;) {
          if (i >= text.size()) {
            error = teacher::Fmt(
                teacher::Tr("line %d: a field in double quotes has no closing quote"), opened);
            return false;
          }
          // Two quotes in a row stand for one: "a ""b""" in the file becomes a "b" in the field.
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field.push_back('"');
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (text[i] == '\n') ++line;
          // Carriage returns are dropped, inside quotes and out, so CRLF and LF files give the
          // same fields. The line feeds kept here are what CellLines splits on later.
          if (text[i] != '\r') field.push_back(text[i]);
          ++i;
        }
      }
      // Up to the next comma or line end (text after a closing quote joins
      // the field, as spreadsheets read it).
      while (i < text.size() && text[i] != ',' && text[i] != '\n') {
        if (text[i] != '\r') field.push_back(text[i]);
        ++i;
      }
      row.fields.push_back(std::move(field));
      // A moved-from string has no promised content, so it is emptied before the next field.
      field.clear();
      // After a comma the row goes on even at the end of the text, so "a," gives two fields, the
      // second empty. A line feed at the very end starts no further row.
      if (i < text.size() && text[i] == ',') {
        ++i;
      } else {
        if (i < text.size()) {
          ++i;  // the line feed
          ++line;
        }
        ended = true;
      }
    }
    rows.push_back(std::move(row));
  }
  return true;
}

// Clears `questions` but adds to what `leftOut` already holds. It returns true even when each row
// was left out; false means that the file as a whole could not be read.
bool ParseCsvQuestions(std::string_view text, std::vector<AikenQuestion>& questions,
                       std::vector<LineNote>& leftOut, std::string& error) {
  questions.clear();
  std::vector<CsvRow> rows;
  if (!ReadCsvRows(text, rows, error)) return false;
  // The header: which column holds what.
  int question = -1, key = -1, answer[5] = {-1, -1, -1, -1, -1}, indicators = -1;
  // Blank lines before the header are passed over. They read as a single empty field, so a line of
  // commas is not skipped and is taken as the header.
  size_t first = 0;
  while (first < rows.size() && rows[first].fields.size() == 1 &&
         Trim(rows[first].fields[0]).empty())
    ++first;
  if (first < rows.size()) {
    const std::vector<std::string>& names = rows[first].fields;
    for (size_t c = 0; c < names.size(); ++c) {
      // Columns may stand in any order and unknown names are ignored. If a name occurs twice, the
      // later column wins.
      const std::string name = Lower(Trim(names[c]));
      if (name == "question") question = static_cast<int>(c);
      if (name == "key") key = static_cast<int>(c);
      if (name == "indicators") indicators = static_cast<int>(c);
      for (int a = 0; a < 5; ++a)
        if (name == "answer" + std::to_string(a + 1)) answer[a] = static_cast<int>(c);
    }
  }
  if (question < 0 || key < 0 || answer[0] < 0 || answer[1] < 0) {
    error = teacher::Tr(
        "the first line must name the columns question,answer1,answer2,...,answer5,key "
        "(answer3 to answer5 may be left out)");
    return false;
  }
  // Gives an empty cell both for a column the header lacks (-1) and for a row that ends before the
  // column.
  auto cell = [](const CsvRow& row, int column) {
    return column >= 0 && static_cast<size_t>(column) < row.fields.size() ? row.fields[column]
                                                                          : std::string();
  };
  for (size_t r = first + 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    bool blank = true;
    for (const std::string& f : row.fields) blank = blank && Trim(f).empty();
    if (blank) continue;  // an empty row of the spreadsheet
    AikenQuestion q;
    q.line = row.line;
    for (const std::string& line : CellLines(cell(row, question))) {
      q.stem.push_back(line);
      q.stemLines.push_back(row.line);
      q.stemColumns.push_back(1);
    }
    // Tested before the indicator codes join the stem, or a row holding nothing but codes would
    // pass as a question.
    if (q.stem.empty()) {
      leftOut.push_back({row.line, teacher::Tr("the row has no question")});
      continue;
    }
    // The indicators the question measures, "ว2.1-ม.2/3 ว2.1-ม.2/4" (with or
    // without their '#'), as the line of codes that LayOutQuestion puts in
    // the slot after the answers.
    if (const std::string codes = IndicatorLineOf(cell(row, indicators)); !codes.empty()) {
      q.stem.push_back(codes);
      q.stemLines.push_back(row.line);
      q.stemColumns.push_back(1);
    }
    // An empty cell is fine at the end but not in the middle. Answers 1, 2 and 3 alone are
    // accepted; 1, 2 and 4 set `gap` at the third and `afterGap` at the fourth, and the row is
    // left out, since the key counts positions.
    bool gap = false, afterGap = false;
    for (int a = 0; a < 5; ++a) {
      // An answer is a single line of text, so the lines of its cell are joined with spaces.
      std::string text;
      for (const std::string& line : CellLines(cell(row, answer[a])))
        text += (text.empty() ? "" : " ") + line;
      if (text.empty()) {
        gap = true;
        continue;
      }
      if (gap) afterGap = true;
      q.answers.push_back(text);
      q.answerLines.push_back(row.line);
      q.answerColumns.push_back(1);
      q.labels.push_back(std::string(1, static_cast<char>('A' + a)));
    }
    if (afterGap) {
      leftOut.push_back({row.line, teacher::Tr("an answer follows an empty answer cell: fill the "
                                               "answers from answer1 on, without a gap")});
      continue;
    }
    if (q.answers.size() < 2) {
      leftOut.push_back({row.line, teacher::Tr("the row has fewer than two answers")});
      continue;
    }
    q.key = KeyOf(cell(row, key));
    // A Thai key (ก to จ) labels the answers in Thai too.
    q.thaiLabels = Trim(cell(row, key)).size() > 1;
    q.keyLine = row.line;
    // A valid key can still be out of range: "D" is 4, which names nothing in a row with three
    // answers.
    if (q.key == 0 || static_cast<size_t>(q.key) > q.answers.size()) {
      leftOut.push_back({row.line, "\"" + Trim(cell(row, key)) + "\": " +
                                       teacher::Tr("the key names none of the answers: write 1 "
                                                   "to 5, A to E or ก ข ค ง จ")});
      continue;
    }
    questions.push_back(std::move(q));
  }
  return true;
}

// Returns an empty string with `written` at 0 when the text cannot be parsed; `error` then says
// why.
std::string CsvToTest(std::string_view text, std::vector<LineNote>& leftOut,
                      std::vector<LineNote>& notes, int& written, std::string& error,
                      const std::string* pictureFolder) {
  written = 0;
  std::vector<AikenQuestion> questions;
  if (!ParseCsvQuestions(text, questions, leftOut, error)) return {};
  // Must come before the questions are written out, because `thaiLabels` decides how their answers
  // are labelled.
  OneLabelStyle(questions, notes);
  return QuestionsToTest(questions, leftOut, notes, written, pictureFolder);
}

}  // namespace tst
