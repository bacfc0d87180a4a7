// The glyph routines: the three drawing primitives, the text cursor, and one
// routine for every display code that has a glyph, drawn from the pixel art
// of glyphs_ascii.cpp, glyphs_thai.cpp and glyphs_signs.cpp.
#include "screen/glyphs.h"

#include <array>
#include <cstddef>
#include <utility>

#include "platform/graph.h"
#include "screen/codegroups.h"

void PlotPixel(int x, int y) {
  PutPixel(x, y, GetColor());
}

void PlotHRun(int x1, int x2, int y) {
  for (int x = x1; x <= x2; ++x) PlotPixel(x, y);
}

void PlotVRun(int x, int y1, int y2) {
  for (int y = y1; y <= y2; ++y) PlotPixel(x, y);
}

void DrawCursorCell(int x, int y, bool tall) {
  for (int r = tall ? 3 : 10; r <= 11; ++r) PlotHRun(x + 1, x + 7, y + r);
}

namespace {

// No art is wider than an overlay mark (the previous cell and the first
// column of the current one); reading stops there even if a row runs on.
constexpr int kMaxArtWidth = 9;

bool IsOwnCellCode(uint8_t code) {
  return HasGlyph(code) && !IsOverlayCode(code);
}

// The art of every code, by kind, looked up once from the tables. A table
// entry whose code is not of its table's kind is never drawn.
struct ArtIndex {
  std::array<const GlyphArt*, 256> ownCell{};
  std::array<const GlyphArt*, 256> overlay{};
};

ArtIndex BuildArtIndex() {
  ArtIndex index;
  auto add = [](std::array<const GlyphArt*, 256>& slots, GlyphTable table, auto fits) {
    for (int i = 0; i < table.count; ++i) {
      const GlyphArt& art = table.entries[i];
      if (fits(art.code)) slots[art.code] = &art;
    }
  };
  add(index.ownCell, AsciiGlyphArt(), [](uint8_t c) { return c < 0x80 && IsOwnCellCode(c); });
  add(index.ownCell, ExtendedGlyphArt(),
      [](uint8_t c) { return c >= 0x80 && IsOwnCellCode(c) && !IsSignCode(c); });
  add(index.ownCell, SignGlyphArt(), [](uint8_t c) { return IsSignCode(c); });
  add(index.overlay, OverlayGlyphArt(), [](uint8_t c) { return c != 0x5C && IsOverlayCode(c); });
  return index;
}

const ArtIndex& Art() {
  static const ArtIndex index = BuildArtIndex();
  return index;
}

template <std::size_t Code>
void OwnCellRoutine(int x, int y) {
  if (const GlyphArt* art = Art().ownCell[Code]) DrawArt(*art, x, y);
  // SARA AM is the stroke of SARA AA in its own cell and the ring of
  // NIKHAHIT over the letter before it, where a tone mark lifted over it
  // expects the ring.
  if constexpr (Code == kSaraAmCode) {
    if (const GlyphArt* ring = Art().overlay[kSaraAmRingCode]) DrawArt(*ring, x - 8, y);
  }
}

template <std::size_t Code>
void OverlayRoutine(int& x, int y) {
  x -= 8;
  if (const GlyphArt* art = Art().overlay[Code]) DrawArt(*art, x, y);
}

// The underline mark: nine pixels on row 14, from column 0 of the previous
// cell to column 0 of this one, so that the lines of neighbouring cells join.
void UnderlineMark(int& x, int y) {
  x -= 8;
  PlotHRun(x, x + 8, y + 14);
}

template <std::size_t... Codes>
constexpr std::array<GlyphRoutine, 256> OwnCellRoutines(std::index_sequence<Codes...>) {
  return {&OwnCellRoutine<Codes>...};
}

template <std::size_t... Codes>
constexpr std::array<OverlayGlyphRoutine, 256> OverlayRoutines(std::index_sequence<Codes...>) {
  return {&OverlayRoutine<Codes>...};
}

constexpr std::array<GlyphRoutine, 256> kOwnCellRoutines =
    OwnCellRoutines(std::make_index_sequence<256>());
constexpr std::array<OverlayGlyphRoutine, 256> kOverlayRoutines =
    OverlayRoutines(std::make_index_sequence<256>());

}  // namespace

void DrawArt(const GlyphArt& art, int x, int y) {
  for (int r = 0; r < 16; ++r) {
    const char* row = art.rows[r];
    if (row == nullptr) continue;
    int c = 0;
    while (c < kMaxArtWidth && row[c] != '\0') {
      if (row[c] != '#') {
        ++c;
        continue;
      }
      int first = c;
      while (c < kMaxArtWidth && row[c] == '#') ++c;
      PlotHRun(x + first, x + c - 1, y + r);
    }
  }
}

GlyphRoutine OwnCellGlyph(uint8_t code) {
  return IsOwnCellCode(code) ? kOwnCellRoutines[code] : nullptr;
}

OverlayGlyphRoutine OverlayGlyph(uint8_t code) {
  if (code == 0x5C) return &UnderlineMark;
  return IsOverlayCode(code) ? kOverlayRoutines[code] : nullptr;
}
