/*
 * Breaks text into lines that fit a limit of cells and of bytes, and judges afterwards whether
 * such a break stood for a blank. ToUnits makes the units that LineStarts and Wrap work on, one
 * display code byte each, so an index into the units is also an index into the encoded bytes.
 * BreakJoinsWithoutBlank rebuilds units from display code and asks the same LineStarts, so both
 * directions agree on where words begin.
 */
#include "teacher/thaiwrap.h"

#include <string>

#include "screen/text.h"
#include "teacher/page_room.h"
#include "teacher/thai_words.h"
#include "testengine/questionpage.h"

namespace tst {

namespace {

bool IsThai(char32_t ch) {
  return ch >= 0x0E01 && ch <= 0x0E5B;
}

// One character is pushed for each unit, so the result keeps the units' indexes, with one entry
// more for the end.
std::vector<bool> WordStarts(const std::vector<TextUnit>& units) {
  std::u32string text;
  for (const TextUnit& u : units) text.push_back(u.ch);
  return ThaiWordStarts(text);
}

// Looks at the first two bytes the line would have, prefix included; a prefix of two bytes or more
// decides alone.
bool LooksLikeAnswer(const std::vector<TextUnit>& units, size_t at, const std::string& prefix) {
  std::string start = prefix;
  for (size_t i = at; i < units.size() && start.size() < 2; ++i)
    start.push_back(static_cast<char>(units[i].code));
  return IsAnswerLine(LenString<kLineBytes>(start));
}

}  // namespace

// On failure `units` keeps what came before the bad character.
bool ToUnits(std::string_view utf8, std::vector<TextUnit>& units, displaycode::EncodeError& err) {
  units.clear();
  size_t pos = 0;
  int column = 1;
  while (pos < utf8.size()) {
    // An escape needs all four of its characters: "\x41" becomes the one code 0x41, while a
    // cut-off "\x4" is read as ordinary characters.
    if (utf8[pos] == '\\' && pos + 3 < utf8.size() && utf8[pos + 1] == 'x' &&
        displaycode::HexDigit(utf8[pos + 2]) >= 0 && displaycode::HexDigit(utf8[pos + 3]) >= 0) {
      const uint8_t code = static_cast<uint8_t>(displaycode::HexDigit(utf8[pos + 2]) * 16 +
                                                displaycode::HexDigit(utf8[pos + 3]));
      const char32_t ch = displaycode::kCharOfCode[code];
      // A code without a character keeps its code, and U+FFFD stands in as its character, which is
      // neither a blank nor Thai and so allows no break.
      units.push_back({ch == displaycode::kNone ? char32_t{0xFFFD} : ch, code, column});
      pos += 4;
      column += 4;
      continue;
    }
    const size_t start = pos;
    const char32_t cp = displaycode::NextCodePoint(utf8, pos);
    const int code = cp == displaycode::kNone ? -1 : displaycode::CodeOf(cp);
    if (code < 0) {
      err.line = 1;
      err.column = column;
      // For malformed UTF-8 there is no character to report, so the raw byte is given.
      err.ch = cp == displaycode::kNone ? static_cast<uint8_t>(utf8[start]) : cp;
      err.malformed = cp == displaycode::kNone;
      return false;
    }
    units.push_back({cp, static_cast<uint8_t>(code), column});
    ++column;
  }
  return true;
}

std::vector<bool> LineStarts(const std::vector<TextUnit>& units) {
  std::vector<bool> starts = WordStarts(units);
  for (size_t i = 1; i < units.size(); ++i) {
    const TextUnit &before = units[i - 1], &here = units[i];
    const bool afterBlank = before.ch == ' ' && here.ch != ' ';
    const bool thaiWord = starts[i] && IsThai(before.ch) && IsThai(here.ch);
    // A mark belongs to the letter before it, whatever the word list says.
    starts[i] = (afterBlank || thaiWord) && !IsOverlayCode(here.code);
  }
  // The start of the text is no break; Wrap begins there without asking.
  if (!starts.empty()) starts[0] = false;
  return starts;
}

// Fills each line greedily. Lines are appended to `lines`, which is not cleared, and those made
// before a failure stay in it.
bool Wrap(const std::vector<TextUnit>& units, const WrapShape& shape,
          std::vector<std::string>& lines, int& failColumn) {
  const std::vector<bool> starts = LineStarts(units);
  const size_t n = units.size();
  std::string codes;
  for (const TextUnit& u : units) codes.push_back(static_cast<char>(u.code));
  if (n == 0) {
    lines.push_back(shape.firstPrefix);
    return true;
  }
  size_t start = 0;
  bool first = true;
  while (start < n) {
    std::string prefix = first ? shape.firstPrefix : shape.restPrefix;
    // Only the first line may be meant as an answer line.
    const bool mayLook = first && shape.firstMayLookLikeAnswer;
    // The blank joins the prefix before measuring, so it counts towards the line's room.
    if (!mayLook && LooksLikeAnswer(units, start, prefix)) prefix.insert(prefix.begin(), ' ');
    size_t best = 0;
    for (size_t end = start + 1; end <= n; ++end) {
      if (end < n && !starts[end]) continue;
      const std::string line = prefix + codes.substr(start, end - start);
      // Measures each possible end in turn. With 10 bytes, ample cells and no prefix, "aaaa bbbb
      // cccc" may end at 5, 10 or 14: 14 is too long, so `best` stays 10 and the next line starts
      // at "cccc".
      if (CellsOf(line) > (first ? shape.firstCells : shape.restCells) ||
          static_cast<int>(line.size()) > shape.bytes)
        break;
      best = end;
    }
    // An end is at least start + 1, so 0 can only mean that not even the first word fitted.
    if (best == 0) {
      failColumn = units[start].column;
      return false;
    }
    lines.push_back(prefix + codes.substr(start, best - start));
    start = best;
    first = false;
  }
  return true;
}

bool BreakJoinsWithoutBlank(std::string_view lineBefore, std::string_view textAfter, int cells,
                            int bytes) {
  if (lineBefore.empty() || textAfter.empty()) return false;
  std::vector<TextUnit> units;
  for (std::string_view part : {lineBefore, textAfter})
    for (char c : part) {
      const uint8_t code = static_cast<uint8_t>(c);
      const char32_t ch = displaycode::kCharOfCode[code];
      units.push_back({ch == displaycode::kNone ? char32_t{0xFFFD} : ch, code, 0});
    }
  const size_t at = lineBefore.size();
  if (!IsThai(units[at - 1].ch) || !IsThai(units[at].ch)) return false;
  const std::vector<bool> starts = LineStarts(units);
  if (!starts[at]) return true;  // inside a word
  // Finds the end of the first word after the break, or the end of the text.
  size_t next = at + 1;
  while (next < units.size() && !starts[next]) ++next;
  const std::string filled = std::string(lineBefore) + std::string(textAfter.substr(0, next - at));
  // With 119 bytes, a line of 110 and a next word of 12 make 122: the word had no room, so the
  // break stands for nothing. A word of 5 makes 115, and if the cells suffice too, the break
  // counts as a blank.
  return CellsOf(filled) > cells || static_cast<int>(filled.size()) > bytes;
}

}  // namespace tst
