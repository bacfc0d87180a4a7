// Pictures of 16 palette colours as PNG files, written by the project itself
// (the browser and Windows builds link no PNG library): palette-indexed at
// four bits a pixel, compressed with deflate's fixed codes and runs, which
// suits drawings with areas of one colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "figure/indexed_picture.h"

// The PNG file of the picture, colour i as palette[i] (0xRRGGBB). Empty for
// an empty picture.
std::vector<uint8_t> EncodePng(const IndexedPicture& picture, const uint32_t (&palette)[16]);

// The bytes in base64 (RFC 4648, with padding), as a data: URL takes them.
std::string Base64(const std::vector<uint8_t>& bytes);
