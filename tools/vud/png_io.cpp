#include "png_io.h"

#include <png.h>

#include <cstring>
#include <vector>

bool ReadPngRgba(const std::string& path, int maxWidth, int maxHeight, int& width, int& height,
                 std::vector<uint8_t>& rgba, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = "cannot read " + path + ": " + image.message;
    return false;
  }
  if (image.width > unsigned(maxWidth) || image.height > unsigned(maxHeight)) {
    error = path + " is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            " pixels; it may be at most " + std::to_string(maxWidth) + " x " +
            std::to_string(maxHeight);
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    error = "cannot read " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

bool ReadPngAsEga(const std::string& path, IndexedPicture& picture, std::string& error) {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  if (!ReadPngRgba(path, kMaxVudWidth, kMaxVudHeight, width, height, rgba, error)) return false;
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(size_t(picture.width) * picture.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint8_t* p = &rgba[i * 4];
    picture.pixels[i] = p[3] < 128 ? 0 : NearestEgaColour(p[0], p[1], p[2]);
  }
  return true;
}

bool WriteEgaPng(const std::string& path, const IndexedPicture& picture, std::string& error,
                 uint32_t colourZero) {
  std::vector<uint8_t> rgb(size_t(picture.width) * picture.height * 3);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint8_t index = picture.pixels[i] & 0x0F;
    const uint32_t c = index == 0 ? colourZero : kEgaPalette[index];
    rgb[i * 3] = static_cast<uint8_t>(c >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(c >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(c);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
    error = "cannot write " + path + ": " + image.message;
    return false;
  }
  return true;
}
