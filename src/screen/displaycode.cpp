/*
 * Converts texts between UTF-8 and the one-byte display code at run time, using the header's table
 * and Encode. Decoding goes byte by byte and writes a code without a character as \xNN, a form
 * that Encode reads back as the same byte.
 */
#include "screen/displaycode.h"

namespace displaycode {

void UiTextHasACharacterWithoutADisplayCode() {}

bool EncodeUtf8(std::string_view utf8, std::string& out, EncodeError& err) {
  // Built aside, so a failed encoding leaves the caller's `out` untouched.
  std::string result;
  result.reserve(utf8.size());
  if (!Encode(utf8, [&](uint8_t b) { result.push_back(static_cast<char>(b)); }, err)) return false;
  out = std::move(result);
  return true;
}

std::string CharToUtf8(char32_t ch) {
  std::string s;
  if (ch < 0x80) {
    s.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    s.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+0E01 becomes E0 B8 81.
    s.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    s.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    s.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
  return s;
}

static std::string Escape(uint8_t b) {
  static const char hex[] = "0123456789ABCDEF";
  return std::string{'\\', 'x', hex[b >> 4], hex[b & 15]};
}

std::string DecodeToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    // Where char is signed, a code from 0x80 up would otherwise index before the table.
    uint8_t b = static_cast<uint8_t>(c);
    char32_t ch = kCharOfCode[b];
    out += ch == kNone ? Escape(b) : CharToUtf8(ch);
  }
  return out;
}

std::string DecodeForTrace(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    uint8_t b = static_cast<uint8_t>(c);
    char32_t ch = kCharOfCode[b];
    // Control bytes have table entries, so the kNone test alone would let 0x0A through as a line
    // break.
    out += (ch == kNone || b < 0x20) ? Escape(b) : CharToUtf8(ch);
  }
  return out;
}

}  // namespace displaycode
