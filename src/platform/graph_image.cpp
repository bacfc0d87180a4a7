// Image buffers: an area of the active page saved to memory and put back.
//
// Layout: two 16-bit little-endian words (width - 1, height - 1), then the
// pixels row by row, two to a byte with the left one in the high nibble,
// each row padded to a whole byte.
#include <algorithm>
#include <cstdlib>

#include "platform/graph.h"
#include "platform/graph_device.h"

using namespace graphdevice;

namespace {

constexpr uint32_t kHeaderBytes = 4;

uint32_t RowBytes(uint32_t width) {
  return (width + 1) / 2;
}

void PutWord(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

uint32_t GetWord(const uint8_t* at) {
  return at[0] | (static_cast<uint32_t>(at[1]) << 8);
}

uint8_t Nibble(uint8_t byte, int x) {
  return (x % 2 == 0) ? byte >> 4 : byte & 15;
}

// What a pixel becomes when `source` is put over `old`.
uint8_t Combine(uint8_t old, uint8_t source, int mode) {
  switch (mode) {
    case XorPut:
      return old ^ source;
    case OrPut:
      return old | source;
    case AndPut:
      return old & source;
    case NotPut:
      return ~source & 15;
    default:
      return source;  // CopyPut
  }
}

bool KnownMode(int mode) {
  return mode >= CopyPut && mode <= NotPut;
}

}  // namespace

uint32_t ImageSize(int x1, int y1, int x2, int y2) {
  const uint32_t width = std::abs(ClampCoord(x2) - ClampCoord(x1)) + 1;
  const uint32_t height = std::abs(ClampCoord(y2) - ClampCoord(y1)) + 1;
  return kHeaderBytes + height * RowBytes(width);
}

void GetImage(int x1, int y1, int x2, int y2, uint8_t* buffer, uint32_t bufferSize) {
  if (buffer == nullptr || ImageSize(x1, y1, x2, y2) > bufferSize) return;
  const int left = std::min(ClampCoord(x1), ClampCoord(x2));
  const int top = std::min(ClampCoord(y1), ClampCoord(y2));
  const int width = std::abs(ClampCoord(x2) - ClampCoord(x1)) + 1;
  const int height = std::abs(ClampCoord(y2) - ClampCoord(y1)) + 1;
  PutWord(buffer, width - 1);
  PutWord(buffer + 2, height - 1);

  const ScreenRect area = DrawArea();
  const uint8_t* page = PageData(device.activePage);
  const uint32_t rowBytes = RowBytes(width);
  for (int row = 0; row < height; ++row) {
    uint8_t* out = buffer + kHeaderBytes + row * rowBytes;
    std::fill_n(out, rowBytes, uint8_t{0});
    const int sy = device.viewport.y1 + top + row;
    for (int col = 0; col < width; ++col) {
      const int sx = device.viewport.x1 + left + col;
      if (!Contains(area, sx, sy)) continue;
      const uint8_t pixel = page[sy * device.width + sx];
      out[col / 2] |= (col % 2 == 0) ? pixel << 4 : pixel;
    }
  }
}

void PutImage(int x, int y, const uint8_t* buffer, int mode, uint32_t bufferSize) {
  if (buffer == nullptr || bufferSize < kHeaderBytes || !KnownMode(mode)) return;
  const uint32_t width = GetWord(buffer) + 1;
  const uint32_t height = GetWord(buffer + 2) + 1;
  const uint32_t rowBytes = RowBytes(width);
  x = ClampCoord(x);
  y = ClampCoord(y);

  const ScreenRect area = DrawArea();
  uint8_t* page = PageData(device.activePage);
  // A copied image takes the place of what was there, buttons included.
  if (mode == CopyPut) {
    CoverKeyRegions(x, y, x + static_cast<int>(width) - 1, y + static_cast<int>(height) - 1);
  }
  for (uint32_t row = 0; row < height; ++row) {
    const int sy = device.viewport.y1 + y + static_cast<int>(row);
    if (sy < area.y1 || sy > area.y2) continue;
    const uint64_t rowStart = kHeaderBytes + static_cast<uint64_t>(row) * rowBytes;
    for (uint32_t col = 0; col < width; ++col) {
      const uint64_t at = rowStart + col / 2;
      // A buffer shorter than its header says: the rest is not there.
      if (at >= bufferSize) return;
      const int sx = device.viewport.x1 + x + static_cast<int>(col);
      if (sx > area.x2) break;
      if (sx < area.x1) continue;
      const uint8_t source = StoredColour(Nibble(buffer[at], col));
      const uint8_t old = page[sy * device.width + sx];
      StoreScreenPixel(sx, sy, StoredColour(Combine(old, source, mode)));
    }
  }
}
