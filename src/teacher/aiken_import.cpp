// from-aiken: an Aiken question bank into a test file.
#include <algorithm>
#include <cstdio>

#include "screen/displaycode.h"
#include "teacher/aiken.h"
#include "teacher/codec.h"
#include "teacher/i18n.h"
#include "teacher/page_room.h"
#include "teacher/thaiwrap.h"
#include "teacher/tst_files.h"
#include "testengine/question_pictures.h"

namespace tst {

namespace {

using teacher::Fmt;
using teacher::Tr;

constexpr const char* kAnswerIndent = "      ";  // under the text of an answer line

// Takes off blanks and tabs only. A carriage return stays, so ParseAiken removes it before
// trimming.
std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

size_t LeadingBlanks(std::string_view s) {
  size_t a = 0;
  while (a < s.size() && (s[a] == ' ' || s[a] == '\t')) ++a;
  return a;
}

// The length of the label that `t` begins with: a capital letter (1 byte) or
// a Thai consonant, ก to ฮ (3 bytes of UTF-8); 0 for none.
size_t LabelLength(std::string_view t) {
  if (!t.empty() && t[0] >= 'A' && t[0] <= 'Z') return 1;
  // The length is tested first, so that three bytes may be read. ข, for example, is E0 B8 82, and
  // 82 lies between the bounds 81 and AE.
  if (t.size() >= 3 && static_cast<uint8_t>(t[0]) == 0xE0 && static_cast<uint8_t>(t[1]) == 0xB8 &&
      static_cast<uint8_t>(t[2]) >= 0x81 && static_cast<uint8_t>(t[2]) <= 0xAE)
    return 3;
  return 0;
}

bool IsThaiLabel(std::string_view label) {
  return label.size() == 3;
}

// "A. text", "A) text", "ก. text": the label, and the text after it with the
// place where it begins in `t`.
bool IsAikenAnswer(const std::string& t, std::string& label, std::string& text, size_t& at) {
  const size_t n = LabelLength(t);
  // The line needs the label, its mark, one blank and at least one more byte: "A. x" has 1 + 3 = 4
  // and passes, "A.x" does not. The length test stands before the reads of t[n] and t[n + 1].
  if (n == 0 || t.size() < n + 3 || (t[n] != '.' && t[n] != ')') ||
      (t[n + 1] != ' ' && t[n + 1] != '\t'))
    return false;
  label = t.substr(0, n);
  // In "A.  text" n is 1 and one more blank follows the first, so `at` is 1 + 2 + 1 = 4, the index
  // of the first letter of the text.
  at = n + 2 + LeadingBlanks(std::string_view(t).substr(n + 2));
  text = Trim(t.substr(n + 2));
  return !text.empty();
}

// The display code of the label of answer `place` (from 1) in the style of
// the question: A to E, or ก to จ.
constexpr auto kThaiLabels = "กขคงจ"_dc;

// The label comes from the place of the answer, not from the label in the bank: answers marked A,
// C, D are written A, B, C.
std::string LabelCode(bool thai, int place) {
  if (thai && place >= 1 && place <= 5) return std::string(1, kThaiLabels.view()[place - 1]);
  return std::string(1, static_cast<char>('A' + place - 1));
}

// "ANSWER: X": what follows the colon.
bool IsAikenKey(const std::string& t, std::string& rest) {
  // The word must stand in capitals at the start. "ANSWER : B" gives "B", while "ANSWERS: B" fails
  // at the test for the colon. What follows may be empty; `finish` in ParseAiken turns that down.
  if (t.compare(0, 6, "ANSWER") != 0) return false;
  size_t i = 6;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  if (i >= t.size() || t[i] != ':') return false;
  rest = Trim(t.substr(i + 1));
  return true;
}

std::string Plural(size_t n, const char* one, const char* many) {
  return Fmt(n == 1 ? one : many, static_cast<int>(n));
}

// The display-code lines of one paragraph; false with `why` filled.
bool WrapText(const std::string& text, int line, int column, const WrapShape& shape,
              std::vector<std::string>& out, LineNote& why) {
  std::vector<TextUnit> units;
  displaycode::EncodeError err;
  // Changed in a copy, one blank for one tab, so that the columns found below still fit the line
  // in the bank.
  std::string spaced = text;
  for (char& c : spaced)
    if (c == '\t') c = ' ';  // the loader drops tabs: keep the words apart
  // Both columns count from 1, hence the - 1: text that begins at column 4 with a bad sign at its
  // third place is told as column 6.
  if (!ToUnits(spaced, units, err)) {
    // The column in the whole line: the label and blanks before the text.
    why = {line,
           Fmt(Tr("column %d: %s"), column + err.column - 1, DescribeUnencodable(err).c_str())};
    return false;
  }
  for (const TextUnit& u : units)
    if (IsSkippedByte(u.code)) {
      why = {line, Fmt(Tr("column %d: a control character, which the program drops from a test "
                          "line; take it out"),
                       column + u.column - 1)};
      return false;
    }
  int failColumn = 0;
  if (!Wrap(units, shape, out, failColumn)) {
    why = {line, Fmt(Tr("the word at column %d is too long for a line of the question page (%d "
                        "cells); shorten it or put a blank in it"),
                     column + failColumn - 1, shape.restCells)};
    return false;
  }
  return true;
}

}  // namespace

// Reads the bank line by line as a state machine. A blank line or the end of the text closes a
// question, and only one whose ANSWER line passes `finish` is kept.
std::vector<AikenQuestion> ParseAiken(std::string_view text, std::vector<LineNote>& leftOut) {
  // kSkipping: the rest of a question left out, up to the next blank line.
  enum class State { kBetween, kStem, kAnswers, kAfterKey, kSkipping };
  std::vector<AikenQuestion> questions;
  State state = State::kBetween;
  AikenQuestion q;
  // `next` is kBetween where a blank line has already ended the question, and kSkipping where
  // lines of it may still follow, so that they bring no further notes.
  auto leave = [&](int line, const std::string& why, State next) {
    leftOut.push_back({line, why});
    state = next;
  };
  auto finish = [&](int line, const std::string& keyText) {
    q.keyLine = line;
    // The label must fill the whole text: "B" has label length 1 and size 1, but "B." has size 2
    // and is refused, and so is an empty text.
    if (LabelLength(keyText) == 0 || LabelLength(keyText) != keyText.size()) {
      leave(line,
            Tr("\"ANSWER:\" must be followed by the letter of the right answer alone (A to Z, "
               "or a Thai letter such as ข)"),
            State::kSkipping);
      return;
    }
    // Keys count from 1, so 0 can stand for "no label matched". Where two answers bear the same
    // label, the first is taken.
    for (size_t i = 0; i < q.labels.size(); ++i)
      if (q.labels[i] == keyText) {
        q.key = static_cast<int>(i) + 1;
        break;
      }
    if (q.key == 0) {
      leave(
          line,
          Fmt(Tr("ANSWER names %s, which labels none of the question's answers"), keyText.c_str()),
          State::kSkipping);
      return;
    }
    if (q.answers.size() > 5) {
      // Index 5 is the sixth answer, the first that the page cannot offer, so the note points at
      // its line.
      leave(q.answerLines[5],
            Fmt(Tr("the question has %d answers, and the question page offers five at most"),
                static_cast<int>(q.answers.size())),
            State::kSkipping);
      return;
    }
    questions.push_back(q);
    state = State::kAfterKey;
  };

  int number = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    const bool lastLine = end >= text.size();
    pos = end + 1;
    ++number;
    // Must come before Trim, which leaves carriage returns alone; an empty line ending in CR LF
    // would otherwise not count as blank.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (number == 1 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);  // a BOM
    const std::string t = Trim(raw);
    // The empty piece after the last line feed is no line. A question still open at that point is
    // told after the loop.
    if (lastLine && t.empty() && raw.empty()) break;

    std::string label, answer, keyText;
    if (t.empty()) {
      if (state == State::kStem) leave(q.line, Tr("the question has no answers"), State::kBetween);
      if (state == State::kAnswers)
        leave(q.line, Tr("no \"ANSWER: X\" line after its answers"), State::kBetween);
      // This also ends kSkipping: the next line with text can start a new question.
      state = State::kBetween;
      continue;
    }
    if (state == State::kSkipping) continue;
    // A question may follow its ANSWER line without a blank line.
    if (state == State::kAfterKey) state = State::kBetween;
    // Taken from `raw`, since `t` has lost its leading blanks and the notes give columns of the
    // line as typed.
    const int indent = static_cast<int>(LeadingBlanks(raw));
    size_t at = 0;
    const bool isAnswer = IsAikenAnswer(t, label, answer, at);
    // Between questions a line such as "A. text" is no answer: it goes on to the switch and begins
    // a stem.
    if (isAnswer && (state == State::kStem || state == State::kAnswers)) {
      q.answers.push_back(answer);
      q.answerLines.push_back(number);
      // For "  B) two" the indent is 2 and `at` is 3, so the text begins at column 6.
      q.answerColumns.push_back(indent + static_cast<int>(at) + 1);
      // The first label sets the style of the whole question; later ones do not change it.
      if (q.labels.empty()) q.thaiLabels = IsThaiLabel(label);
      q.labels.push_back(label);
      state = State::kAnswers;
      continue;
    }
    if (IsAikenKey(t, keyText)) {
      if (state == State::kAnswers) {
        finish(number, keyText);
      } else {
        // Outside kStem, `q` may still hold an earlier question, so the note then takes the
        // current line.
        leave(state == State::kStem ? q.line : number,
              state == State::kStem ? Tr("the question has no answers before its ANSWER line")
                                    : Tr("an ANSWER line with no question before it"),
              State::kSkipping);
      }
      continue;
    }
    switch (state) {
      case State::kBetween:
        // Clears the answers, labels and key of the question before, which would otherwise run on
        // into this one.
        q = AikenQuestion{};
        q.line = number;
        [[fallthrough]];
      case State::kStem:
        q.stem.push_back(t);
        q.stemLines.push_back(number);
        q.stemColumns.push_back(indent + 1);
        state = State::kStem;
        break;
      // Only kAnswers arrives here, as the other states are dealt with above. An answer therefore
      // cannot go on over a second line of the bank.
      default:
        leave(number,
              Tr("this line is neither an answer (\"A. \", \"A) \" or \"ก. \") nor \"ANSWER: X\""),
              State::kSkipping);
        break;
    }
  }
  if (state == State::kStem) leftOut.push_back({q.line, Tr("the question has no answers")});
  if (state == State::kAnswers)
    leftOut.push_back({q.line, Tr("no \"ANSWER: X\" line after its answers")});
  return questions;
}

// True when there is at least one word and each begins with # and has something after it: "#12
// #34" passes; "#", "# 12" and blank text do not.
bool IsIndicatorText(std::string_view text) {
  bool any = false;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t') {
      ++i;
      continue;
    }
    if (text[i] != '#') return false;
    const size_t end = std::min(text.find_first_of(" \t", i), text.size());
    if (end == i + 1) return false;
    any = true;
    i = end;
  }
  return any;
}

// Brings loosely typed codes into the form that IsIndicatorText accepts: "12, #34" becomes "#12
// #34". A lone # is dropped, and input without codes gives an empty line.
std::string IndicatorLineOf(std::string_view codes) {
  std::string line;
  size_t i = 0;
  while (i < codes.size()) {
    if (codes[i] == ' ' || codes[i] == '\t' || codes[i] == ',' || codes[i] == '\r' ||
        codes[i] == '\n') {
      ++i;
      continue;
    }
    const size_t end = std::min(codes.find_first_of(" \t,\r\n", i), codes.size());
    std::string_view code = codes.substr(i, end - i);
    if (code.front() == '#') code.remove_prefix(1);
    if (!code.empty()) line += (line.empty() ? "#" : " #") + std::string(code);
    i = end;
  }
  return line;
}

// Builds the ten lines of one question: stem, answers, indicator lines, empty lines up to nine,
// then the key. When it returns false, `lines` may hold part of the layout and must not be used.
bool LayOutQuestion(const AikenQuestion& q, std::vector<std::string>& lines, LineNote& why) {
  lines.clear();
  std::vector<std::string> codeLines;  // after the answers
  for (size_t p = 0; p < q.stem.size(); ++p) {
    WrapShape shape;
    shape.firstMayLookLikeAnswer = p == 0;  // line 1 is never taken for an answer
    shape.firstCells = shape.restCells = kQuestionCells;
    shape.bytes = kWrittenLineBytes;
    // The first paragraph stays question text even if it looks like codes.
    const bool codes = p > 0 && IsIndicatorText(q.stem[p]);
    if (!WrapText(q.stem[p], q.stemLines[p], q.stemColumns[p], shape, codes ? codeLines : lines,
                  why))
      return false;
  }
  for (size_t a = 0; a < q.answers.size(); ++a) {
    WrapShape shape;
    shape.firstPrefix = LabelCode(q.thaiLabels, static_cast<int>(a) + 1) + ". ";
    shape.restPrefix = kAnswerIndent;
    shape.firstCells = kAnswerCells;
    // Only the line with the label counts as an answer line; the lines wrapped below it are
    // measured as question lines.
    shape.restCells = kQuestionCells;
    shape.bytes = kWrittenLineBytes;
    if (!WrapText(q.answers[a], q.answerLines[a], q.answerColumns[a], shape, lines, why))
      return false;
  }
  lines.insert(lines.end(), codeLines.begin(), codeLines.end());
  constexpr size_t kTextLineCount = 9;
  if (lines.size() > kTextLineCount) {
    why = {q.line, Fmt(Tr("the question with its answers needs %d lines of the question page, "
                          "which has nine; shorten it"),
                       static_cast<int>(lines.size()))};
    return false;
  }
  // The key has to land on line ten: a stem of three lines with four answers uses seven, so two
  // empty lines follow.
  lines.resize(kTextLineCount);
  lines.push_back(LabelCode(q.thaiLabels, q.key));
  return true;
}

namespace {

// A picture at the left ("@NAME") covers the lines below it: when its file is
// in `folder`, empty lines from the end of the question go under it, as many
// as it needs and the nine lines allow.
void MakeRoomForPicture(std::vector<std::string>& lines, const std::string& folder) {
  QuestionRecord record;
  for (int k = 1; k <= kTextLines; ++k) record.Lines[k].Assign(lines[k - 1]);
  const PictureLine at = FindPictureLine(record);
  if (at.line == 0 || at.right) return;
  QuestionPicture picture;
  PictureDamage damage;
  if (ReadPictureFile(folder, at.name, picture, damage) != PictureFileState::kRead) return;
  const int width = picture.colour.width, height = picture.colour.height;
  // Only these lines can be given up without losing text. The key, at index kTextLines, is not
  // among them.
  int empty = 0;  // at the end of the nine lines
  while (empty < kTextLines && lines[kTextLines - 1 - empty].empty()) ++empty;
  // Tries 0, 1, 2 and so on, so the picture gets the fewest lines with which it fits. If no number
  // will do, the question stays as it was.
  for (int more = 0; more <= empty; ++more) {
    QuestionRecord moved = record;
    for (int k = kTextLines; k > at.line + more; --k) moved.Lines[k] = moved.Lines[k - more];
    for (int k = at.line + 1; k <= at.line + more; ++k) moved.Lines[k].Clear();
    if (FitOf(moved, at, width, height, false) != PictureFit::kFits) continue;
    lines.insert(lines.begin() + at.line, more, std::string());
    // The insertion pushed `more` empty lines past the ninth, in front of the key. Taking them out
    // brings the key back to index kTextLines.
    lines.erase(lines.begin() + kTextLines, lines.begin() + kTextLines + more);
    return;
  }
}

}  // namespace

std::string QuestionsToTest(const std::vector<AikenQuestion>& questions,
                            std::vector<LineNote>& leftOut, std::vector<LineNote>& notes,
                            int& written, const std::string* pictureFolder) {
  written = 0;
  std::string test;
  for (size_t i = 0; i < questions.size(); ++i) {
    const AikenQuestion& q = questions[i];
    // Counts questions written, so those left out use up no place. With 52 good questions and a
    // limit of 50, this stops at i = 50: the text speaks of 1 question after it, and the number in
    // the note is 2.
    if (written == kMaxQuestions) {
      leftOut.push_back({q.line,
                         Plural(questions.size() - i - 1,
                                Tr("a test holds 50 questions at most: this one and the %d "
                                   "question after it; put them in a second file"),
                                Tr("a test holds 50 questions at most: this one and the %d "
                                   "questions after it; put them in a second file")),
                         static_cast<int>(questions.size() - i)});
      break;
    }
    std::vector<std::string> lines;
    LineNote why;
    if (!LayOutQuestion(q, lines, why)) {
      leftOut.push_back(why);
      continue;
    }
    if (pictureFolder != nullptr) MakeRoomForPicture(lines, *pictureFolder);
    // Such a question is still written; this is a note and not a reason to leave it out.
    if (q.answers.size() < 3)
      notes.push_back({q.line, Plural(q.answers.size(),
                                      Tr("the question has %d answer: the page shows answer "
                                         "boxes and labels only for three to five"),
                                      Tr("the question has %d answers: the page shows answer "
                                         "boxes and labels only for three to five"))});
    for (const std::string& line : lines) test += line + "\n";
    ++written;
  }
  return test;
}

// `leftOut` receives the notes of the parser first and those of the layout after them, so its line
// numbers need not ascend.
std::string AikenToTest(std::string_view aiken, std::vector<LineNote>& leftOut,
                        std::vector<LineNote>& notes, int& written,
                        const std::string* pictureFolder) {
  const std::vector<AikenQuestion> questions = ParseAiken(aiken, leftOut);
  return QuestionsToTest(questions, leftOut, notes, written, pictureFolder);
}

}  // namespace tst
