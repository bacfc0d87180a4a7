// TIS-620 with the punctuation of Windows-874: what Thai Windows editors
// save as "ANSI".
#pragma once

#include <cstdint>

// The character of a byte above 0x7F, or 0 when the byte has none there
// (0x80 to 0xA0 but for … ‘ ’ “ ” • – —, the gaps of TIS-620 and 0xFC to
// 0xFF).
inline char32_t Tis620Character(std::uint8_t b) {
  // The Thai block in TIS-620 order: 0xA1 to 0xDA and 0xDF to 0xFB.
  if ((b >= 0xA1 && b <= 0xDA) || (b >= 0xDF && b <= 0xFB)) return 0x0E01 + (b - 0xA1);
  switch (b) {
    case 0x85:
      return 0x2026;  // …
    case 0x91:
      return 0x2018;  // ‘
    case 0x92:
      return 0x2019;  // ’
    case 0x93:
      return 0x201C;  // “
    case 0x94:
      return 0x201D;  // ”
    case 0x95:
      return 0x2022;  // •
    case 0x96:
      return 0x2013;  // –
    case 0x97:
      return 0x2014;  // —
    default:
      return 0;
  }
}
