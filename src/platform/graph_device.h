// The graphics device's own state, shared by the files that carry out the
// operations of graph.h. Nothing outside src/platform/graph_*.cpp includes it.
#pragma once

#include <cstdint>

#include "platform/graph.h"

namespace graphdevice {

// Room for the larger of the two modes. The pages never move, so a host may
// keep a pointer to the visible one for as long as the program runs.
constexpr int kMaxWidth = 720;
constexpr int kMaxHeight = 350;
constexpr int kPages = 2;

constexpr int grOk = 0;
constexpr int grError = -11;

// A rectangle in screen pixels, corners included; empty when x2 < x1 or
// y2 < y1.
struct ScreenRect {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
};

struct Device {
  bool open = false;  // in graphics mode
  bool mono = false;  // pixels are stored as 0 or 15 only
  int width = 0, height = 0;
  int activePage = 0, visualPage = 0;
  ScreenRect viewport;
  bool clip = true;
  int colour = 15;
  int fillPattern = SolidFill;
  int fillColour = 15;
  int background = 0;
  int result = grOk;     // what GraphResult reports next
  bool changed = false;  // the visible page changed since the host last saw it
};

extern Device device;

// The pixels of a page (kMaxWidth x kMaxHeight of room, `device.width` to a
// row); page must be 0 or 1.
uint8_t* PageData(int page);

// Coordinates pass as the old library's 16-bit integers: anything beyond is
// held at the 16-bit limits, so no sum of coordinates can overflow and no
// loop over them can run away.
int ClampCoord(int v);

// The screen area drawing may touch: the viewport when clipping is on, the
// whole screen otherwise (always within the screen).
ScreenRect DrawArea();
bool Contains(const ScreenRect& r, int x, int y);

// A colour as it is stored in a page: 0 to 15, and only 0 or 15 on the
// monochrome adapter (any colour but 0 lights the pixel).
uint8_t StoredColour(int colour);

// Stores a pixel of the active page at screen coordinates the caller has
// already checked against DrawArea.
void StoreScreenPixel(int sx, int sy, uint8_t stored);

// Sets one pixel of the active page at viewport coordinates, clipped.
void Plot(int x, int y, int colour);

// Fills viewport row y from x1 to x2 (in either order), clipped.
void FillSpan(int y, int x1, int x2, int colour);

// The colour that Bar and FillPoly fill with.
int FillColour();

// The viewport rectangle (x1, y1)-(x2, y2) of the active page was painted
// over whole, as far as the draw area reaches: the key regions inside it are
// gone (keyregions.h).
void CoverKeyRegions(int x1, int y1, int x2, int y2);

}  // namespace graphdevice
