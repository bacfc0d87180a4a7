// PNG pictures in and out, through libpng.
#pragma once

#include <string>

#include "vud_format.h"

// Reads a PNG of any kind and maps every pixel to the nearest EGA colour;
// a pixel more than half transparent becomes colour 0.
bool ReadPngAsEga(const std::string& path, IndexedPicture& picture, std::string& error);
// Writes the picture in the EGA palette (colour 0 black).
bool WriteEgaPng(const std::string& path, const IndexedPicture& picture, std::string& error);
