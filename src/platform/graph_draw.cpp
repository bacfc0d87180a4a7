// The viewport, the colours, and the pixel, line and bar operations.
#include <algorithm>
#include <cstdlib>

#include "platform/graph.h"
#include "platform/graph_device.h"
#include "platform/keyregions.h"

using namespace graphdevice;

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  // A refused viewport leaves the old one and its clipping in force, and the error waits for
  // GraphResult. At width 640 the largest x2 accepted is 639.
  if (x1 < 0 || y1 < 0 || x2 >= device.width || y2 >= device.height || x1 > x2 || y1 > y2) {
    device.result = grError;
    return;
  }
  device.viewport = ScreenRect{x1, y1, x2, y2};
  device.clip = clip;
}

void ViewportOrigin(int& x, int& y) {
  x = device.viewport.x1;
  y = device.viewport.y1;
}

void ClearViewPort() {
  // The whole viewport, whatever the clipping: the old library did the same.
  const ScreenRect& v = device.viewport;
  for (int sy = v.y1; sy <= v.y2; ++sy) {
    for (int sx = v.x1; sx <= v.x2; ++sx) StoreScreenPixel(sx, sy, 0);
  }
  // The corners are already screen coordinates, so they go straight on; CoverKeyRegions would add
  // the viewport origin a second time.
  KeyRegionsCovered(device.activePage, v.x1, v.y1, v.x2, v.y2);
}

void SetColor(int colour) {
  device.colour = colour & 15;
}
int GetColor() {
  return device.colour;
}

void SetFillStyle(int pattern, int colour) {
  device.fillPattern = pattern;
  device.fillColour = colour & 15;
}

void PutPixel(int x, int y, int colour) {
  Plot(x, y, colour);
}

int GetPixel(int x, int y) {
  const int sx = device.viewport.x1 + ClampCoord(x);
  const int sy = device.viewport.y1 + ClampCoord(y);
  // Reading is bounded by the screen, not by the viewport, so a pixel outside a clipped viewport
  // still gives its real colour.
  if (sx < 0 || sy < 0 || sx >= device.width || sy >= device.height) return 0;
  return PageData(device.activePage)[sy * device.width + sx];
}

void Line(int x1, int y1, int x2, int y2) {
  x1 = ClampCoord(x1);
  y1 = ClampCoord(y1);
  x2 = ClampCoord(x2);
  y2 = ClampCoord(y2);
  // Bresenham: every pixel nearest the ideal line, both ends included.
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
  // From (0,0) to (4,2), dx = 4, dy = -2 and error starts at 2; the pixels are (0,0), (1,1),
  // (2,1), (3,2), (4,2).
  int error = dx + dy;
  for (int x = x1, y = y1;;) {
    Plot(x, y, device.colour);
    if (x == x2 && y == y2) break;
    // Taken once, before either step changes error, so both tests judge the same position and a
    // diagonal step can move x and y together.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

void Rectangle(int x1, int y1, int x2, int y2) {
  Line(x1, y1, x2, y1);
  Line(x2, y1, x2, y2);
  Line(x2, y2, x1, y2);
  Line(x1, y2, x1, y1);
}

void Bar(int x1, int y1, int x2, int y2) {
  // The rows are clamped here because they bound the loop; FillSpan clamps x itself.
  y1 = ClampCoord(y1);
  y2 = ClampCoord(y2);
  const int colour = FillColour();
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) FillSpan(y, x1, x2, colour);
  // FillSpan does not report to the key regions, so the whole bar is reported once, with its
  // corners sorted.
  CoverKeyRegions(std::min(ClampCoord(x1), ClampCoord(x2)), std::min(y1, y2),
                  std::max(ClampCoord(x1), ClampCoord(x2)), std::max(y1, y2));
}
