// The glyph text renderer: display-code strings drawn cell by cell.
#pragma once

#include <cstdint>

#include "platform/lenstring.h"
#include "screen/codegroups.h"

// Draws s with the top-left corner of its first cell at (x, y) in the current
// drawing colour: reorder, underline and drawing passes; at most 160 codes.
void DrawText(int x, int y, const LenString<160>& s);
// Draws one code with its cell at (x, y); prev is the code drawn just before
// it on the line (0x20 when none). x comes back 8 less after an overlay code.
void DrawGlyph(uint8_t code, uint8_t prev, int& x, int& y);
// The x at which a text of `cells` cells starts when centred: 320 - 4 cells.
int CentredX(int cells);
// CentredX of the number of counted codes of s.
int CentredTextX(const LenString<160>& s);

void OverlayShiftApply(int& state, int& x, int& y, uint8_t prev);
void OverlayShiftUndo(int& state, int& x, int& y);
