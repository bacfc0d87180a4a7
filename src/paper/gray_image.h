// A picture as the sheet reader takes it: one byte of brightness per pixel
// (0 black, 255 white), row by row. Whoever decodes the file (libpng and
// libjpeg natively, the browser itself in the page) gives this and nothing
// more.
#pragma once

#include <cstdint>
#include <vector>

namespace paper {

struct GrayImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height

  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Brightness of an RGB pixel as the eye weighs it (ITU-R BT.601).
inline uint8_t GrayOf(int r, int g, int b) {
  return static_cast<uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

}  // namespace paper
