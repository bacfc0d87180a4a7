// The window's picture: page colours and the 4:3 fit.
#include "hosts/common/picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SdlPicture, ColourPageUsesTheEgaPaletteWithTheBackgroundForZero) {
  // With background 1, pixel value 0 comes out in colour 1, the same blue as pixel value 1. Colour
  // 6 is brown, AA5500, not a dark yellow.
  const uint8_t pixels[] = {0, 1, 6, 7, 8, 14, 15, 0};
  ScreenView view{pixels, 4, 2, false, 1};
  std::vector<uint32_t> argb;
  ConvertPage(view, argb);
  const std::vector<uint32_t> expected = {0xFF0000AA, 0xFF0000AA, 0xFFAA5500, 0xFFAAAAAA,
                                          0xFF555555, 0xFFFFFF55, 0xFFFFFFFF, 0xFF0000AA};
  EXPECT_EQ(argb, expected);

  // Only pixels of value 0 follow the background; value 1 stays blue.
  view.background = 0;
  ConvertPage(view, argb);
  EXPECT_EQ(argb[0], 0xFF000000u);
  EXPECT_EQ(argb[1], 0xFF0000AAu);
}

TEST(SdlPicture, MonochromePageIsBlackAndWhite) {
  // Any nonzero value is white, even 200, which lies outside the 16 colours.
  const uint8_t pixels[] = {0, 1, 15, 7, 0, 200};
  ScreenView view{pixels, 3, 2, true, 1};  // the background does not count
  std::vector<uint32_t> argb;
  ConvertPage(view, argb);
  const std::vector<uint32_t> expected = {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF,
                                          0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF};
  EXPECT_EQ(argb, expected);
}

TEST(SdlPicture, NoPageGivesNoPixels) {
  // Starts with five entries to show that old pixels are dropped.
  std::vector<uint32_t> argb(5);
  ConvertPage(ScreenView{}, argb);
  EXPECT_TRUE(argb.empty());
}

TEST(SdlPicture, FitIsTheLargestCentredFourByThree) {
  struct Case {
    int w, h;
    PictureRect fit;
  };
  // The tighter side sets the size: 1080 rows allow 1440 columns, leaving (1920 - 1440) / 2 = 240
  // on the left. An odd spare column goes to the right, as for 641. A 1x1 window keeps one row
  // although 3/4 rounds down to 0, and a side of zero or less gives an empty rectangle. The
  // two-billion width would overflow 32-bit arithmetic if multiplied by 3.
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1920, 1080, {240, 0, 1440, 1080}},
      {800, 1000, {0, 200, 800, 600}},
      {641, 480, {0, 0, 640, 480}},
      {1, 1, {0, 0, 1, 1}},
      {0, 480, {0, 0, 0, 0}},
      {-5, 10, {0, 0, 0, 0}},
      {2000000000, 3, {999999998, 0, 4, 3}},
  };
  for (const Case& c : cases) {
    PictureRect r = FitFourByThree(c.w, c.h);
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(r.x, c.fit.x);
    EXPECT_EQ(r.y, c.fit.y);
    EXPECT_EQ(r.w, c.fit.w);
    EXPECT_EQ(r.h, c.fit.h);
  }
}

TEST(SdlPicture, APointOfTheWindowIsAPixelOfThePage) {
  // A 1600 x 900 output: the 4:3 picture 1200 x 900 from x 200.
  const PictureRect fit = FitFourByThree(1600, 900);
  int px = -1, py = -1;
  ASSERT_TRUE(PagePointAt(fit, 640, 350, 200, 0, px, py));
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 0);
  ASSERT_TRUE(PagePointAt(fit, 640, 350, 1399, 899, px, py));
  EXPECT_EQ(px, 639);
  EXPECT_EQ(py, 349);
  ASSERT_TRUE(PagePointAt(fit, 720, 348, 800, 450, px, py));
  EXPECT_EQ(px, 360);
  EXPECT_EQ(py, 174);
  // The black edges beside the picture are no page.
  EXPECT_FALSE(PagePointAt(fit, 640, 350, 199, 400, px, py));
  EXPECT_FALSE(PagePointAt(fit, 640, 350, 1400, 400, px, py));
  EXPECT_FALSE(PagePointAt(PictureRect{}, 640, 350, 0, 0, px, py));
}

}  // namespace
