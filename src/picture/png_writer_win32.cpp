// A picture written by the project's own encoder over zlib: Windows links
// no libpng, and the file comes out as libpng writes it.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "picture/png_writer.h"
#include "picture/png_zlib.h"

bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string& error) {
  const std::vector<uint8_t> png = EncodeRgbPng(width, height, rgb);
  if (png.empty()) {
    error = "no picture to write";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  if (std::fclose(file) != 0 || !written) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}
