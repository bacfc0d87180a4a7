// The small key buttons of the dialogs ("Enter", "  N  ", ...): an outline
// frame with the caption in monochrome, a raised button with a coloured edge
// in colour.
#pragma once

#include "platform/lenstring.h"

struct KeyButtonPlace {
  int x1, y1;        // top-left corner on both adapters
  int monoBottom;    // bottom edge of the monochrome frame
  int colourBottom;  // bottom edge of the colour button
};

// Draws a five-cell button whose right edge is x1 + 50; the colour button gets
// an outline in `edgeColour` and the caption in black, 5 pixels in and 4 down.
void DrawKeyButton(const KeyButtonPlace& place, const LenString<160>& caption, int edgeColour);

// Reads keys until Enter; every other key is ignored.
void WaitForEnter();
