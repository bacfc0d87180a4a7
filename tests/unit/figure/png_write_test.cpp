/*
 * Checks the PNG encoder by a round trip through libpng, and the Base64 encoder against known
 * strings. Decode finds palette indices again by looking up each colour, so it must be given the
 * palette that EncodePng used. That palette needs sixteen different colours, or an index could
 * come back as another.
 */
#include "figure/png_write.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

namespace {

// The PNG read back through libpng as palette indices.
IndexedPicture Decode(const std::vector<uint8_t>& png, uint32_t (&palette)[16]) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  IndexedPicture out;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    ADD_FAILURE() << image.message;
    return out;
  }
  // The format has to be set before the buffers are sized, as both size macros work from it: one
  // index byte a pixel, three bytes a colour-map entry.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  std::vector<uint8_t> indices(PNG_IMAGE_SIZE(image)), colours(PNG_IMAGE_COLORMAP_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, indices.data(), 0, colours.data()))
      << image.message;
  out.width = int(image.width);
  out.height = int(image.height);
  // Map each colour-map entry back to the palette index of its colour.
  for (uint8_t i : indices) {
    const uint32_t rgb = (colours[i * 3] << 16) | (colours[i * 3 + 1] << 8) | colours[i * 3 + 2];
    // A colour missing from the palette stays -1 and is stored as 255, which no case draws, so the
    // comparison of pixels fails.
    int index = -1;
    for (int p = 0; p < 16; ++p)
      if (palette[p] == rgb) index = p;
    out.pixels.push_back(static_cast<uint8_t>(index));
  }
  return out;
}

}  // namespace

TEST(PngWrite, ReadsBackPixelForPixel) {
  uint32_t palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = kPicturePalette[i];
  palette[0] = 0x0000AB;  // a colour of its own, so that no two entries agree
  struct Case {
    int width, height;
    uint8_t (*pixel)(int x, int y);
  };
  const Case cases[] = {
      {1, 1, [](int, int) -> uint8_t { return 9; }},
      {3, 2, [](int x, int y) -> uint8_t { return uint8_t(x + 5 * y); }},
      {600, 240, [](int x, int y) -> uint8_t { return (x / 40 + y / 30) % 2 ? 15 : 8; }},
      {301, 7, [](int x, int y) -> uint8_t { return uint8_t((x * 7 + y * 3) % 16); }},
      {1000, 3, [](int, int) -> uint8_t { return 0; }},  // runs longer than one copy
  };
  for (const Case& c : cases) {
    IndexedPicture p;
    p.width = c.width;
    p.height = c.height;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) p.pixels.push_back(c.pixel(x, y));
    const std::vector<uint8_t> png = EncodePng(p, palette);
    const IndexedPicture back = Decode(png, palette);
    EXPECT_EQ(back.width, p.width);
    EXPECT_EQ(back.height, p.height);
    EXPECT_EQ(back.pixels, p.pixels) << c.width << "x" << c.height;
  }
  EXPECT_TRUE(EncodePng(IndexedPicture{}, palette).empty());
}

TEST(PngWrite, Base64OfEveryTail) {
  EXPECT_EQ(Base64({}), "");
  EXPECT_EQ(Base64({'M'}), "TQ==");
  EXPECT_EQ(Base64({'M', 'a'}), "TWE=");
  EXPECT_EQ(Base64({'M', 'a', 'n'}), "TWFu");
  // These bytes split into the six-bit values 63, 62, 60 and 62, which reach both special
  // characters, / and +.
  EXPECT_EQ(Base64({0xFF, 0xEF, 0x3E}), "/+8+");
}
