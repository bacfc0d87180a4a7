// Pictures written as PNG files: the headless runner's shots and the glyph
// sheet. Natively with libpng (png_writer_posix.cpp); on Windows, which
// links no libpng, by the project's own encoder over zlib
// (png_writer_win32.cpp, png_zlib.h), which writes the same file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit RGB rows (width x height x 3 bytes) as a PNG file. False, with
// `error` saying why, when the file cannot be written.
bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string& error);
