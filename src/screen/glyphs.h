// The glyph set: one routine for every display code that has a glyph.
//
// A glyph is drawn pixel by pixel in the current colour, relative to the
// top-left corner (x, y) of its 8 x 16 cell. The shapes are kept as pixel
// art (glyphs_*.cpp) and drawn as runs.
#pragma once

#include <cstdint>

void PlotPixel(int x, int y);
void PlotHRun(int x1, int x2, int y);
void PlotVRun(int x, int y1, int y2);

// The cursor of the text input field: rows 10 and 11 (tall: rows 3 to 11),
// columns 1 to 7.
void DrawCursorCell(int x, int y, bool tall);

// Own-cell glyph: draws in the cell at (x, y).
using GlyphRoutine = void (*)(int x, int y);
// Overlay glyph: moves x back by 8, then draws over the previous cell.
using OverlayGlyphRoutine = void (*)(int& x, int y);

// SARA AM (0xCF) draws, besides its own cell, the ring of NIKHAHIT (0xEB)
// over the cell before it.
constexpr uint8_t kSaraAmCode = 0xCF;
constexpr uint8_t kSaraAmRingCode = 0xEB;

// The routine of a code, or nullptr when the code has none of that kind.
GlyphRoutine OwnCellGlyph(uint8_t code);
OverlayGlyphRoutine OverlayGlyph(uint8_t code);

// Pixel art of one glyph: 16 rows; '#' is a set pixel, anything else clear.
// Own-cell art is 8 columns wide (columns 0 to 7 of the cell); overlay art
// is 9 wide (columns 0 to 8 from the overlay's shifted x: the previous cell
// and the first column of the current one).
struct GlyphArt {
  uint8_t code;
  const char* rows[16];
};

// Draws art at (x, y), row by row as horizontal runs.
void DrawArt(const GlyphArt& art, int x, int y);

// The art tables, for the routines and for tests.
struct GlyphTable {
  const GlyphArt* entries;
  int count;
};
GlyphTable AsciiGlyphArt();
GlyphTable ExtendedGlyphArt();  // own-cell glyphs from 0x80 up
GlyphTable OverlayGlyphArt();   // the 16 extended overlay marks
