#include "testengine/answer_order.h"

#include <string_view>

#include "platform/system.h"
#include "screen/displaycode.h"
#include "testengine/question_indicators.h"
#include "testengine/questionpage.h"

namespace {

constexpr int kMostAnswerLines = kTextLines - 1;  // lines 2 to 9

// The two arrays run in step, and only their first count entries are set. Entry i is the i-th
// answer line from the top, the numbering that order uses in MoveAnswerTexts.
struct AnswerLines {
  int count = 0;
  int line[kMostAnswerLines];   // the record's line number of each answer line
  int label[kMostAnswerLines];  // its label as a number, 1 to 5
};

AnswerLines FindAnswerLines(const QuestionRecord& record) {
  AnswerLines a;
  for (int k = 2; k <= kTextLines; ++k) {
    if (!IsAnswerLine(record.Lines[k])) continue;
    a.line[a.count] = k;
    a.label[a.count] = KeyNumberOf(record.Lines[k][0]);
    ++a.count;
  }
  return a;
}

bool IsBlank(const LenString<kLineBytes>& line) {
  for (int i = 0; i < line.length(); ++i)
    if (line[i] != ' ') return false;
  return true;
}

// Phrases that speak of the other answers wherever they stand in a text.
constexpr auto kEveryAnswer = "ทุกข้อ"_dc;
constexpr auto kAllOfThem = "ทั้งหมด"_dc;
constexpr auto kNoAnswerIs = "ไม่มีข้อ"_dc;
constexpr auto kNoRightAnswer = "ไม่มีคำตอบ"_dc;
constexpr auto kRightBoth = "ถูกทั้ง"_dc;
constexpr auto kWrongBoth = "ผิดทั้ง"_dc;
constexpr auto kAbove = "ข้างต้น"_dc;
constexpr auto kBothLead = "ทั้ง"_dc;
constexpr auto kAnd = "และ"_dc;
constexpr auto kOr = "หรือ"_dc;
constexpr auto kWith = "กับ"_dc;
constexpr auto kAnswerWord = "ข้อ"_dc;

// These match anywhere in a text, since Thai is written without spaces between words; the English
// lists below go through HasWord, which wants whole words.
const std::string_view kThaiPhrases[] = {
    kEveryAnswer.view(), kAllOfThem.view(), kNoAnswerIs.view(), kNoRightAnswer.view(),
    kRightBoth.view(),   kWrongBoth.view(), kAbove.view(),
};
constexpr std::string_view kEnglishWords[] = {"both", "neither", "above"};
constexpr std::string_view kEnglishPhrases[] = {"all of these", "none of these", "all of them",
                                                "none of them"};

bool IsSeparator(char c) {
  return c == ' ' || c == ',' || c == ';' || c == ':' || c == '(' || c == ')' || c == '.' ||
         c == '/' || c == '&' || c == '+' || c == '"' || c == '\'';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Where the number that begins at `i` ends: digits, and a mark between two
// digits with no blank ("3/4", "2.5", "3,000", "1:2") keeps the number going.
// A number is never a label, whatever its first digit.
size_t NumberEnd(std::string_view text, size_t i) {
  while (i < text.size()) {
    if (IsDigit(text[i])) {
      ++i;
    } else if ((text[i] == '/' || text[i] == '.' || text[i] == ',' || text[i] == ':') &&
               i + 1 < text.size() && IsDigit(text[i + 1]) && i > 0 && IsDigit(text[i - 1])) {
      ++i;
    } else {
      break;
    }
  }
  return i;
}

// A word that stands alone as an answer label: "ก", "B", "c", "4".
bool IsLabelWord(std::string_view w) {
  return w.size() == 1 && KeyNumberOf(static_cast<uint8_t>(w[0])) != kNoKey;
}

bool IsJoinWord(std::string_view w) {
  return w == "and" || w == "or" || w == kAnd.view() || w == kOr.view() || w == kWith.view();
}

// "ก และ ข", "A and C", "1, 2 or 3", "b & d": two labels with only joining
// words and marks between them.
bool JoinsLabels(std::string_view text) {
  bool labelBefore = false;  // a label, then only joins since
  bool joined = false;       // a join or a mark after that label
  size_t i = 0;
  while (i < text.size()) {
    if (IsSeparator(text[i])) {
      if (labelBefore && text[i] != ' ') joined = true;
      ++i;
      continue;
    }
    size_t end = IsDigit(text[i]) ? NumberEnd(text, i) : i;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    const std::string_view word = text.substr(i, end - i);
    i = end;
    if (IsLabelWord(word)) {
      if (labelBefore && joined) return true;
      labelBefore = true;
      joined = false;
    } else if (labelBefore && IsJoinWord(word)) {
      joined = true;
    } else {
      labelBefore = false;
    }
  }
  return false;
}

// "ข้อ ก", "ข้อ 3": the word for an answer with a label after it.
bool NamesAnswerByLabel(std::string_view text) {
  for (size_t at = text.find(kAnswerWord.view()); at != std::string_view::npos;
       at = text.find(kAnswerWord.view(), at + 1)) {
    size_t i = at + kAnswerWord.view().size();
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size() || KeyNumberOf(static_cast<uint8_t>(text[i])) == kNoKey) continue;
    if (IsDigit(text[i]) && NumberEnd(text, i) > i + 1) continue;  // "ข้อ 3/4": a number
    if (i + 1 == text.size() || IsSeparator(text[i + 1])) return true;
  }
  return false;
}

bool HasWord(std::string_view text, std::string_view word) {
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const bool startsWord = at == 0 || IsSeparator(text[at - 1]);
    const size_t end = at + word.size();
    const bool endsWord = end == text.size() || IsSeparator(text[end]);
    if (startsWord && endsWord) return true;
  }
  return false;
}

}  // namespace

bool NamesOtherAnswers(const LenString<kLineBytes>& answerText) {
  const std::string_view text = answerText.view();
  for (std::string_view phrase : kThaiPhrases)
    if (text.find(phrase) != std::string_view::npos) return true;
  // Looking from the first kBothLead is enough: a kAnd after a later one also follows the first.
  const size_t both = text.find(kBothLead.view());
  if (both != std::string_view::npos && text.find(kAnd.view(), both) != std::string_view::npos)
    return true;
  if (NamesAnswerByLabel(text)) return true;
  // English in any case; the Thai codes are above the ASCII range.
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (std::string_view word : kEnglishWords)
    if (HasWord(lower, word)) return true;
  for (std::string_view phrase : kEnglishPhrases)
    if (HasWord(lower, phrase)) return true;
  return JoinsLabels(lower);
}

AnswerOrder AnswerOrderOf(const QuestionRecord& record, bool marked) {
  const AnswerLines a = FindAnswerLines(record);
  if (a.count < 2) return AnswerOrder::kTooFewAnswers;
  if (marked) return AnswerOrder::kMarked;
  bool seen[kMaxAnswers + 1] = {};
  for (int i = 0; i < a.count; ++i) {
    if (a.label[i] < 1 || a.label[i] > kMaxAnswers || seen[a.label[i]])
      return AnswerOrder::kLabelsRepeat;
    seen[a.label[i]] = true;
  }
  // A line between or after the answers may belong to the one above it; an
  // empty one belongs to nothing, nor does a line of indicator codes (the
  // page shows it empty).
  for (int k = a.line[0]; k <= kTextLines; ++k)
    if (!IsAnswerLine(record.Lines[k]) && !IsBlank(record.Lines[k]) &&
        !IsIndicatorLine(record.Lines[k]))
      return AnswerOrder::kOtherLineBetween;
  for (int i = 0; i < a.count; ++i) {
    const LenString<kLineBytes> text(record.Lines[a.line[i]].view().substr(2));
    if (NamesOtherAnswers(text)) return AnswerOrder::kNamesOthers;
  }
  return AnswerOrder::kMayShuffle;
}

void MoveAnswerTexts(int position, const int* order) {
  QuestionRecord& record = testQuestions[position];
  const AnswerLines a = FindAnswerLines(record);
  // The loop overwrites lines that later turns still read, so texts and origins come from copies
  // taken first.
  const QuestionRecord before = record;
  int8_t origin[kMaxAnswers + 1];
  for (int s = 0; s <= kMaxAnswers; ++s) origin[s] = testAnswerOrigin[position][s];
  KeyNumber key = testKeys[position];
  for (int i = 0; i < a.count; ++i) {
    const int from = order[i];
    const auto& own = before.Lines[a.line[i]];
    LenString<kLineBytes> moved(own.view().substr(0, 2));
    moved.Append(LenString<kLineBytes>(before.Lines[a.line[from]].view().substr(2)));
    record.Lines[a.line[i]] = moved;
    testAnswerOrigin[position][a.label[i]] = origin[a.label[from]];
    // testKeys[position] keeps its old value until the loop ends. With labels 1, 2, 3, key 1 and
    // order 2, 0, 1, the match comes at i = 1 and key becomes 2; stored at once, it would match
    // again at i = 2 and end as 3. A key that matches no answer line stays as it is.
    if (testKeys[position] == a.label[from]) key = static_cast<KeyNumber>(a.label[i]);
  }
  testKeys[position] = key;
}

void ShuffleAnswers(int position) {
  const QuestionRecord& record = testQuestions[position];
  const int fileRecord = testOrigin[position];
  // The range test guards the index into bankKeepsOrder; a record number outside it counts as
  // unmarked.
  const bool marked = fileRecord >= 1 && fileRecord <= kMaxBank && bankKeepsOrder[fileRecord];
  if (AnswerOrderOf(record, marked) != AnswerOrder::kMayShuffle) return;
  const int count = CountAnswerLines(record);
  int order[kMostAnswerLines];
  for (int i = 0; i < count; ++i) order[i] = i;
  // A Fisher-Yates shuffle from the end: with three answers, place 2 trades with one of 0 to 2,
  // then place 1 with 0 or 1, which gives 3 * 2 = 6 orders. A place may trade with itself, so the
  // texts can also stay as they were.
  for (int i = count - 1; i > 0; --i) {
    const int j = Random(i + 1);
    const int t = order[i];
    order[i] = order[j];
    order[j] = t;
  }
  MoveAnswerTexts(position, order);
}

bool RestoreAnswerPlaces(int position, const int8_t* places) {
  bool moved = false;
  for (int s = 1; s <= kMaxAnswers; ++s) moved = moved || places[s] != s;
  if (!moved) return true;
  const AnswerLines a = FindAnswerLines(testQuestions[position]);
  int order[kMostAnswerLines];
  bool used[kMostAnswerLines] = {};
  for (int i = 0; i < a.count; ++i) {
    if (a.label[i] < 1 || a.label[i] > kMaxAnswers) return false;
    order[i] = -1;
    for (int j = 0; j < a.count; ++j)
      if (!used[j] && a.label[j] == places[a.label[i]]) order[i] = j;
    if (order[i] < 0) return false;
    used[order[i]] = true;
  }
  // Every place moved is one of the answer lines'.
  for (int s = 1; s <= kMaxAnswers; ++s) {
    if (places[s] == s) continue;
    bool answer = false;
    for (int i = 0; i < a.count; ++i) answer = answer || a.label[i] == s;
    if (!answer) return false;
  }
  MoveAnswerTexts(position, order);
  return true;
}
