// A PNG encoder over zlib alone, for the builds without libpng (Windows).
// It chooses each row's filter and compresses as libpng does by default, so
// that a shot is the same file, byte for byte, in every build.
#pragma once

#include <cstdint>
#include <vector>

// The PNG file of 8-bit RGB rows (width x height x 3 bytes); empty when the
// picture is empty or zlib fails.
std::vector<uint8_t> EncodeRgbPng(int width, int height, const std::vector<uint8_t>& rgb);
