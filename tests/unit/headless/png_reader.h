// Reads a PNG back for the tests: its size and its pixels as 0xRRGGBB.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Rows follow each other without padding, so At finds (1, 2) of a 640-wide picture at index 1281;
// x and y must lie inside the picture.
struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline bool ReadPng(const std::string& path, PngPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set between the two read calls: libpng then converts the stored colour type to three bytes a
  // pixel, and PNG_IMAGE_SIZE is computed from this format.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  picture.width = int(image.width);
  picture.height = int(image.height);
  picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
  for (size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
  return true;
}

// The colour type as stored in the file (PNG_COLOR_TYPE_...), -1 if unreadable.
inline int PngColourType(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return -1;
  // 8 signature bytes, 8 of chunk length and type, 8 of width and height and 1 of bit depth put
  // the colour type at offset 25.
  unsigned char header[26];
  size_t n = std::fread(header, 1, sizeof header, f);
  std::fclose(f);
  return n == sizeof header ? header[25] : -1;
}
