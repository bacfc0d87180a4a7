/*
 * Turns the raw bytes of a test source into UTF-8 and reports what it dropped on the way.
 * ReadSourceText first settles the encoding, then converts TIS-620 byte by byte or takes the bytes
 * as they are, and last strips a leading byte-order mark and the invisible characters. What is
 * dropped is counted, with the place of the first one, except for that leading mark.
 */
#include "teacher/source_text.h"

#include "classroom/tis620.h"
#include "screen/displaycode.h"

namespace tst {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Characters that show nothing and mean nothing in a test: the soft hyphen,
// the zero-width spaces and joiners, the marks of writing direction, the word
// joiner and the invisible operators, and the byte-order mark inside a text.
bool IsInvisible(char32_t ch) {
  return ch == 0x00AD || (ch >= 0x200B && ch <= 0x200F) || (ch >= 0x202A && ch <= 0x202E) ||
         (ch >= 0x2060 && ch <= 0x2064) || ch == 0xFEFF;
}

bool ReadsAsTis620(std::string_view bytes) {
  for (char c : bytes) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b >= 0x80 && Tis620Char(b) == 0) return false;
  }
  return true;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

// Case does not matter. An unknown name leaves `encoding` untouched, and no name gives kGuess.
bool ParseSourceEncoding(std::string_view name, SourceEncoding& encoding) {
  const std::string n = Lower(name);
  if (n == "utf-8" || n == "utf8") {
    encoding = SourceEncoding::kUtf8;
  } else if (n == "tis-620" || n == "tis620" || n == "windows-874" || n == "cp874") {
    encoding = SourceEncoding::kTis620;
  } else {
    return false;
  }
  return true;
}

char32_t Tis620Char(uint8_t b) {
  return Tis620Character(b);
}

bool IsValidUtf8(std::string_view bytes) {
  size_t pos = 0;
  while (pos < bytes.size())
    if (displaycode::NextCodePoint(bytes, pos) == displaycode::kNone) return false;
  return true;
}

// Stricter than IsValidUtf8: plain ASCII or empty text gives false, since one character from 0x80
// up that has a display code is needed.
bool LooksLikeUtf8Text(std::string_view bytes) {
  size_t pos = 0;
  bool beyondAscii = false;
  while (pos < bytes.size()) {
    const char32_t ch = displaycode::NextCodePoint(bytes, pos);
    if (ch == displaycode::kNone) return false;
    if (ch >= 0x80 && displaycode::CodeOf(ch) >= 0) beyondAscii = true;
  }
  return beyondAscii;
}

SourceText ReadSourceText(std::string_view bytes, SourceEncoding encoding) {
  SourceText out;
  const bool marked = bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark;
  // When guessing, valid UTF-8 wins over TIS-620; bytes that fit neither go on as UTF-8.
  out.fromTis620 =
      encoding == SourceEncoding::kTis620 || (encoding == SourceEncoding::kGuess && !marked &&
                                              !IsValidUtf8(bytes) && ReadsAsTis620(bytes));
  std::string text;
  if (out.fromTis620) {
    // A Thai character takes three bytes in UTF-8.
    text.reserve(bytes.size() * 3);
    int line = 1, column = 1;
    for (char c : bytes) {
      const uint8_t b = static_cast<uint8_t>(c);
      const char32_t ch = b < 0x80 ? char32_t{b} : Tis620Char(b);
      if (ch == 0) {
        if (out.notTis620++ == 0) {
          out.firstNotTis620Line = line;
          out.firstNotTis620Column = column;
          out.firstNotTis620 = b;
        }
      } else {
        text += displaycode::CharToUtf8(ch);
      }
      ++column;
      if (b == '\n') {
        ++line;
        column = 1;
      }
    }
  } else {
    text = std::string(bytes);
  }
  // Done before the loop, which would otherwise count the mark as invisible.
  if (std::string_view(text).substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.erase(0, kByteOrderMark.size());

  out.utf8.reserve(text.size());
  int line = 1;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    const char32_t ch = displaycode::NextCodePoint(text, pos);
    if (ch != displaycode::kNone && IsInvisible(ch)) {
      if (out.invisible++ == 0) {
        out.firstInvisibleLine = line;
        out.firstInvisible = ch;
      }
      continue;
    }
    if (ch == '\n') ++line;
    // Copies the source bytes, not `ch`, so a malformed sequence passes through unchanged.
    out.utf8.append(text, start, pos - start);
  }
  return out;
}

}  // namespace tst
