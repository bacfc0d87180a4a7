// A picture of palette indices, the form in which pictures travel between
// files, the screen and PNG.
#pragma once

#include <cstdint>
#include <vector>

// Palette indices 0 to 15, row by row, width * height of them.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// The 16 colours of the colour adapter as 0xRRGGBB (0 black; on the program's
// pages colour 0 shows the background colour instead).
inline constexpr uint32_t kPicturePalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// The same colours as the question page shows them: colour 0 is the page's
// blue background.
inline constexpr uint32_t kPagePalette[16] = {
    0x0000AA, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
