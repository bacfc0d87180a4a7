// The glyph text renderer on any bytes at any place: the first two bytes
// are x, the next two y (16-bit signed, little-endian), the fifth the
// colour, the rest the text.
#pragma once

#include <vector>

#include "fuzz_support.h"
#include "screen/text.h"

namespace fuzzsupport {

// A viewport that leaves a margin of the screen outside it, as the
// monochrome layout does, so that drawing past its edge would show.
constexpr int kViewLeft = 40, kViewBottom = 347;

// The screen pixels outside the viewport, row by row.
inline std::vector<uint8_t> OutsideView() {
  std::vector<uint8_t> out;
  const uint8_t* page = PagePixels(GetActivePage());
  const int width = ScreenWidth();
  for (int row = 0; row < ScreenHeight(); ++row) {
    const uint8_t* line = page + row * width;
    out.insert(out.end(), line, line + (row > kViewBottom ? width : kViewLeft));
  }
  return out;
}

inline int FuzzDrawText(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  InputHost machine;
  StartGraphicsOnce();
  SetViewPort(kViewLeft, 0, GetMaxX(), kViewBottom, true);
  const int x = static_cast<int16_t>(data[0] | data[1] << 8);
  const int y = static_cast<int16_t>(data[2] | data[3] << 8);
  SetDrawColor(data[4] & 15);
  const LenString<160> text(Bytes(data + 5, size - 5));
  const std::vector<uint8_t> before = OutsideView();
  DrawText(x, y, text);
  FUZZ_CHECK(CentredTextX(text) <= 320);
  // Nothing lands outside the viewport.
  FUZZ_CHECK(OutsideView() == before);
  return 0;
}

}  // namespace fuzzsupport
