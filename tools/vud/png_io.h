// PNG pictures in and out: through libpng (png_io_posix.cpp), or on Windows
// through its own imaging component and the project's PNG encoder
// (png_io_win32.cpp).
#pragma once

#include <string>
#include <vector>

#include "vud_format.h"

// A PNG of any kind as 8-bit RGBA, row by row. False (and `error`) when it
// cannot be read or is wider or taller than `maxWidth` x `maxHeight`.
bool ReadPngRgba(const std::string& path, int maxWidth, int maxHeight, int& width, int& height,
                 std::vector<uint8_t>& rgba, std::string& error);
// Writes 8-bit RGB rows as a PNG file.
bool WriteRgbFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                  std::string& error);
// Reads a PNG of any kind and maps every pixel to the nearest EGA colour;
// a pixel more than half transparent becomes colour 0.
bool ReadPngAsEga(const std::string& path, IndexedPicture& picture, std::string& error);
// Writes the picture in the EGA palette, colour 0 as `colourZero` (0xRRGGBB).
bool WriteEgaPng(const std::string& path, const IndexedPicture& picture, std::string& error,
                 uint32_t colourZero = 0x000000);
