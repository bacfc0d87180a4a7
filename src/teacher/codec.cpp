/*
 * Turns UTF-8 text into display code and words the message for each character that has none.
 * EncodeAll calls displaycode::Encode again after each failure, starting behind the offending
 * character, so that one run collects many problems. OffsetOf finds where to restart, and two
 * bases turn positions in the remaining text back into positions in the whole.
 */
#include "teacher/codec.h"

#include <cstdio>

#include "teacher/i18n.h"

namespace tst {

using displaycode::EncodeError;

namespace {

using teacher::Fmt;
using teacher::Tr;

// The byte offset of code point `column` (1-based) of line `line`, counted as
// Encode counts them.
size_t OffsetOf(std::string_view text, int line, int column) {
  size_t pos = 0;
  for (int l = 1; l < line && pos < text.size(); ++pos)
    if (text[pos] == '\n') ++l;
  for (int c = 1; c < column && pos < text.size(); ++c) displaycode::NextCodePoint(text, pos);
  return pos;
}

// A character that shows something when written in a message.
bool Printable(char32_t ch) {
  const bool control = ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0);
  // Zero-width characters, direction marks and separators would leave the quotes in a message
  // looking empty.
  const bool invisible = (ch >= 0x200B && ch <= 0x200F) || (ch >= 0x2028 && ch <= 0x202E) ||
                         (ch >= 0x2060 && ch <= 0x206F) || ch == 0xFEFF;
  const bool noCharacter = (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF;
  return !control && !invisible && !noCharacter;
}

}  // namespace

bool EncodeAll(std::string_view utf8, std::string& out, std::vector<EncodeError>& problems,
               size_t limit) {
  problems.clear();
  std::string result;
  result.reserve(utf8.size());
  size_t start = 0;
  int lineBase = 0, columnBase = 0;  // where `start` stands in the whole text
  // The comparison includes the end, so an empty text, or nothing left after a bad last character,
  // still gets a final Encode that succeeds and leaves the loop.
  while (start <= utf8.size()) {
    const std::string_view rest = utf8.substr(start);
    EncodeError err;
    if (displaycode::Encode(
            rest, [&](uint8_t b) { result.push_back(static_cast<char>(b)); }, err))
      break;
    EncodeError whole = err;
    whole.line = err.line + lineBase;
    whole.column = err.line == 1 ? err.column + columnBase : err.column;
    problems.push_back(whole);
    if (problems.size() >= limit) break;
    // Go on after the character, to name every one in a single run.
    size_t at = OffsetOf(rest, err.line, err.column);
    displaycode::NextCodePoint(rest, at);
    start += at;
    lineBase = whole.line - 1;
    columnBase = whole.column;
  }
  // By now `result` lacks the characters that failed, so it is dropped and `out` keeps its old
  // content.
  if (!problems.empty()) return false;
  out = std::move(result);
  return true;
}

std::string CodePointName(char32_t ch) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(ch));
  return buffer;
}

std::string DescribeUnencodable(const EncodeError& p) {
  if (p.malformed)
    return Fmt(Tr("byte 0x%02X is not UTF-8: save the file as UTF-8 text and try again"),
               static_cast<unsigned>(p.ch & 0xFF));
  // The quotes and the space belong to `shown`, so a character that cannot be shown leaves just
  // its code in brackets.
  std::string shown = Printable(p.ch) ? "\"" + displaycode::CharToUtf8(p.ch) + "\" " : "";
  const std::string code = CodePointName(p.ch);
  if (p.ch == 0xFEFF)
    return Fmt(Tr("%s(%s) has no display code: it is the byte-order mark some editors put "
                  "first; save the file as UTF-8 without it"),
               shown.c_str(), code.c_str());
  if (p.ch == '\\')
    return Fmt(Tr("%s(%s) has no display code: the program has no backslash; write \\xNN (two "
                  "hex digits) for a raw display-code byte, or leave it out"),
               shown.c_str(), code.c_str());
  return Fmt(Tr("%s(%s) has no display code: the program cannot show it; write it another way"),
             shown.c_str(), code.c_str());
}

}  // namespace tst
