// The Thai art tables read as sets of pixels, for tests of where the glyphs
// sit and how they meet.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "screen/displaycode.h"
#include "screen/glyphs.h"

namespace thaiart {

using Pixel = std::pair<int, int>;  // (column, row) from the art's origin
using Pixels = std::set<Pixel>;

inline const GlyphArt* Find(GlyphTable table, uint8_t code) {
  for (int i = 0; i < table.count; ++i)
    if (table.entries[i].code == code) return &table.entries[i];
  return nullptr;
}

// The art of an extended own-cell glyph or of an overlay mark, or nullptr.
inline const GlyphArt* ArtOf(uint8_t code) {
  const GlyphArt* art = Find(ExtendedGlyphArt(), code);
  return art != nullptr ? art : Find(OverlayGlyphArt(), code);
}

// The display code of one character; the character must have one.
inline uint8_t CodeOf(char32_t ch) {
  int code = displaycode::CodeOf(ch);
  return code < 0 ? 0 : uint8_t(code);
}

// The set pixels of a code's art, moved by (dx, dy): the pixels its routine
// draws, so ำ has the ring of ํ in the cell before its own.
inline Pixels PixelsOf(uint8_t code, int dx = 0, int dy = 0) {
  Pixels set;
  const GlyphArt* art = ArtOf(code);
  if (art == nullptr) return set;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; art->rows[r] != nullptr && art->rows[r][c] != '\0'; ++c)
      if (art->rows[r][c] == '#') set.insert({c + dx, r + dy});
  if (code == kSaraAmCode) set.merge(PixelsOf(kSaraAmRingCode, dx - 8, dy));
  return set;
}

// True when a pixel of `a` is one of `b` or one of its eight neighbours:
// the two shapes would read as one.
inline bool Touch(const Pixels& a, const Pixels& b) {
  for (auto [x, y] : a)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (b.count({x + dx, y + dy})) return true;
  return false;
}

inline int Top(const Pixels& p) {
  int top = 99;
  for (auto [x, y] : p) top = std::min(top, y);
  return top;
}
inline int Bottom(const Pixels& p) {
  int bottom = -99;
  for (auto [x, y] : p) bottom = std::max(bottom, y);
  return bottom;
}

// A character as UTF-8, to name it in a failure.
inline std::string Name(uint8_t code) {
  return displaycode::CharToUtf8(displaycode::kCharOfCode[code]);
}

}  // namespace thaiart
