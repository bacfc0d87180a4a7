// The display code: what each byte of the program's texts stands for.
//
// One table for everything: the glyph set draws these characters, the
// teacher's tools and the trace convert with it, and the UI texts are written
// in the source as UTF-8 Thai and turned into the display code at compile
// time by the _dc literal below, so that a character without a code fails
// the build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/lenstring.h"

namespace displaycode {

// No character: the byte is written as the escape \xNN.
constexpr char32_t kNone = 0xFFFFFFFF;

constexpr std::array<char32_t, 256> BuildTable() {
  std::array<char32_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = kNone;
  for (int i = 0; i < 0x20; ++i) t[i] = char32_t(i);  // control bytes stay as they are
  for (int i = 0x20; i < 0x7F; ++i) t[i] = char32_t(i);
  t[0x5C] = 0x0332;  // the underline mark: COMBINING LOW LINE
  t[0x60] = kNone;
  // Thai digits and the further own-cell glyphs.
  for (int i = 0; i < 6; ++i) t[0x80 + i] = 0x0E50 + i;  // ๐ to ๕
  for (int i = 0; i < 4; ++i) t[0x87 + i] = 0x0E56 + i;  // ๖ to ๙
  t[0x8B] = 0x0E2F;                                      // ฯ
  t[0x8C] = 0x0E45;                                      // ๅ
  t[0x8F] = 0x0E3F;                                      // ฿
  t[0x90] = 0x0E03;                                      // ฃ
  t[0x93] = 0x0E05;                                      // ฅ
  t[0x95] = 0x0E4F;                                      // ๏
  t[0x96] = 0x0E5A;                                      // ๚
  t[0x97] = 0x0E5B;                                      // ๛
  t[0x98] = 0x201C;                                      // “
  t[0x99] = 0x201D;                                      // ”
  t[0x9A] = 0x2018;                                      // ‘
  t[0x9B] = 0x2019;                                      // ’
  t[0x9C] = 0x2022;                                      // •
  t[0x9D] = 0x2013;                                      // –
  t[0x9E] = 0x2014;                                      // —
  t[0x9F] = 0x00D7;                                      // ×
  t[0xA0] = 0x00A0;
  // The 44 consonants in dictionary order, without the obsolete ฃ and ฅ.
  constexpr char32_t consonants[44] = {
      0x0E01, 0x0E02, 0x0E04, 0x0E06, 0x0E07, 0x0E08, 0x0E09, 0x0E0A, 0x0E0B, 0x0E0C, 0x0E0D,
      0x0E0E, 0x0E0F, 0x0E10, 0x0E11, 0x0E12, 0x0E13, 0x0E14, 0x0E15, 0x0E16, 0x0E17, 0x0E18,
      0x0E19, 0x0E1A, 0x0E1B, 0x0E1C, 0x0E1D, 0x0E1E, 0x0E1F, 0x0E20, 0x0E21, 0x0E22, 0x0E23,
      0x0E24, 0x0E25, 0x0E26, 0x0E27, 0x0E28, 0x0E29, 0x0E2A, 0x0E2B, 0x0E2C, 0x0E2D, 0x0E2E};
  for (int i = 0; i < 44; ++i) t[0xA1 + i] = consonants[i];
  t[0xCD] = 0x0E4E;  // ๎
  // Vowels and signs with a cell of their own.
  constexpr char32_t ownCell[9] = {0x0E30, 0x0E33, 0x0E32, 0x0E40, 0x0E41,
                                   0x0E42, 0x0E43, 0x0E44, 0x0E46};
  for (int i = 0; i < 9; ++i) t[0xCE + i] = ownCell[i];
  // Marks drawn over the previous cell.
  constexpr char32_t marks[14] = {0x0E38, 0x0E39, 0x0E31, 0x0E34, 0x0E35, 0x0E36, 0x0E37,
                                  0x0E47, 0x0E3A, 0x0E48, 0x0E49, 0x0E4A, 0x0E4B, 0x0E4C};
  for (int i = 0; i < 14; ++i) t[0xD7 + i] = marks[i];
  t[0xEB] = 0x0E4D;  // ํ
  // Signs of science and maths, each in a cell of its own.
  constexpr char32_t signs[12] = {0x00B0, 0x00B2, 0x00B3, 0x00F7, 0x00B1, 0x221A,
                                  0x03C0, 0x2264, 0x2265, 0x2260, 0x2026, 0x00BD};
  for (int i = 0; i < 12; ++i) t[0xF0 + i] = signs[i];  // ° ² ³ ÷ ± √ π ≤ ≥ ≠ … ½
  return t;
}

inline constexpr std::array<char32_t, 256> kCharOfCode = BuildTable();

// The first code of a character in the table, or -1.
constexpr int SearchCodeOf(char32_t ch) {
  for (int i = 0; i < 256; ++i)
    if (kCharOfCode[i] == ch) return i;
  return -1;
}

// The codes of ASCII and of the Thai block looked up at once: nearly every
// character of a test is one of them, and a bank of 1,000 questions is
// encoded on every keystroke of the teacher's page.
constexpr std::array<int16_t, 256> BuildCommonCodes() {
  std::array<int16_t, 256> t{};
  for (int i = 0; i < 128; ++i) t[i] = static_cast<int16_t>(SearchCodeOf(static_cast<char32_t>(i)));
  for (int i = 0; i < 128; ++i)
    t[128 + i] = static_cast<int16_t>(SearchCodeOf(static_cast<char32_t>(0x0E00 + i)));
  return t;
}
inline constexpr std::array<int16_t, 256> kCommonCodes = BuildCommonCodes();

// The code of a character, or -1 when it has none.
constexpr int CodeOf(char32_t ch) {
  if (ch < 0x80) return kCommonCodes[ch];
  if (ch >= 0x0E00 && ch < 0x0E80) return kCommonCodes[128 + (ch - 0x0E00)];
  return SearchCodeOf(ch);
}

// One UTF-8 sequence at `pos` of `s`: the code point, and `pos` moved past it.
// Returns kNone (and moves by one byte) for a malformed sequence, which
// includes an overlong form (e0 80 8a is not a line feed) and a surrogate or
// a number past U+10FFFF; kNone without moving at the end of `s`.
constexpr char32_t NextCodePoint(std::string_view s, size_t& pos) {
  if (pos >= s.size()) return kNone;
  auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  uint8_t b0 = byte(pos);
  int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : -1;
  if (extra < 0 || pos + extra >= s.size()) {
    ++pos;
    return kNone;
  }
  char32_t cp = extra == 0 ? b0 : (b0 & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    uint8_t b = byte(pos + k);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kNone;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  constexpr char32_t kShortest[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kShortest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++pos;
    return kNone;
  }
  pos += extra + 1;
  return cp;
}

constexpr int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Where encoding failed: 1-based line and column (in characters) of the
// source, and the character that has no code.
struct EncodeError {
  int line = 0;
  int column = 0;
  char32_t ch = 0;
  bool malformed = false;  // the bytes were not UTF-8
};

// Encodes UTF-8 into the display code, calling put(byte) for each code.
// "\xNN" (two hex digits) reads back as the byte NN. Returns false and fills
// `err` at the first character without a code; nothing is dropped or replaced.
template <typename Put>
constexpr bool Encode(std::string_view utf8, Put put, EncodeError& err) {
  int line = 1, column = 1;
  size_t pos = 0;
  while (pos < utf8.size()) {
    if (utf8[pos] == '\\' && pos + 3 < utf8.size() && utf8[pos + 1] == 'x' &&
        HexDigit(utf8[pos + 2]) >= 0 && HexDigit(utf8[pos + 3]) >= 0) {
      put(static_cast<uint8_t>(HexDigit(utf8[pos + 2]) * 16 + HexDigit(utf8[pos + 3])));
      pos += 4;
      column += 4;
      continue;
    }
    size_t start = pos;
    char32_t cp = NextCodePoint(utf8, pos);
    int code = cp == kNone ? -1 : CodeOf(cp);
    if (code < 0) {
      err.line = line;
      err.column = column;
      err.ch = cp == kNone ? static_cast<uint8_t>(utf8[start]) : cp;
      err.malformed = cp == kNone;
      return false;
    }
    put(static_cast<uint8_t>(code));
    if (cp == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return true;
}

// Runtime forms.
bool EncodeUtf8(std::string_view utf8, std::string& out, EncodeError& err);
// Every byte to its character; bytes without one as \xNN.
std::string DecodeToUtf8(std::string_view bytes);
// The same for one line of the trace: control bytes are escaped too, so
// that an event stays on one line.
std::string DecodeForTrace(std::string_view bytes);
// A character as UTF-8 (for messages).
std::string CharToUtf8(char32_t ch);

// --- Compile-time texts ---------------------------------------------------------

template <size_t N>
struct Utf8Literal {
  char bytes[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
  constexpr std::string_view view() const { return std::string_view(bytes, N - 1); }
};

// Called only when a UI text holds a character without a code: a call of a
// non-constexpr function in a constant expression stops the build here.
void UiTextHasACharacterWithoutADisplayCode();

template <Utf8Literal S>
consteval auto EncodeLiteral() {
  constexpr size_t cap = S.view().size() < 1 ? 1 : (S.view().size() > 255 ? 255 : S.view().size());
  LenString<cap> out;
  EncodeError err;
  bool ok = Encode(
      S.view(), [&](uint8_t b) { out.Append(b); }, err);
  if (!ok) UiTextHasACharacterWithoutADisplayCode();
  return out;
}

}  // namespace displaycode

// A UI text: "ข้อสอบ"_dc is the LenString of its display codes.
template <displaycode::Utf8Literal S>
consteval auto operator""_dc() {
  return displaycode::EncodeLiteral<S>();
}
