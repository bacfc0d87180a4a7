// to-aiken: a test file, as the program reads it, into Aiken text.
#include <cstdio>

#include "aiken.h"
#include "screen/displaycode.h"
#include "testengine/questionpage.h"
#include "tst_files.h"

namespace tst {

namespace {

// Test texts hold one byte per character; the table gives its Unicode character, which is compared
// with the Thai range.
bool IsThaiCode(uint8_t code) {
  const char32_t ch = displaycode::kCharOfCode[code];
  return ch >= 0x0E01 && ch <= 0x0E5B;
}

// Trims only the sides asked for. The left end never passes the right one, so a text of blanks
// gives an empty one.
std::string TrimBlanks(std::string_view s, bool left, bool right) {
  size_t a = 0, b = s.size();
  if (left)
    while (a < b && s[a] == ' ') ++a;
  if (right)
    while (b > a && s[b - 1] == ' ') --b;
  return std::string(s.substr(a, b - a));
}

// Two lines of one text as one: a line broken at a blank kept it at its
// end, and Thai broken between two words needs none; elsewhere the break
// stood for a blank.
void JoinLine(std::string& text, const std::string& more) {
  // An empty line adds nothing, not even a blank; this also makes front() below valid.
  if (more.empty()) return;
  // "ab" and "cd" become "ab cd", and "ab " and "cd" the same, without a second blank. Thai
  // followed by Thai is joined directly, Thai followed by a Latin letter gets a blank. The casts
  // matter because char may be signed and the codes index a table.
  if (!text.empty() && text.back() != ' ' &&
      !(IsThaiCode(static_cast<uint8_t>(text.back())) &&
        IsThaiCode(static_cast<uint8_t>(more.front()))))
    text += ' ';
  text += more;
}

}  // namespace

// Each question is checked in full before any of it is added to the output, so one left out leaves
// no half-written text behind.
std::string TestToAiken(const LoadedTest& test, std::vector<LineNote>& leftOut, int& written) {
  written = 0;
  std::string out;
  for (size_t n = 0; n < test.questions.size(); ++n) {
    const LoadedQuestion& q = test.questions[n];
    const QuestionRecord& r = q.record;
    const std::string name = "question " + std::to_string(n + 1);
    std::string stem;
    std::vector<std::string> answers;
    for (int k = 1; k <= kTextLines; ++k) {
      const LenString<kLineBytes>& line = r.Lines[k];
      if (k >= 2 && IsAnswerLine(line)) {
        // Drops the two bytes of the label. Blanks at the end stay for now, because JoinLine reads
        // them as the place where the line was broken.
        answers.push_back(TrimBlanks(line.view().substr(2), true, false));
        continue;
      }
      // Blanks before a further line are its indent (or the blank that keeps
      // question text from looking like an answer line).
      const std::string text = TrimBlanks(line.view(), k >= 2, false);
      // Lines after an answer go on with it.
      JoinLine(answers.empty() ? stem : answers.back(), text);
    }
    // Only now, with all lines joined, can the blanks at the end go.
    stem = TrimBlanks(stem, true, true);
    for (std::string& a : answers) a = TrimBlanks(a, false, true);

    const int line = q.lines[1].physicalLine;
    // The last line read, which is the key's line when the record is complete.
    const int keyLine = q.lines[q.linesRead].physicalLine;
    if (stem.empty()) {
      leftOut.push_back({line, name + " has no question text"});
      continue;
    }
    if (answers.empty()) {
      leftOut.push_back({line, name + " has no answer lines"});
      continue;
    }
    // A complete record is its text lines plus one for the key; a shorter one has no key to read.
    if (q.linesRead < kTextLines + 1 || q.key == kNoKey) {
      leftOut.push_back({keyLine, name + " has no key that names an answer"});
      continue;
    }
    // Keys count from 1, so key 4 with three answers points past the last and the question is left
    // out.
    if (q.key > static_cast<int>(answers.size())) {
      leftOut.push_back({keyLine, name + ": its key names answer " + std::to_string(q.key) +
                                      ", but it has " + std::to_string(answers.size())});
      continue;
    }
    // A blank line separates questions; none stands before the first.
    if (!out.empty()) out += '\n';
    // Decoding comes last, since the joining above compares single bytes.
    out += displaycode::DecodeToUtf8(stem) + '\n';
    for (size_t a = 0; a < answers.size(); ++a)
      out += std::string(1, static_cast<char>('A' + a)) + ". " +
             displaycode::DecodeToUtf8(answers[a]) + '\n';
    // Key 1 is A, so key 3 gives 'A' + 2 = C, the letter the loop above gave the third answer.
    out += "ANSWER: " + std::string(1, static_cast<char>('A' + q.key - 1)) + '\n';
    ++written;
  }
  return out;
}

int RunToAiken(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    std::fputs("usage: khosob-tst to-aiken IN.TST OUT.txt\n", stderr);
    return 2;
  }
  const std::string& in = args[0];
  const std::string& out = args[1];
  const LoadedTest test = ReadAsProgram(in);
  if (!test.readable) {
    std::fprintf(stderr, "khosob-tst: %s: %s\n", in.c_str(), test.error.c_str());
    return 2;
  }
  std::vector<LineNote> leftOut;
  int written = 0;
  const std::string text = TestToAiken(test, leftOut, written);
  for (const LineNote& n : leftOut)
    std::fprintf(stderr, "%s:%d: question left out: %s\n", in.c_str(), n.line, n.message.c_str());
  if (test.empty)
    std::fprintf(stderr,
                 "%s:%d: the program finds this test empty (a blank line where question %d "
                 "must begin); the questions before it are written (khosob-tst check says more)\n",
                 in.c_str(), test.emptyLine, test.emptyQuestion);
  // Leaves before the output is opened, so an existing file is kept.
  if (written == 0) {
    std::fprintf(stderr, "khosob-tst: %s: no question to write; nothing was written\n", in.c_str());
    return 1;
  }
  std::string error;
  if (!WriteWhole(out, text, in, error)) {
    std::fprintf(stderr, "khosob-tst: %s\n", error.c_str());
    return 2;
  }
  return leftOut.empty() && !test.empty ? 0 : 1;
}

}  // namespace tst
