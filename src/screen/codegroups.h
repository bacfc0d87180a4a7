// The code groups of the display code: which codes take a cell of their
// own, which draw over the cell before, which have a glyph at all. The
// renderer (text.h) and the glyph routines (glyphs.h) both go by them.
#pragma once

#include <cstdint>

bool IsCountedCode(uint8_t code);
bool IsOverlayCode(uint8_t code);
bool IsRaisedOverlayCode(uint8_t code);
bool IsLiftingCode(uint8_t code);
bool HasGlyph(uint8_t code);
// The signs of science and maths (° ² ³ ÷ ± √ π ≤ ≥ ≠ … ½): own-cell glyphs
// that the centring rule does not count.
bool IsSignCode(uint8_t code);
