/*
 * Recognises question lines made up of '#' codes alone, gathers their codes and empties them.
 * CodesOf does the parsing for both jobs, and its empty result means "not an indicator line".
 * IndicatorCodes must read a record before HideIndicatorLines clears it.
 */
#include "testengine/question_indicators.h"

#include <algorithm>

#include "testengine/questionpage.h"

namespace {

bool IsBlank(uint8_t b) {
  return b == ' ' || b == '\t' || b == 0xA0;
}

// The codes of a line, or none when it is no indicator line.
std::vector<std::string> CodesOf(const LenString<kLineBytes>& line) {
  std::vector<std::string> codes;
  const int n = line.length();
  int i = 0;
  while (i < n) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    // One word without '#' rejects the whole line, codes already found included: "#a b" gives
    // none.
    if (line[i] != '#') return {};
    int end = i + 1;
    while (end < n && !IsBlank(line[end])) ++end;
    if (end == i + 1) return {};  // a '#' alone
    codes.emplace_back(reinterpret_cast<const char*>(line.data()) + i + 1, end - i - 1);
    i = end;
  }
  return codes;
}

bool MayHoldCodes(const QuestionRecord& record, int k) {
  return k == 1 || !IsAnswerLine(record.Lines[k]);
}

}  // namespace

bool IsIndicatorLine(const LenString<kLineBytes>& line) {
  // The '#' must be the first byte, although CodesOf itself would skip leading blanks.
  return line.length() >= 2 && line[0] == '#' && !CodesOf(line).empty();
}

std::vector<std::string> IndicatorCodes(const QuestionRecord& record) {
  std::vector<std::string> codes;
  for (int k = 1; k <= kTextLines; ++k) {
    if (!MayHoldCodes(record, k) || !IsIndicatorLine(record.Lines[k])) continue;
    for (std::string& code : CodesOf(record.Lines[k]))
      if (std::find(codes.begin(), codes.end(), code) == codes.end())
        codes.push_back(std::move(code));
  }
  return codes;
}

void HideIndicatorLines(QuestionRecord& record) {
  for (int k = 1; k <= kTextLines; ++k)
    if (MayHoldCodes(record, k) && IsIndicatorLine(record.Lines[k])) record.Lines[k].Clear();
}
