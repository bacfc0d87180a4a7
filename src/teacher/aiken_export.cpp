// to-aiken: a test file, as the program reads it, into Aiken text.
#include <cstdio>

#include "screen/displaycode.h"
#include "teacher/aiken.h"
#include "teacher/i18n.h"
#include "teacher/page_room.h"
#include "teacher/thaiwrap.h"
#include "teacher/tst_files.h"
#include "testengine/question_indicators.h"
#include "testengine/question_pictures.h"
#include "testengine/questionpage.h"

namespace tst {

using teacher::Fmt;
using teacher::Tr;

namespace {

std::string TrimBlanks(std::string_view s, bool left, bool right) {
  size_t a = 0, b = s.size();
  if (left)
    while (a < b && s[a] == ' ') ++a;
  if (right)
    while (b > a && s[b - 1] == ' ') --b;
  return std::string(s.substr(a, b - a));
}

// A line's text added to the text it goes on with. A line broken at a blank
// kept the blank at its end; a break inside a Thai word, or one made for room
// between Thai words, stands for nothing; any other break for one blank.
void JoinLine(std::string& text, std::string_view lineBefore, const std::string& more) {
  if (more.empty()) return;
  const bool answer = IsAnswerLine(LenString<kLineBytes>(lineBefore));
  if (!text.empty() && text.back() != ' ' &&
      !BreakJoinsWithoutBlank(lineBefore, more, answer ? kAnswerCells : kQuestionCells,
                              kWrittenLineBytes))
    text += ' ';
  text += more;
}

// Parts of one text that do not stand on neighbouring lines: one blank.
void JoinPart(std::string& text, const std::string& part) {
  if (part.empty()) return;
  if (!text.empty() && text.back() != ' ') text += ' ';
  text += part;
}

}  // namespace

namespace {

// A question as an export writes it: its text's parts and its answers in
// the display code, its key (1-based) and whether its answers are labelled
// in Thai.
struct ExportedQuestion {
  std::vector<std::string> stem;
  std::vector<std::string> answers;
  int key = 0;
  bool thaiLabels = false;
};

// The questions of `test` that an export can write; each other one is
// named in `leftOut`.
std::vector<ExportedQuestion> ExportQuestions(const LoadedTest& test,
                                              std::vector<LineNote>& leftOut) {
  std::vector<ExportedQuestion> exported;
  for (size_t n = 0; n < test.questions.size(); ++n) {
    const LoadedQuestion& q = test.questions[n];
    const QuestionRecord& r = q.record;
    const int number = static_cast<int>(n) + 1;
    // The question's text: the lines before its answers, then the lines
    // after them, which the page shows as question text too. A line that
    // begins with a blank right under an answer goes on with that answer.
    // A picture line ("@NAME") stays a line of its own, between the
    // question's text before and after it.
    std::vector<std::string> stems(1);
    std::string part;
    std::vector<std::string> answers;
    std::vector<int> answerLines;
    std::string_view before;  // the line just read, when the next may go on with it
    bool inAnswer = false;
    for (int k = 1; k <= kTextLines; ++k) {
      const LenString<kLineBytes>& line = r.Lines[k];
      if (k >= 2 && IsAnswerLine(line)) {
        JoinPart(stems.back(), part);
        part.clear();
        answers.push_back(TrimBlanks(line.view().substr(2), true, false));
        answerLines.push_back(q.lines[k].physicalLine);
        before = line.view();
        inAnswer = true;
        continue;
      }
      // So is a line of indicator codes, wherever it stands: an Aiken
      // question keeps it among its lines, before the answers.
      if (IsPictureLine(line) || IsIndicatorLine(line)) {
        JoinPart(stems.back(), part);
        part.clear();
        stems.push_back(line.str());
        stems.emplace_back();
        before = {};
        inAnswer = false;
        continue;
      }
      // Blanks before a further line are its indent (or the blank that keeps
      // question text from looking like an answer line).
      const std::string text = TrimBlanks(line.view(), k >= 2, false);
      if (text.empty()) {  // an empty line parts what stands above and below it
        JoinPart(stems.back(), part);
        part.clear();
        before = {};
        inAnswer = false;
        continue;
      }
      if (inAnswer && line[0] == ' ') {
        JoinLine(answers.back(), before, text);
      } else {
        inAnswer = false;
        if (before.empty() || part.empty()) {
          JoinPart(stems.back(), part);
          part = text;
        } else {
          JoinLine(part, before, text);
        }
      }
      before = line.view();
    }
    JoinPart(stems.back(), part);
    std::vector<std::string> stem;
    for (const std::string& s : stems)
      if (std::string t = TrimBlanks(s, true, true); !t.empty()) stem.push_back(t);
    for (std::string& a : answers) a = TrimBlanks(a, false, true);

    const int line = q.lines[1].physicalLine;
    const int keyLine = q.lines[q.linesRead].physicalLine;
    if (stem.empty()) {
      leftOut.push_back({line, Fmt(Tr("question %d has no question text"), number)});
      continue;
    }
    if (answers.empty()) {
      leftOut.push_back({line, Fmt(Tr("question %d has no answer lines"), number)});
      continue;
    }
    if (answers.size() > static_cast<size_t>(kMaxAnswers)) {
      leftOut.push_back({answerLines[kMaxAnswers],
                         Fmt(Tr("question %d has %d answer lines, and the question page offers "
                                "five at most"),
                             number, static_cast<int>(answers.size()))});
      continue;
    }
    bool emptyAnswer = false;
    for (const std::string& a : answers) emptyAnswer = emptyAnswer || a.empty();
    if (emptyAnswer) {
      leftOut.push_back({line, Fmt(Tr("question %d has an answer line with nothing after its "
                                      "label, which Aiken text cannot hold"),
                                   number)});
      continue;
    }
    if (q.linesRead < kTextLines + 1 || q.key == kNoKey) {
      leftOut.push_back({keyLine, Fmt(Tr("question %d has no key that names an answer"), number)});
      continue;
    }
    if (q.key > static_cast<int>(answers.size())) {
      leftOut.push_back({keyLine, Fmt(Tr("question %d: its key names answer %d, but it has %d"),
                                      number, q.key, static_cast<int>(answers.size()))});
      continue;
    }
    exported.push_back({stem, answers, q.key, FindLabelStyle(r) == kThaiLabels});
  }
  return exported;
}

// A CSV field, quoted.
std::string CsvField(const std::string& text) {
  std::string q = "\"";
  for (char c : text) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

}  // namespace

std::string TestToAiken(const LoadedTest& test, std::vector<LineNote>& leftOut, int& written) {
  std::string out;
  const std::vector<ExportedQuestion> questions = ExportQuestions(test, leftOut);
  for (const ExportedQuestion& q : questions) {
    if (!out.empty()) out += '\n';
    for (const std::string& text : q.stem) out += displaycode::DecodeToUtf8(text) + '\n';
    for (size_t a = 0; a < q.answers.size(); ++a)
      out += std::string(1, static_cast<char>('A' + a)) + ". " +
             displaycode::DecodeToUtf8(q.answers[a]) + '\n';
    out += "ANSWER: " + std::string(1, static_cast<char>('A' + q.key - 1)) + '\n';
  }
  written = static_cast<int>(questions.size());
  return out;
}

std::string TestToCsv(const LoadedTest& test, std::vector<LineNote>& leftOut, int& written) {
  static const char* const kThai[] = {"ก", "ข", "ค", "ง", "จ"};
  std::string out = "question,answer1,answer2,answer3,answer4,answer5,key,indicators\r\n";
  const std::vector<ExportedQuestion> questions = ExportQuestions(test, leftOut);
  for (const ExportedQuestion& q : questions) {
    // The question's parts a line each, as from-csv makes a line of each;
    // its indicator codes in their own column.
    std::string text, codes;
    for (const std::string& part : q.stem) {
      const std::string utf8 = displaycode::DecodeToUtf8(part);
      if (IsIndicatorText(utf8))
        codes += (codes.empty() ? "" : " ") + utf8;
      else
        text += (text.empty() ? "" : "\n") + utf8;
    }
    out += CsvField(text);
    for (size_t a = 0; a < 5; ++a)
      out += "," + (a < q.answers.size() ? CsvField(displaycode::DecodeToUtf8(q.answers[a])) : "");
    // A Thai key labels the answers in Thai again when the CSV is read.
    out += std::string(",") +
           (q.thaiLabels ? kThai[q.key - 1] : std::string(1, static_cast<char>('A' + q.key - 1))) +
           "," + CsvField(codes) + "\r\n";
  }
  written = static_cast<int>(questions.size());
  return out;
}

}  // namespace tst
