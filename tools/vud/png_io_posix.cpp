// PNG files read and written through libpng.
#include <png.h>

#include <cstring>
#include <vector>

#include "png_io.h"

bool ReadPngRgba(const std::string& path, int maxWidth, int maxHeight, int& width, int& height,
                 std::vector<uint8_t>& rgba, std::string& error) {
  png_image image;
  // libpng's simplified interface requires a cleared structure with the version set before the
  // first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = "cannot read " + path + ": " + image.message;
    return false;
  }
  // Only the header has been read so far, so an oversized picture is refused before memory for its
  // pixels is taken.
  if (image.width > unsigned(maxWidth) || image.height > unsigned(maxHeight)) {
    error = path + " is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            " pixels; it may be at most " + std::to_string(maxWidth) + " x " +
            std::to_string(maxHeight);
    // A begun read holds libpng's own state, which must be released when the read is not finished.
    png_image_free(&image);
    return false;
  }
  // Set before PNG_IMAGE_SIZE, which depends on it: four bytes a pixel, so 10 x 5 pixels need 200.
  // libpng converts other kinds of PNG to this format.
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

bool WriteRgbFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                  std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The row stride of 0 means rows without padding, so `rgb` must hold width x height x 3 bytes.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
    error = "cannot write " + path + ": " + image.message;
    return false;
  }
  return true;
}
