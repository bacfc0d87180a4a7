// How many cells a display-code text takes when it is centred: its counted
// codes (ASCII glyphs, 0xA0 and the Thai letters and own-cell vowels, but not
// the marks drawn over another cell), so that fixed texts can be checked
// against their places when the program is built.
#pragma once

#include <cstdint>

#include "platform/lenstring.h"

constexpr bool IsCentringCell(uint8_t c) {
  return (c >= 0x20 && c <= 0x7E && c != 0x5C && c != 0x60) || (c >= 0xA0 && c <= 0xD6);
}

template <int N>
constexpr int CountedCells(const LenString<N>& s) {
  int cells = 0;
  for (int i = 0; i < s.length(); ++i)
    if (IsCentringCell(s[i])) ++cells;
  return cells;
}
