/*
 * Converts between RGBA or RGB bytes and pictures of EGA colour indexes, one byte a pixel, leaving
 * the PNG format itself to ReadPngRgba and WriteRgbFile.
 */
#include "png_io.h"

#include <vector>

bool ReadPngAsEga(const std::string& path, IndexedPicture& picture, std::string& error) {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  if (!ReadPngRgba(path, kMaxVudWidth, kMaxVudHeight, width, height, rgba, error)) return false;
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(size_t(picture.width) * picture.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint8_t* p = &rgba[i * 4];
    // Alpha 127 gives colour 0 whatever the pixel's colour; 128 counts as opaque.
    picture.pixels[i] = p[3] < 128 ? 0 : NearestEgaColour(p[0], p[1], p[2]);
  }
  return true;
}

bool WriteEgaPng(const std::string& path, const IndexedPicture& picture, std::string& error,
                 uint32_t colourZero) {
  std::vector<uint8_t> rgb(size_t(picture.width) * picture.height * 3);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    // Keeps the index within the palette's 16 colours: 0x1F becomes 15.
    const uint8_t index = picture.pixels[i] & 0x0F;
    const uint32_t c = index == 0 ? colourZero : kEgaPalette[index];
    // Splits 0xRRGGBB: 0x0000AA gives the bytes 00, 00, AA.
    rgb[i * 3] = static_cast<uint8_t>(c >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(c >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(c);
  }
  return WriteRgbFile(path, picture.width, picture.height, rgb, error);
}
