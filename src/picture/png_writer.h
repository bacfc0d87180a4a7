// Pictures written as PNG files with libpng: the headless runner's shots and
// the glyph sheet. Native builds only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit RGB rows (width x height x 3 bytes) as a PNG file. False, with
// `error` saying why, when the file cannot be written.
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string& error);
