/*
 * Carries pictures between PNG files and palette indices by way of libpng's simplified interface,
 * with a plain 8-bit buffer in between. Reading turns each pixel into an index, and writing looks
 * each index up in the same palette.
 */
#include "png_io.h"

#include <png.h>

#include <cstring>
#include <vector>

bool ReadPngAsEga(const std::string& path, IndexedPicture& picture, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = "cannot read " + path + ": " + image.message;
    return false;
  }
  // Checked once the header is known and before the buffer is allocated, which bounds it to 644 x
  // 32768 x 4 bytes.
  if (image.width > unsigned(kMaxVudWidth) || image.height > unsigned(kMaxVudHeight)) {
    error = path + " is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            " pixels; a screen image holds at most " + std::to_string(kMaxVudWidth) + " x " +
            std::to_string(kMaxVudHeight);
    png_image_free(&image);
    return false;
  }
  // Makes libpng convert grey, palette and 16-bit pictures to four 8-bit channels. It must be set
  // before PNG_IMAGE_SIZE, which depends on it.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    error = "cannot read " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(size_t(picture.width) * picture.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint8_t* p = &rgba[i * 4];
    // Alpha 127 gives colour 0; from 128 up the alpha is ignored and the colour alone is matched.
    picture.pixels[i] = p[3] < 128 ? 0 : NearestEgaColour(p[0], p[1], p[2]);
  }
  return true;
}

bool WriteEgaPng(const std::string& path, const IndexedPicture& picture, std::string& error) {
  // Sized from width and height while the loop runs over pixels, so the two must agree.
  std::vector<uint8_t> rgb(size_t(picture.width) * picture.height * 3);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint32_t c = kEgaPalette[picture.pixels[i] & 0x0F];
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
