/*
 * Checks a loaded test for what would make the program show it wrongly, and words each problem as
 * a finding with its line in the file. Checker makes the findings from two sources: the raw bytes
 * and the questions as the loader split them. One line too many or too few moves everything behind
 * it, so the checks on the whole file run first and record where the questions fall out of step;
 * the checks on single questions then keep quiet past that place. CheckTestFile adds the checks
 * that need the classroom settings and the pictures, and PrintReport writes the result with a
 * closing summary.
 */
#include "teacher/check.h"

#include <algorithm>
#include <cstdio>

#include "screen/displaycode.h"
#include "screen/text.h"
#include "teacher/check_pictures.h"
#include "teacher/check_under_settings.h"
#include "teacher/i18n.h"
#include "teacher/page_room.h"
#include "teacher/test_name.h"
#include "testengine/questionpage.h"

namespace tst {

namespace {

using teacher::Fmt;
using teacher::Tr;

// Kept in one place because many findings end with this rule and have to word it alike.
const char* EveryQuestion() {
  return Tr("every question is ten lines: nine of text, then its key line");
}

// 11, 12 and 13 are tested before the last digit: 12 gives "12th", while 22 goes by its 2 and
// gives "22nd".
std::string Ordinal(int n) {
  const int lastTwo = n % 100, last = n % 10;
  const char* format = (lastTwo >= 11 && lastTwo <= 13) ? Tr("%dth")
                       : last == 1                      ? Tr("%dst")
                       : last == 2                      ? Tr("%dnd")
                       : last == 3                      ? Tr("%drd")
                                                        : Tr("%dth");
  return Fmt(format, n);
}

// Display-code text quoted as UTF-8, shortened where it is long.
std::string Quote(std::string_view codes, size_t most = 40) {
  // `most` counts display codes, not bytes of UTF-8; the text is decoded only after the cut.
  std::string_view shown = codes;
  bool cut = false;
  if (shown.size() > most) {
    size_t end = most;
    // Keep the marks of the last letter with it.
    while (end < shown.size() && IsOverlayCode(static_cast<uint8_t>(shown[end]))) ++end;
    // The marks may have used up the rest. With 41 codes of which the last is a mark, `end` moves
    // from 40 to 41, all is shown and no "…" is added.
    cut = end < shown.size();
    shown = shown.substr(0, end);
  }
  return "\"" + displaycode::DecodeForTrace(shown) + (cut ? "…" : "") + "\"";
}

std::string QuoteByte(uint8_t b) {
  return Quote(std::string_view(reinterpret_cast<char*>(&b), 1));
}

// The kind of an answer label: 1 digits, 2 capitals, 3 small letters, 4 Thai.
int LabelKind(uint8_t b) {
  // A byte of no other kind counts as Thai, so callers must pass the first byte of a line that
  // IsAnswerLine accepted.
  if (b >= '1' && b <= '5') return kDigitLabels;
  if (b >= 'A' && b <= 'E') return kCapitalLabels;
  if (b >= 'a' && b <= 'e') return kSmallLabels;
  return kThaiLabels;
}

const char* KindName(int kind) {
  switch (kind) {
    case kDigitLabels:
      return Tr("digits");
    case kCapitalLabels:
      return Tr("capital letters");
    case kSmallLabels:
      return Tr("small letters");
    default:
      return Tr("Thai letters");
  }
}

// The labels the page shows for a row of `answers`.
std::string RowLabels(LabelStyle style, int answers) {
  // UTF-8 strings, since the row goes straight into a message and is not decoded like the text in
  // Quote.
  static const char* const kThai[] = {"ก", "ข", "ค", "ง", "จ"};
  std::string row;
  // The cap keeps the index inside kThai when a question has more answer lines than the page
  // offers. The labels are parted by single blanks, on which Answers relies to pick out the last
  // one.
  for (int i = 0; i < answers && i < kMaxAnswers; ++i) {
    if (i > 0) row += ' ';
    switch (style) {
      case kDigitLabels:
        row += static_cast<char>('1' + i);
        break;
      case kCapitalLabels:
        row += static_cast<char>('A' + i);
        break;
      case kSmallLabels:
        row += static_cast<char>('a' + i);
        break;
      default:
        row += kThai[i];
        break;
    }
  }
  return row;
}

// The label a sixth answer would have in each style: ฉ, F, f, 6.
bool IsLabelBeyondTheFifth(uint8_t b) {
  // A constant of its own: Emscripten's clang cannot take the literal inside
  // a static's initializer.
  constexpr auto kThaiSixth = "ฉ"_dc;
  return b == static_cast<uint8_t>(kThaiSixth[0]) || b == 'F' || b == 'f' || b == '6';
}

// An empty line passes as well.
bool OnlyBlanks(const LenString<kLineBytes>& line) {
  for (int i = 0; i < line.length(); ++i)
    if (line[i] != ' ') return false;
  return true;
}

// A physical line that the loader cut into more than one line.
bool WasSplit(const LoadedTest& test, int physicalLine) {
  // Index 0 is no line, since physical lines count from 1; a number outside the vector gives false
  // and is not read.
  if (physicalLine <= 0 || physicalLine >= static_cast<int>(test.physical.size())) return false;
  const auto& pieces = test.physical[physicalLine];
  return pieces.size() >= 2 && pieces[0].cut;
}

// The file is UTF-8 text with Thai in it, not the display code: the line of
// the first Thai letter, or 0.
int Utf8ThaiLine(const std::string& raw) {
  size_t pos = 0;
  int line = 1, firstThai = 0;
  while (pos < raw.size()) {
    const char32_t cp = displaycode::NextCodePoint(raw, pos);
    // One sequence that does not decode settles it: the file is not UTF-8, even if Thai letters
    // were found before it. A file of plain ASCII decodes but also gives 0, as it has no Thai.
    if (cp == displaycode::kNone) return 0;
    if (cp == '\n') ++line;
    if (cp >= 0x0E01 && cp <= 0x0E5B && firstThai == 0) firstThai = line;
  }
  return firstThai;
}

// Where physical line `line` (from 1) begins in `raw`.
size_t LineStart(const std::string& raw, int line) {
  // Steps past each line feed as it counts it, so `pos` ends on the first byte of the line. A line
  // beyond the end gives raw.size().
  size_t pos = 0;
  for (int l = 1; l < line && pos < raw.size(); ++pos)
    if (raw[pos] == '\n') ++l;
  return pos;
}

// The bytes that the loader keeps of the line that begins at `pos`, without
// its line feed, and where the first tab stood in them (npos for none).
std::string KeptLine(const std::string& raw, size_t pos, size_t& firstTab) {
  std::string kept;
  firstTab = std::string::npos;
  for (; pos < raw.size() && raw[pos] != '\n'; ++pos) {
    const uint8_t c = static_cast<uint8_t>(raw[pos]);
    // At the very start of the file the byte is not taken for an end mark, hence pos > 0.
    if (c == 0x1A && pos > 0) break;  // the end mark
    // The tab itself is not counted, so this is the index in `kept` at which the two sides of the
    // tab meet.
    if (c == '\t' && firstTab == std::string::npos) firstTab = kept.size();
    // A byte A0 is turned into an ordinary blank, so the tests for ' ' in this file cover it too.
    if (!IsSkippedByte(c)) kept.push_back(c == 0xA0 ? ' ' : static_cast<char>(c));
  }
  return kept;
}

// One run over one test. The whole-file checks leave their results in the firstLong fields and in
// stepQuestion_, and the checks on single questions read them, so the order in Run matters. It
// holds a reference to the test, which has to outlive it.
class Checker {
 public:
  Checker(const LoadedTest& test, bool help) : test_(test), help_(help) {
    lineStarts_.push_back(0);  // no line 0
    lineStarts_.push_back(0);
    // Each line feed opens an entry, also one at the very end of the file, so the list can end
    // with an empty line.
    for (size_t i = 0; i < test_.raw.size(); ++i)
      if (test_.raw[i] == '\n') lineStarts_.push_back(i + 1);
  }

  // LongLines has to come before FindStepOut and Question, which read firstLongQuestion_, and
  // FindStepOut before Question, which reads stepQuestion_. The sort comes last, because
  // firstLongFinding_ is an index into findings_ that sorting would make wrong.
  std::vector<Finding> Run() {
    if (const int line = Utf8ThaiLine(test_.raw)) {
      Add(line,
          Tr("this file is UTF-8 text, not the display code the program reads: the program would "
             "show its Thai as other signs and count each Thai letter as three characters; encode "
             "it first (khosob-tst encode FILE.txt FILE.TST) and check the encoded file"));
      // Returns with this finding alone: the loader took the bytes for display code, so lengths,
      // labels and keys judged from them would mean nothing.
      return findings_;
    }
    CarriageReturns();
    Tabs();
    LongLines();
    EmptyStart();
    Limit();
    FindStepOut();
    for (size_t n = 0; n < test_.questions.size(); ++n)
      Question(static_cast<int>(n) + 1, test_.questions[n], n + 1 == test_.questions.size());
    TellWhatFollowsTheFirstLongLine();
    // Stable, so findings on the same line keep the order in which the checks made them.
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings_;
  }

 private:
  void Add(int line, std::string message) { findings_.push_back({line, std::move(message)}); }

  // Physical line `line` (from 1) as the loader keeps it, without the blanks
  // at its end; empty past the end of the file.
  std::string Kept(int line) const {
    if (line < 1 || line >= static_cast<int>(lineStarts_.size())) return {};
    size_t tab = 0;
    std::string kept = KeptLine(test_.raw, lineStarts_[line], tab);
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    return kept;
  }
  // A line that holds a key and nothing else: "ข", "B", "b.".
  bool HoldsKeyAlone(int line) const {
    const std::string kept = Kept(line);
    // At most a label and a full stop. "b." passes; " b" has two bytes with no full stop in second
    // place and fails, as does a line of text.
    if (kept.empty() || kept.size() > 2 || (kept.size() == 2 && kept[1] != '.')) return false;
    return KeyNumberOf(static_cast<uint8_t>(kept[0])) != kNoKey;
  }
  static bool LooksLikeAnswer(const std::string& kept) {
    return IsAnswerLine(LenString<kLineBytes>(std::string_view(kept)));
  }

  // A question of more or fewer than nine lines of text before its key
  // (a line broken in two, a line deleted) moves every line after it: each
  // later key line then holds text, and the file seems to end inside a
  // question. Found where a key line holds no key but a key stands alone a
  // line or two away, and the next question's key stands as far from its
  // place too (or the file ends there): told once, at the line that moved
  // the rest, and the questions after it are not judged one by one.
  void FindStepOut() {
    // Pages of a help file have no key to look for, and an empty test has its own finding.
    if (help_ || test_.empty) return;
    for (size_t i = 0; i < test_.questions.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      const LoadedQuestion& q = test_.questions[i];
      // Questions before the first long line are still searched; from that line on, the shift has
      // a known cause.
      if (firstLongQuestion_ != 0 && n >= firstLongQuestion_) return;  // told with the long line
      if (q.linesRead < kTextLines + 1) return;  // the file ends inside it: told as such
      const int first = q.lines[1].physicalLine, keyLine = q.lines[kTextLines + 1].physicalLine;
      // A key in its place means that the question is in step, so the search goes on to the next
      // one.
      if (HoldsKeyAlone(keyLine)) continue;
      // Looks up to three lines away, nearest first, and at each distance below the place before
      // above it.
      for (int d = 1; d <= 3; ++d) {
        const int later = keyLine + d;  // the key pushed down: lines too many
        if (HoldsKeyAlone(later) &&
            (HoldsKeyAlone(later + kTextLines + 1) || !TextFrom(test_.raw, later + 1))) {
          TellLinesTooMany(n, q, d, later);
          return;
        }
        const int earlier = keyLine - d;  // the key pulled up: lines missing
        if (earlier > first && !Kept(keyLine).empty() && HoldsKeyAlone(earlier) &&
            HoldsKeyAlone(earlier + kTextLines + 1)) {
          TellLinesTooFew(n, q, d, earlier);
          return;
        }
      }
    }
  }

  // Where the key stands `d` lines below its place: the line that looks like
  // the rest of the line before it, when one alone does.
  int BrokenLine(const LoadedQuestion& q, int keyAt) const {
    // Two tallies: each line with text that follows a line with text and is no answer itself, and
    // among these the ones right after an answer line.
    int any = 0, anyCount = 0, afterAnswer = 0, afterAnswerCount = 0;
    for (int p = q.lines[1].physicalLine + 1; p < keyAt; ++p) {
      const std::string line = Kept(p), before = Kept(p - 1);
      if (line.empty() || before.empty() || LooksLikeAnswer(line)) continue;
      any = p;
      ++anyCount;
      if (LooksLikeAnswer(before)) {
        afterAnswer = p;
        ++afterAnswerCount;
      }
    }
    return afterAnswerCount == 1 ? afterAnswer : anyCount == 1 ? any : 0;
  }

  void TellLinesTooMany(int n, const LoadedQuestion& q, int d, int keyAt) {
    // From here on Question leaves out the key check for this question and judges later ones only
    // by their widths.
    stepQuestion_ = n;
    const int keyLine = q.lines[kTextLines + 1].physicalLine;
    // Only for one line too many: with two or three, no single line would explain the shift.
    const int broken = d == 1 ? BrokenLine(q, keyAt) : 0;
    const std::string name = Named(n), key = Quote(Kept(keyAt));
    std::string what =
        d == 1 ? Fmt(Tr("%s has %d lines of text before its key %s (line %d), one more than nine: "
                        "the program reads line %d, the last of its text, as its key line, and "
                        "every line after it stands one place lower"),
                     name.c_str(), kTextLines + 1, key.c_str(), keyAt, keyLine)
               : Fmt(Tr("%s has %d lines of text before its key %s (line %d), %d more than nine: "
                        "the program reads line %d, a line of its text, as its key line, and "
                        "every line after it stands lower"),
                     name.c_str(), kTextLines + d, key.c_str(), keyAt, d, keyLine);
    what += WhatFollows(n);
    what += broken != 0
                ? Fmt(Tr("; line %d looks like the rest of line %d, broken in two: join the two "
                         "lines, or take another line out of %s: %s"),
                      broken, broken - 1, name.c_str(), EveryQuestion())
            : d == 1 ? Fmt(Tr("; take one line out of %s (a line broken in two, or an empty line "
                              "too many): %s"),
                           name.c_str(), EveryQuestion())
                     : Fmt(Tr("; take %d lines out of %s (a line broken in pieces, or empty lines "
                              "too many): %s"),
                           d, name.c_str(), EveryQuestion());
    // Points at the line to join where one was found, otherwise at the first line of the question,
    // as the surplus line may be anywhere in it.
    Add(broken != 0 ? broken : q.lines[1].physicalLine, what);
  }

  // The counterpart of TellLinesTooMany for a key `d` lines above its place; with d = 2 the
  // question has 9 - 2 = 7 lines of text.
  void TellLinesTooFew(int n, const LoadedQuestion& q, int d, int keyAt) {
    stepQuestion_ = n;
    const int keyLine = q.lines[kTextLines + 1].physicalLine;
    std::string what =
        Fmt(Tr("%s has only %d lines of text before its key %s (line %d), where nine must be: the "
               "program reads line %d, the first line of the next %s, as its key line, and every "
               "line after it stands higher than its place"),
            Named(n).c_str(), kTextLines - d, Quote(Kept(keyAt)).c_str(), keyAt, keyLine,
            Noun().c_str());
    what += WhatFollows(n);
    what += d == 1 ? Fmt(Tr("; add an empty line to %s before its key line: %s"), Named(n).c_str(),
                         EveryQuestion())
                   : Fmt(Tr("; add %d empty lines to %s before its key line: %s"), d,
                         Named(n).c_str(), EveryQuestion());
    // Told at the key line, because the missing empty lines go in just before it.
    Add(keyAt, what);
  }

  // What the program makes of the questions after question `n`, read out of
  // step.
  std::string WhatFollows(int n) const {
    // Returns a tail that begins with ";" for the caller to add to its finding, or nothing when no
    // question follows.
    const int from = n + 1;
    int shown = 0, noRightAnswer = 0, cutShort = 0;
    // Questions are numbered from 1 and the vector from 0, so index n is already the question
    // after number n.
    for (size_t i = static_cast<size_t>(n); i < test_.questions.size(); ++i) {
      const LoadedQuestion& q = test_.questions[i];
      ++shown;
      if (q.linesRead < kTextLines + 1) {
        ++cutShort;
        continue;
      }
      const int answers = std::min(CountAnswerLines(q.record), kMaxAnswers);
      // Counts a key that names no answer and a key past the last answer, since in both cases no
      // choice can be right. The answers are capped at the number the page offers.
      if (q.key == kNoKey || q.key > answers) ++noRightAnswer;
    }
    if (shown == 0) return {};
    std::string what = Fmt(shown == 1 ? Tr("; as the program reads it, %d %s follows from %s %d on")
                                      : Tr("; as the program reads it, %d %s follow from %s %d on"),
                           shown, (shown == 1 ? Noun() : Nouns()).c_str(), Noun().c_str(), from);
    if (noRightAnswer > 0)
      what += Fmt(Tr(", %d of them with no right answer (their key lines hold other text)"),
                  noRightAnswer);
    if (cutShort > 0) what += Tr(", and the file ends inside the last one");
    return what;
  }

  // After a line cut in two, every line after it stands one place lower:
  // what the program then makes of the questions from there on is told once,
  // with that line, rather than as a finding for each key line out of step.
  bool OutOfStep(int n, const LoadedQuestion& q) const {
    if (firstLongQuestion_ == 0) return false;
    // The question with the cut line counts too if any of its lines was read after that line. If
    // the cut line is its key line, the tenth, then linesRead is 10 and not above 10, and that
    // question is still in step.
    return n > firstLongQuestion_ || (n == firstLongQuestion_ && q.linesRead > firstLongLineOf_);
  }

  void TellWhatFollowsTheFirstLongLine() {
    // An empty test gets its own finding on what the program shows, so nothing about following
    // questions is added.
    if (firstLongFinding_ < 0 || test_.empty) return;
    int from = 0, shown = 0, noRightAnswer = 0, cutShort = 0;
    for (size_t n = 0; n < test_.questions.size(); ++n) {
      const LoadedQuestion& q = test_.questions[n];
      if (!OutOfStep(static_cast<int>(n) + 1, q)) continue;
      if (from == 0) from = static_cast<int>(n) + 1;
      ++shown;
      if (q.linesRead < kTextLines + 1) {
        ++cutShort;
        continue;
      }
      const int answers = std::min(CountAnswerLines(q.record), kMaxAnswers);
      // Help pages have no right answer to miss, so only their number and a cut-off end are told.
      if (!help_ && (q.key == kNoKey || q.key > answers)) ++noRightAnswer;
    }
    if (from == 0) return;
    std::string what = Fmt(shown == 1 ? Tr("; as the program reads it, %d %s follows from %s %d on")
                                      : Tr("; as the program reads it, %d %s follow from %s %d on"),
                           shown, (shown == 1 ? Noun() : Nouns()).c_str(), Noun().c_str(), from);
    if (noRightAnswer > 0)
      what += Fmt(Tr(", %d of them with no right answer (their key lines hold other text)"),
                  noRightAnswer);
    if (cutShort > 0) what += Tr(", and the file ends inside the last one");
    // Added to the finding of the long line itself, so cause and effects are read together.
    findings_[firstLongFinding_].message += what;
  }

  // Help files reach the same checks as tests, so the messages take this word from here and do not
  // spell out "question".
  std::string Noun() const { return help_ ? Tr("page") : Tr("question"); }
  std::string Nouns() const { return help_ ? Tr("pages") : Tr("questions"); }
  // "question 3", "page 3"
  std::string Named(int n) const { return Fmt("%s %d", Noun().c_str(), n); }

  void CarriageReturns() {
    const std::string& raw = test_.raw;
    int line = 1, first = 0, places = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
      const char c = raw[i];
      // Nothing after the end mark is looked at. As in KeptLine, the first byte of the file is not
      // taken for one.
      if (c == 0x1A && i > 0) break;
      if (c == '\n') ++line;
      if (c != '\r' || i + 1 >= raw.size()) continue;
      const char next = raw[i + 1];
      // A row such as CR CR LF is passed over, because what comes after the first return here is
      // no text that would run on in the line. A return as the last byte of the file is passed
      // over by the test before this one.
      if (next == '\n' || next == '\r' || next == 0x1A) continue;
      if (first == 0) first = line;
      // Each place is counted but only the first gets a line number: three places give one finding
      // with "(and 2 more in the file)".
      ++places;
    }
    if (first == 0) return;
    const std::string more =
        places > 1 ? Fmt(Tr(" (and %d more in the file)"), places - 1) : std::string();
    Add(first, Fmt(Tr("a carriage return with no line feed after it%s: the program ends a line "
                      "only at a line feed, so the text after it runs on in the same line; save "
                      "the file with ordinary line ends (LF or CR LF)"),
                   more.c_str()));
  }

  // The loader drops a tab as if it were not there: the words on either
  // side run together, and a label loses the blank after its full stop.
  void Tabs() {
    bool first = true;
    size_t start = 0;  // of line p
    for (int p = 1; p < static_cast<int>(test_.physical.size()); ++p) {
      size_t tab = 0;
      // Called for each line, also for those skipped below, with `start` moved on in step, so that
      // it stays the start of line p.
      const std::string kept = KeptLine(test_.raw, start, tab);
      start = test_.raw.find('\n', start);
      start = start == std::string::npos ? test_.raw.size() : start + 1;
      if (test_.physical[p].empty() || tab == std::string::npos) continue;  // never read, or no tab
      // Shows up to 20 codes before the place where the tab stood: with the tab at 30 the
      // quotation begins at 10. The loop below then steps back from a mark to the letter that
      // carries it.
      size_t from = tab > 20 ? tab - 20 : 0;
      while (from > 0 && IsOverlayCode(static_cast<uint8_t>(kept[from]))) --from;
      const std::string shown = (from > 0 ? "…" : "") + Quote(std::string_view(kept).substr(from));
      // Where tabs stand on many lines, the first says it all.
      Add(p, first ? Fmt(Tr("a tab, which the program drops as if it were not there, so the "
                            "text on either side runs together: this line shows as %s; write a "
                            "blank instead of the tab"),
                         shown.c_str())
                   : Fmt(Tr("a tab here too: this line shows as %s"), shown.c_str()));
      first = false;
    }
  }

  void LongLines() {
    for (int p = 1; p < static_cast<int>(test_.physical.size()); ++p) {
      if (!WasSplit(test_, p)) continue;
      const auto& pieces = test_.physical[p];
      // Adding up the pieces gives the length of the whole physical line, however many lines it
      // was cut into.
      int kept = 0;
      for (const LoadedLine& piece : pieces) kept += piece.keptBytes;
      const LoadedLine& first = pieces[0];
      if (firstLongQuestion_ == 0) {
        firstLongQuestion_ = first.question;
        firstLongLineOf_ = first.lineInRecord;
        // Taken before Add, so the size is the index that the new finding is about to get.
        // TellWhatFollowsTheFirstLongLine needs it to extend the message.
        firstLongFinding_ = static_cast<int>(findings_.size());
      }
      // The place of the first piece is named, as that is where the physical line begins in the
      // question.
      const std::string where =
          first.lineInRecord == kTextLines + 1
              ? Fmt(Tr("the key line of %s"), Named(first.question).c_str())
              : Fmt(Tr("line %d of %s"), first.lineInRecord, Named(first.question).c_str());
      // At exactly the limit no text is left over, yet the line end is read as a line of its own.
      // A line of 130 characters instead leaves 130 - 120 = 10 for the next one.
      const std::string rest =
          kept == kLineBytes
              ? std::string(Tr("reads the line end after them as one more, blank line"))
              : Fmt(Tr("reads the other %d as the next line"), kept - kLineBytes);
      const std::string mend =
          kept == kLineBytes
              ? std::string(Tr("shorten it to 119 characters or fewer"))
              : Fmt(Tr("break it into lines of at most 119 characters, keeping every %s at ten "
                       "lines"),
                    Noun().c_str());
      Add(p, Fmt(Tr("this line (%s) holds %d characters, every Thai vowel and tone mark counted: "
                    "the program ends a line after 120 and %s, so every line after it moves down "
                    "one place and the %s from here on are read out of step; %s"),
                 where.c_str(), kept, rest.c_str(), Nouns().c_str(), mend.c_str()));
    }
  }

  // Tells one cause only, from the most particular to the general: no text at all, a blank first
  // line, the empty rest of a cut line, a blank line after the last key, and last a blank line
  // between two questions.
  void EmptyStart() {
    if (!test_.empty) return;
    const int q = test_.emptyQuestion, line = test_.emptyLine;
    // What the program makes of the whole file.
    std::string none =
        Fmt(Tr("the program stops reading here and takes the whole test for empty: it shows none "
               "of its %s"),
            Nouns().c_str());
    // With q = 4, the 3 questions before the blank line are lost as well.
    if (q > 1) none += Fmt(Tr(", not even the %d before this line"), q - 1);
    none += Tr(", only its empty-test message");
    if (q == 1 && !TextFrom(test_.raw, 1)) {
      Add(1, Fmt(Tr("the file holds no text: the program takes the test for empty and shows only "
                    "its empty-test message; write the %s, %s"),
                 Nouns().c_str(), EveryQuestion()));
      return;
    }
    if (q == 1) {
      Add(line,
          Fmt(Tr("the file begins with a blank line: %s; delete the blank line"), none.c_str()));
      return;
    }
    // Asked before the case of a blank line at the end, because here there is no blank line to
    // delete: the remedy is to shorten the line.
    if (test_.emptyAfterCut) {
      Add(line, Fmt(Tr("%s must begin after the 120 characters of this line, and the program "
                       "reads the empty rest of the line as a blank line: %s; shorten the line "
                       "to 119 characters or fewer"),
                    Named(q).c_str(), none.c_str()));
      return;
    }
    if (!TextFrom(test_.raw, line + 1)) {
      Add(line, Fmt(Tr("a blank line after the last key line, where %s would begin: %s; delete "
                       "it: nothing may follow the last key line, not even a blank line"),
                    Named(q).c_str(), none.c_str()));
      return;
    }
    Add(line, Fmt(Tr("a blank line where %s must begin: %s; delete it: %s follow one another "
                     "with no line between them"),
                  Named(q).c_str(), none.c_str(), Nouns().c_str()));
  }

  void Limit() {
    // Both are needed: a file that fills the limit exactly, with nothing behind it, gives no
    // finding.
    if (!test_.limitReached || !test_.contentFollows) return;
    Add(test_.limitLine, LimitFinding(help_));
  }

  // Judges one question, and gives up early where its lines are not the ones its author meant.
  // `last` tells whether it is the final one in the file.
  void Question(int n, const LoadedQuestion& q, bool last) {
    const QuestionRecord& r = q.record;
    const std::string name = Named(n);
    const int firstLine = q.lines[1].physicalLine;
    // The question whose own lines are too many or too few is not stopped here, as n has to be
    // greater than stepQuestion_; only its key check is left out further down.
    if (OutOfStep(n, q) || (stepQuestion_ != 0 && n > stepQuestion_)) {
      // Told with the line that moved the rest; only what each line shows
      // stays true.
      Widths(q);
      return;
    }

    // The end of the file cut it short.
    if (q.linesRead < kTextLines + 1) {
      // A lone line of blanks at the end is a leftover and not a question begun, so the advice is
      // to delete it and not to complete ten lines.
      if (last && q.linesRead == 1 && OnlyBlanks(r.Lines[1])) {
        Add(firstLine,
            Fmt(help_ ? Tr("a line of blanks after the last key line: the program takes it for "
                           "one more %s (%s, with nothing on it); delete the line")
                      : Tr("a line of blanks after the last key line: the program takes it for "
                           "one more %s (%s, with nothing on it and no key); delete the line"),
                Noun().c_str(), name.c_str()));
        return;
      }
      // Points at the last line that was read, after which the missing lines belong.
      Add(q.lines[q.linesRead].physicalLine,
          Fmt(help_ ? Tr("the file ends inside %s, after its line %d of 10: the program shows "
                         "it with the missing lines empty; complete it: %s")
                    : Tr("the file ends inside %s, after its line %d of 10: the program shows "
                         "it with the missing lines empty and with no key, so no answer to it "
                         "counts as right; complete it: %s"),
              name.c_str(), q.linesRead, EveryQuestion()));
    } else if (OnlyBlanks(r.Lines[1])) {
      Add(firstLine, Fmt(Tr("%s begins with a line of blanks: the program shows it as an empty "
                            "first line; if it is meant to stand between two %s, it moves every "
                            "line after it down one place; delete it or write the %s's first "
                            "line on it"),
                         name.c_str(), Nouns().c_str(), Noun().c_str()));
    }

    if (!help_) {
      Answers(n, q);
      // Without ten lines there is no key line to judge, and in the question that caused the shift
      // that line holds other text, which its own finding has told.
      if (q.linesRead == kTextLines + 1 && n != stepQuestion_) Key(n, q);
    }
    Widths(q);
  }

  void Answers(int n, const LoadedQuestion& q) {
    const QuestionRecord& r = q.record;
    const std::string name = Named(n);
    if (IsAnswerLine(r.Lines[1]))
      Add(q.lines[1].physicalLine,
          Fmt(Tr("%s begins with %s, which looks like an answer: the first line is always "
                 "question text, so the page does not offer it; if the question before has a line "
                 "too many or too few, the questions from here on are read out of step: %s"),
              name.c_str(), Quote(r.Lines[1].view()).c_str(), EveryQuestion()));

    std::vector<int> answerLines;
    // Begins at 2 because the first line is always question text. The numbers stored are lines in
    // the question; `at` below turns them into lines of the file.
    for (int k = 2; k <= kTextLines; ++k)
      if (IsAnswerLine(r.Lines[k])) answerLines.push_back(k);
    const int count = static_cast<int>(answerLines.size());

    if (count == 0) {
      // A question cut short by the end of the file has been told already, and its answers may be
      // among the missing lines.
      if (q.linesRead == kTextLines + 1)
        Add(q.lines[1].physicalLine,
            Fmt(Tr("%s has no answer line: the page shows no answer boxes and no labels; begin "
                   "each answer line with its label and a full stop, for example \"A. \" or "
                   "\"ก. \""),
                name.c_str()));
      return;
    }
    const auto at = [&](int i) { return q.lines[answerLines[i]].physicalLine; };
    // One or two answers are reported at the first of them, again only for a complete question.
    if (count < 3 && q.linesRead == kTextLines + 1)
      Add(at(0), Fmt(count == 1 ? Tr("%s has only one answer line: the page draws answer boxes "
                                     "and labels for three to five answers only, so the "
                                     "candidate chooses without seeing them (the highlight "
                                     "still moves over their places); give it three to five "
                                     "answers")
                                : Tr("%s has only two answer lines: the page draws answer boxes "
                                     "and labels for three to five answers only, so the "
                                     "candidate chooses without seeing them (the highlight "
                                     "still moves over their places); give it three to five "
                                     "answers"),
                     name.c_str()));
    if (count > kMaxAnswers)
      Add(at(kMaxAnswers),
          Fmt(Tr("%s has %d answer lines: the page offers only the first five, so the answers "
                 "from this line on cannot be chosen; keep five answers at most (a line of "
                 "question text must not begin with a label and a full stop)"),
              name.c_str(), count));

    // "ฉ. ..." after five answers: the page has no sixth answer.
    if (count >= kMaxAnswers) {
      // A label past the fifth does not make an answer line, so such a line is missing from
      // `count` and has to be looked for behind the last answer. Only the first is told.
      for (int k = answerLines.back() + 1; k <= kTextLines; ++k) {
        const LenString<kLineBytes>& line = r.Lines[k];
        // The length is tested before line[1] is read.
        if (line.length() < 2 || line[1] != '.' || !IsLabelBeyondTheFifth(line[0])) continue;
        Add(q.lines[k].physicalLine,
            Fmt(Tr("this line of %s begins with %s, an answer beyond the fifth: the page has five "
                   "answers at most, so it shows this line as question text and it cannot be "
                   "chosen; keep five answers, or write the line without a label and a full "
                   "stop"),
                name.c_str(), Quote(line.view().substr(0, 2)).c_str()));
        break;
      }
    }

    // One label style for the whole row.
    const int firstKind = LabelKind(r.Lines[answerLines[0]][0]);
    bool mixed = false;
    // Stops at the first label of another kind: one finding for each question is enough, since the
    // advice covers all its labels.
    for (int i = 1; i < count && !mixed; ++i) {
      const int kind = LabelKind(r.Lines[answerLines[i]][0]);
      if (kind == firstKind) continue;
      mixed = true;
      const LabelStyle style = FindLabelStyle(r);
      Add(at(i), Fmt(Tr("the answer labels of %s mix %s and %s: the page labels the whole row "
                        "with %s (%s); write every label of the question in one style"),
                     name.c_str(), KindName(firstKind), KindName(kind), KindName(style),
                     RowLabels(style, count).c_str()));
    }
    // The page numbers answers by their place, not by their labels.
    if (!mixed) {
      // Order is judged only for labels of one kind, and only for answers that the page offers.
      for (int i = 0; i < count && i < kMaxAnswers; ++i) {
        const uint8_t label = r.Lines[answerLines[i]][0];
        // With labels A, C, B the second answer has key number 3, not 2. The page shows it under
        // "B", while a key C means the third answer.
        if (KeyNumberOf(label) == i + 1) continue;
        const LabelStyle style = FindLabelStyle(r);
        const std::string shown = RowLabels(style, i + 1);
        // The label the page shows is what follows the last blank of the row: "A B" gives "B". For
        // the first answer there is no blank; rfind gives npos, and npos + 1 is 0, which takes the
        // whole string.
        Add(at(i), Fmt(Tr("the answer labelled %s is the %s answer line of %s: the page numbers "
                          "answers by their place, so it shows this one under \"%s\", and a key "
                          "%s means the %s answer line; put the labels in order"),
                       QuoteByte(label).c_str(), Ordinal(i + 1).c_str(), name.c_str(),
                       shown.substr(shown.rfind(' ') + 1).c_str(), QuoteByte(label).c_str(),
                       Ordinal(KeyNumberOf(label)).c_str()));
        break;
      }
    }
  }

  // Called only for a complete question of a test, never for a help page. It tells at most one
  // reason why the key names no answer, or else a key line with too much on it and a key beyond
  // the last answer.
  void Key(int n, const LoadedQuestion& q) {
    const QuestionRecord& r = q.record;
    const std::string name = Named(n);
    const LoadedLine& keyLine = q.lines[kTextLines + 1];
    // Two characters still pass as a key, such as "B."; from three on the line may be text that
    // slipped into the key's place.
    const bool longKey = keyLine.keptBytes >= 3;
    const std::string outOfStep =
        Tr("; if this line is question text, the question has more than nine lines and the "
           "questions after it are read out of step");
    if (q.key == kNoKey) {
      const uint8_t b = r.Key[0];
      size_t tab = 0;
      // Read again from the raw bytes, to see what follows the first character that the program
      // takes as the key.
      std::string rest = KeptLine(test_.raw, LineStart(test_.raw, keyLine.physicalLine), tab);
      while (!rest.empty() && rest.back() == ' ') rest.pop_back();
      const size_t text = rest.find_first_not_of(' ');
      // The label may well be there, only not in first place, so this case gets its own advice.
      // For " B", `text` is 1.
      if (b == ' ' && text != std::string::npos) {
        // " ก": a blank before the label.
        Add(keyLine.physicalLine,
            Fmt(Tr("the key line of %s begins with a blank before %s: the program reads only the "
                   "first character of a key line, here the blank, which names no answer, so no "
                   "answer the candidate chooses counts as right; delete the blank, so that the "
                   "label stands at the very start of the line%s"),
                name.c_str(), Quote(std::string_view(rest).substr(text)).c_str(),
                rest.size() - text >= 2 ? outOfStep.c_str() : ""));
        return;
      }
      // Either the line is blank or its first character is no label; the two openings share the
      // rest of the message.
      const std::string what =
          b == ' ' ? Fmt(Tr("the key line of %s is blank"), name.c_str())
                   : Fmt(Tr("the key line of %s begins with %s, which names no answer"),
                         name.c_str(), QuoteByte(b).c_str());
      Add(keyLine.physicalLine,
          Fmt(Tr("%s: the program gives this question no right answer, so no answer the "
                 "candidate chooses counts as right; write the label of the right answer at the "
                 "start of the line (A to E, a to e, 1 to 5, or ก ข ค ง จ)%s"),
              what.c_str(), longKey ? outOfStep.c_str() : ""));
      return;
    }
    if (longKey)
      Add(keyLine.physicalLine,
          Fmt(Tr("the key line of %s holds %d characters, but the program reads only the first, "
                 "%s (answer %d), and drops the rest%s; write the key alone on its line"),
              name.c_str(), keyLine.keptBytes, QuoteByte(r.Key[0]).c_str(), q.key,
              outOfStep.c_str()));
    const int answers = std::min(CountAnswerLines(r), kMaxAnswers);
    // With no answer lines at all, Answers has already told it, hence answers > 0. A key D with
    // three answers gives 4 > 3 and is told.
    if (answers > 0 && q.key > answers)
      Add(keyLine.physicalLine,
          Fmt(answers == 1
                  ? Tr("the key of %s, %s, names answer %d, but the question has only %d answer "
                       "line: no answer the candidate can choose counts as right; the key counts "
                       "answers by their place in the question: write the label of the right one")
                  : Tr("the key of %s, %s, names answer %d, but the question has only %d answer "
                       "lines: no answer the candidate can choose counts as right; the key "
                       "counts answers by their place in the question: write the label of the "
                       "right one"),
              name.c_str(), QuoteByte(r.Key[0]).c_str(), q.key, answers));
  }

  void Widths(const LoadedQuestion& q) {
    // Lines past the end of the file were not read and have no place to report. The key line is
    // left out, as it is not shown as text.
    for (int k = 1; k <= kTextLines && k <= q.linesRead; ++k) {
      const LoadedLine& where = q.lines[k];
      if (WasSplit(test_, where.physicalLine)) continue;  // named as a long line
      const LenString<kLineBytes>& line = q.record.Lines[k];
      // The first line is measured as question text even if it looks like an answer, just as
      // Answers treats it.
      const bool answer = k > 1 && IsAnswerLine(line);
      const int room = answer ? kAnswerCells : kQuestionCells;
      // Cells and not bytes: a letter with its marks takes several bytes but one cell, so a long
      // Thai line may still fit.
      const int cells = CellsOf(line.view());
      if (cells <= room) continue;
      Add(where.physicalLine,
          Fmt(answer ? Tr("this line takes %d cells on the screen, but the page has room for %d in "
                          "an answer line, which is indented (a Thai letter with its marks takes "
                          "one cell): the program draws it whole, and what goes past runs over "
                          "the frame and off the screen; break it in two at a word and take an "
                          "empty line out of the %s")
                     : Tr("this line takes %d cells on the screen, but the page has room for %d in "
                          "a line (a Thai letter with its marks takes one cell): the program "
                          "draws it whole, and what goes past runs over the frame and off the "
                          "screen; break it in two at a word and take an empty line out of the "
                          "%s"),
              cells, room, Noun().c_str()));
    }
  }

  const LoadedTest& test_;
  const bool help_;
  // In the order of the checks until Run sorts them; before that, entries may only be added at the
  // end, or firstLongFinding_ would point at another one.
  std::vector<Finding> findings_;
  // The first line cut in two: its question and line in it, and its finding.
  int firstLongQuestion_ = 0;
  // Together with firstLongQuestion_ this marks where the questions fall out of step; a question
  // number of 0 means that no line was cut.
  int firstLongLineOf_ = 0;
  int firstLongFinding_ = -1;
  // The question whose lines too many or too few moved the rest, or 0.
  int stepQuestion_ = 0;
  std::vector<size_t> lineStarts_;  // [line]: where it begins in the raw bytes
};

}  // namespace

// Makes the part of the report that needs only the loaded test. An unreadable file gets its error
// and no findings, so that a caller does not take it for a test with nothing to mend.
CheckReport CheckLoaded(const LoadedTest& test, bool help) {
  CheckReport report;
  report.help = help;
  report.readable = test.readable;
  report.error = test.error;
  if (!test.readable) return report;
  report.empty = test.empty;
  report.questions = test.count;
  report.findings = Checker(test, help).Run();
  return report;
}

// Loads the test once and gives the same copy and the same settings to each step. CheckLoaded has
// to come first, since the other two work on the report it returns.
CheckReport CheckTestFile(const std::string& path) {
  const LoadedTest test = ReadAsProgram(path);
  CheckReport report = CheckLoaded(test, IsHelpFileName(path));
  const ClassroomSettings settings = SettingsBeside(path);
  CheckWithSettings(path, test, settings, report);
  AddPictureFindings(path, test, settings, report);
  return report;
}

void AddPictureFindings(const std::string& path, const LoadedTest& test,
                        const ClassroomSettings& settings, CheckReport& report,
                        PictureMaker maker) {
  // Help files and files that could not be read get no picture findings.
  if (!test.readable || report.help) return;
  for (Finding& f : CheckPictures(path, test, settings, maker))
    report.findings.push_back({f.line, std::move(f.message)});
  // The new findings were added behind the sorted ones, so the list is sorted again; on the same
  // line the earlier findings stay in front.
  std::stable_sort(report.findings.begin(), report.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

// Prints one line for each finding and note, then a summary. For a file that cannot be read, the
// error is the only line.
void PrintReport(const std::string& path, const CheckReport& report, std::FILE* out) {
  if (!report.readable) {
    std::fprintf(out, Tr("%s: cannot be read: %s\n"), path.c_str(), report.error.c_str());
    return;
  }
  auto print = [&](const Finding& f, const char* lead) {
    // Written as path:line: message. A line number of 0 would point nowhere, so it is left out.
    if (f.line > 0)
      std::fprintf(out, "%s:%d: %s%s\n", path.c_str(), f.line, lead, f.message.c_str());
    else  // about the file as a whole
      std::fprintf(out, "%s: %s%s\n", path.c_str(), lead, f.message.c_str());
  };
  for (const Finding& f : report.findings) print(f, "");
  // Notes come after all findings with a word in front, and are not counted in the summary: a
  // report with notes alone still ends with "nothing to mend".
  for (const Finding& f : report.notes) print(f, Tr("note: "));
  const int count = report.questions;
  // An empty test is asked about first, because its number of questions would not tell what the
  // program shows.
  std::string shows =
      report.empty
          ? std::string(report.help ? Tr("the program finds the test empty and shows no page")
                                    : Tr("the program finds the test empty and shows no question"))
      : report.help
          ? Fmt(count == 1 ? Tr("the program shows %d page") : Tr("the program shows %d pages"),
                count)
          : Fmt(count == 1 ? Tr("the program shows %d question")
                           : Tr("the program shows %d questions"),
                count);
  const int n = static_cast<int>(report.findings.size());
  std::string found = n == 0   ? std::string(Tr("nothing to mend"))
                      : n == 1 ? Fmt(Tr("%d finding"), n)
                               : Fmt(Tr("%d findings"), n);
  std::fprintf(out, "%s: %s; %s\n", path.c_str(), shows.c_str(), found.c_str());
}

}  // namespace tst
