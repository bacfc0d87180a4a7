// The graphics device's state and the one place where pixels are stored.
#include "platform/graph_device.h"

#include <algorithm>
#include <array>

#include "platform/keyregions.h"

namespace graphdevice {

Device device;

namespace {
// Rows are packed at device.width, not at kMaxWidth: in the 640-wide mode pixel (3, 2) lies at 2 *
// 640 + 3 = 1283.
std::array<std::array<uint8_t, kMaxWidth * kMaxHeight>, kPages> pages{};
}  // namespace

uint8_t* PageData(int page) {
  return pages[page].data();
}

int ClampCoord(int v) {
  return std::clamp(v, -32768, 32767);
}

ScreenRect DrawArea() {
  // Before a mode is set, width and height are 0, so this gives corners 0 and -1: an empty area,
  // in which Plot and FillSpan store nothing.
  ScreenRect area{0, 0, device.width - 1, device.height - 1};
  if (device.clip) {
    area.x1 = std::max(area.x1, device.viewport.x1);
    area.y1 = std::max(area.y1, device.viewport.y1);
    area.x2 = std::min(area.x2, device.viewport.x2);
    area.y2 = std::min(area.y2, device.viewport.y2);
  }
  return area;
}

bool Contains(const ScreenRect& r, int x, int y) {
  return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}

uint8_t StoredColour(int colour) {
  const uint8_t c = static_cast<uint8_t>(colour & 15);
  // The mask comes first, so on the monochrome adapter colour 16 becomes 0 and stays dark, while
  // 17 becomes 1 and is stored as 15.
  if (device.mono) return c != 0 ? 15 : 0;
  return c;
}

void StoreScreenPixel(int sx, int sy, uint8_t stored) {
  PageData(device.activePage)[sy * device.width + sx] = stored;
  // Drawing on the hidden page leaves the flag alone; SetVisualPage raises it when that page comes
  // into view.
  if (device.activePage == device.visualPage) device.changed = true;
}

void Plot(int x, int y, int colour) {
  const int sx = device.viewport.x1 + ClampCoord(x);
  const int sy = device.viewport.y1 + ClampCoord(y);
  if (Contains(DrawArea(), sx, sy)) StoreScreenPixel(sx, sy, StoredColour(colour));
}

void FillSpan(int y, int x1, int x2, int colour) {
  const ScreenRect area = DrawArea();
  const int sy = device.viewport.y1 + ClampCoord(y);
  if (sy < area.y1 || sy > area.y2) return;
  // A span wholly to one side of the area ends with from > to, and the loop below does not run.
  const int from = std::max(area.x1, device.viewport.x1 + ClampCoord(std::min(x1, x2)));
  const int to = std::min(area.x2, device.viewport.x1 + ClampCoord(std::max(x1, x2)));
  const uint8_t stored = StoredColour(colour);
  for (int sx = from; sx <= to; ++sx) StoreScreenPixel(sx, sy, stored);
}

int FillColour() {
  // The empty pattern fills with the background; every other pattern is
  // drawn solid (the program uses the solid one only).
  return device.fillPattern == 0 ? 0 : device.fillColour;
}

void CoverKeyRegions(int x1, int y1, int x2, int y2) {
  const ScreenRect area = DrawArea();
  // The origin is added without ClampCoord here, so callers pass corners already clamped and in
  // order, x1 <= x2 and y1 <= y2.
  const int sx1 = std::max(area.x1, device.viewport.x1 + x1);
  const int sy1 = std::max(area.y1, device.viewport.y1 + y1);
  const int sx2 = std::min(area.x2, device.viewport.x1 + x2);
  const int sy2 = std::min(area.y2, device.viewport.y1 + y2);
  if (sx1 > sx2 || sy1 > sy2) return;
  KeyRegionsCovered(device.activePage, sx1, sy1, sx2, sy2);
}

}  // namespace graphdevice
