/*
 * Turns the visible page into opaque true-colour pixels, finds its place in the window and maps
 * window points back to page pixels.
 */
#include "hosts/common/picture.h"

#include <algorithm>

namespace {

constexpr uint32_t kEgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr uint32_t kOpaque = 0xFF000000;

}  // namespace

void ConvertPage(const ScreenView& view, std::vector<uint32_t>& argb) {
  // No pixels or an empty size gives an empty `argb`.
  size_t count = view.pixels && view.width > 0 && view.height > 0
                     ? static_cast<size_t>(view.width) * static_cast<size_t>(view.height)
                     : 0;
  argb.resize(count);
  if (view.mono) {
    for (size_t i = 0; i < count; ++i) argb[i] = kOpaque | (view.pixels[i] ? 0xFFFFFF : 0);
    return;
  }
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = kOpaque | kEgaPalette[i];
  // Index 0 alone follows the background; a drawn pixel of any other index keeps its palette
  // colour.
  colours[0] = kOpaque | kEgaPalette[view.background & 15];
  for (size_t i = 0; i < count; ++i) argb[i] = colours[view.pixels[i] & 15];
}

PictureRect FitFourByThree(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  PictureRect r;
  // Compare width * 3 with height * 4 in 64 bits: the output may be huge.
  if (int64_t{width} * 3 <= int64_t{height} * 4) {
    r.w = width;
    r.h = std::max(1, static_cast<int>(int64_t{width} * 3 / 4));
  } else {
    // An output of 1920 x 1080 comes here (5760 > 4320) and gets 1440 x 1080 with x = 240.
    r.h = height;
    r.w = std::max(1, static_cast<int>(int64_t{height} * 4 / 3));
  }
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}

bool PagePointAt(const PictureRect& fit, int pageWidth, int pageHeight, int x, int y, int& px,
                 int& py) {
  if (fit.w <= 0 || fit.h <= 0 || x < fit.x || y < fit.y || x >= fit.x + fit.w ||
      y >= fit.y + fit.h) {
    return false;
  }
  // The right and bottom edges are excluded above, so the result stays below the page size: offset
  // 1439 of 1440 on a page 640 wide gives 639.
  px = static_cast<int>(int64_t{x - fit.x} * pageWidth / fit.w);
  py = static_cast<int>(int64_t{y - fit.y} * pageHeight / fit.h);
  return true;
}
