/*
 * Walks the bytes one character at a time: the lead byte sets how many bytes follow and the range
 * of the first of them.
 */
#include "classroom/utf8_check.h"

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int more;
    unsigned low = 0x80, high = 0xBF;  // the range of the byte after the lead
    // C0 and C1 could only begin overlong forms of ASCII, so they fall through to the refusal.
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
      if (lead == 0xE0) low = 0xA0;   // overlong
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
      if (lead == 0xF0) low = 0x90;   // overlong
      if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
      return false;
    }
    // Refuses a character cut off at the end before its bytes are read: E0 with one byte after it
    // leaves 2, not more than 2.
    if (bytes.size() - i <= static_cast<size_t>(more)) return false;
    for (int k = 1; k <= more; ++k) {
      const auto b = static_cast<unsigned char>(bytes[i + k]);
      if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return false;
    }
    i += static_cast<size_t>(more) + 1;
  }
  return true;
}
