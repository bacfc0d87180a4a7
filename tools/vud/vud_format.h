// Screen-image files (.VUD) as pictures of EGA colour indices: the file
// layout of the program's title picture, written and read byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "figure/indexed_picture.h"

// The widest picture whose row records fit the program's 326-byte row buffer.
constexpr int kMaxVudWidth = 644;
// lastRow is a signed 16-bit number.
constexpr int kMaxVudHeight = 32768;

// The standard 16-colour EGA palette as 0xRRGGBB.
extern const uint32_t kEgaPalette[16];
// The palette index nearest to the colour (squared distance in RGB).
uint8_t NearestEgaColour(uint8_t r, uint8_t g, uint8_t b);

// The bytes of a screen-image file holding the picture. False (and `error`)
// when the picture is empty or too large for the format.
bool EncodeVud(const IndexedPicture& picture, std::vector<uint8_t>& bytes, std::string& error);

// Reads a screen-image file as the program draws it: the header, then whole
// rows. False (and `error`) when nothing can be drawn from it; `warning`
// tells of a file that ends before its last row (the whole rows are kept).
bool DecodeVud(const std::vector<uint8_t>& bytes, IndexedPicture& picture, std::string& error,
               std::string& warning);
