#include "figure/make_picture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An RGBA picture of one colour.
std::vector<uint8_t> Plain(int width, int height, uint32_t rgb, uint8_t alpha = 255) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < width * height; ++i)
    rgba.insert(rgba.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha});
  return rgba;
}

// The mean of one channel over the picture's colours, as the page shows them.
double Mean(const IndexedPicture& p, int shift) {
  double sum = 0;
  for (uint8_t c : p.pixels) sum += (kPagePalette[c] >> shift) & 0xFF;
  return sum / p.pixels.size();
}

}  // namespace

TEST(MakePicture, EveryColourOfThePageComesThroughAsItIs) {
  for (bool dither : {false, true})
    for (int c = 1; c < 16; ++c) {
      const QuestionPicture p = MakeQuestionPicture(Plain(5, 3, kPicturePalette[c]), 5, 3, dither);
      for (uint8_t got : p.colour.pixels) EXPECT_EQ(got, c) << "colour " << c << " " << dither;
    }
}

TEST(MakePicture, BlackIsDarkGreyAndTransparentIsThePage) {
  const QuestionPicture black = MakeQuestionPicture(Plain(4, 4, 0x000000), 4, 4, false);
  for (uint8_t c : black.colour.pixels) EXPECT_EQ(c, 8);
  for (uint8_t c : black.mono.pixels) EXPECT_EQ(c, 0);
  const QuestionPicture clear = MakeQuestionPicture(Plain(4, 4, 0xFFFFFF, 100), 4, 4, true);
  for (uint8_t c : clear.colour.pixels) EXPECT_EQ(c, 0);
  for (uint8_t c : clear.mono.pixels) EXPECT_EQ(c, 0);
  const QuestionPicture white = MakeQuestionPicture(Plain(4, 4, 0xFFFFFF), 4, 4, true);
  for (uint8_t c : white.mono.pixels) EXPECT_EQ(c, 15);
}

TEST(MakePicture, DiffusionKeepsTheShadeThatNoColourHas) {
  // A warm grey between the palette's colours: nearest colour gives one
  // colour all over; diffusion mixes colours whose mean is near the grey.
  const uint32_t shade = 0x8C7A6E;
  const QuestionPicture flat = MakeQuestionPicture(Plain(64, 64, shade), 64, 64, false);
  const QuestionPicture mixed = MakeQuestionPicture(Plain(64, 64, shade), 64, 64, true);
  for (uint8_t c : flat.colour.pixels) EXPECT_EQ(c, flat.colour.pixels[0]);
  for (int shift : {16, 8, 0}) {
    const double want = (shade >> shift) & 0xFF;
    EXPECT_LT(std::abs(Mean(mixed.colour, shift) - want), 8) << shift;
    EXPECT_GT(std::abs(Mean(flat.colour, shift) - want), 8.0 / 3) << shift;
  }
  // Mono: about the share of lit pixels that the grey's lightness gives.
  int lit = 0;
  for (uint8_t c : mixed.mono.pixels) lit += c == 15;
  const double light = (0.299 * 0x8C + 0.587 * 0x7A + 0.114 * 0x6E) / 255;
  EXPECT_NEAR(double(lit) / mixed.mono.pixels.size(), light, 0.03);
  for (uint8_t c : flat.mono.pixels) EXPECT_EQ(c, 0);  // below half light: dark without diffusion
}
