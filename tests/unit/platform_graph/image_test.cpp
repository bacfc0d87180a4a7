// Image buffers: their size and layout, the put modes, clipping, and
// buffers that are shorter than they claim.
#include <vector>

#include "adapter_test.h"

namespace {

class ImageTest : public AdapterTest {};
INSTANTIATE_ON_BOTH_ADAPTERS(ImageTest);

std::vector<uint8_t> Capture(int x1, int y1, int x2, int y2) {
  std::vector<uint8_t> buffer(ImageSize(x1, y1, x2, y2), 0xAA);
  GetImage(x1, y1, x2, y2, buffer.data(), static_cast<uint32_t>(buffer.size()));
  return buffer;
}

void Put(int x, int y, const std::vector<uint8_t>& image, int mode) {
  PutImage(x, y, image.data(), mode, static_cast<uint32_t>(image.size()));
}

// A small picture in several colours at viewport (x, y).
void DrawPattern(int x, int y) {
  const std::vector<std::string> rows = {"1234", "0950", "F00C"};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) {
      PutPixel(x + col, y + row, std::stoi(std::string(1, rows[row][col]), nullptr, 16));
    }
  }
}

TEST(ImageSizeTest, CountsTheHeaderAndWholeBytesARow) {
  struct Case {
    int x1, y1, x2, y2;
    uint32_t bytes;
  };
  const Case cases[] = {
      {0, 0, 339, 0, 174},            // a row of the title picture
      {339, 0, 0, 0, 174},            // corners in either order
      {0, 0, 0, 0, 5},                // one pixel still takes a byte
      {0, 0, 2, 1, 8},                // odd widths are padded
      {0, 0, 400, 300, 60505},        // the title image buffer
      {0, 0, 639, 90, 4 + 91 * 320},  // the highlight buffer, colour
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImageSize(c.x1, c.y1, c.x2, c.y2), c.bytes) << c.x1 << "," << c.y1 << " " << c.x2;
  }
}

TEST_P(ImageTest, StoresTwoPixelsABytePaddedByRow) {
  DrawPattern(0, 0);
  const std::vector<uint8_t> image = Capture(0, 0, 2, 1);
  const auto p = [this](int high, int low) { return uint8_t(Stored(high) << 4 | Stored(low)); };
  const std::vector<uint8_t> expected = {2, 0, 1, 0, p(1, 2), p(3, 0), p(0, 9), p(5, 0)};
  EXPECT_EQ(image, expected);
}

TEST_P(ImageTest, RoundTripsAnAreaOverTheScreenEdge) {
  const int maxX = GetMaxX(), maxY = GetMaxY();
  DrawPattern(maxX - 3, maxY - 2);
  const std::string pattern = Snapshot(maxX - 3, maxY - 2, 4, 3);
  const int lit = CountLitPixels(0);
  // Two columns and a row beyond the screen: stored as 0.
  const std::vector<uint8_t> image = Capture(maxX - 3, maxY - 2, maxX + 2, maxY + 1);

  ClearViewPort();
  Put(maxX - 3, maxY - 2, image, CopyPut);
  EXPECT_EQ(Snapshot(maxX - 3, maxY - 2, 4, 3), pattern);
  EXPECT_EQ(CountLitPixels(0), lit);

  ClearViewPort();
  Put(0, 0, image, CopyPut);
  EXPECT_EQ(Snapshot(0, 0, 4, 3), pattern);
  EXPECT_EQ(Snapshot(0, 0, 7, 5).substr(4, 3), "000");
  EXPECT_EQ(CountLitPixels(0), lit);

  // Put partly off the top-left corner: only the part on the screen shows.
  ClearViewPort();
  Put(-2, -1, image, CopyPut);
  EXPECT_EQ(Snapshot(0, 0, 3, 3),
            pattern.substr(5 + 2, 2) + "0\n" + pattern.substr(10 + 2, 2) + "0\n000\n");
}

TEST_P(ImageTest, PutImageIsClippedAtTheViewport) {
  DrawPattern(0, 0);
  const std::vector<uint8_t> image = Capture(0, 0, 3, 2);
  ClearViewPort();
  SetViewPort(100, 100, 101, 101, true);
  Put(-1, -1, image, CopyPut);
  EXPECT_EQ(CountLitPixels(0), 2);  // of the pattern only 9 5 / 0 0 falls inside
  EXPECT_EQ(Snapshot(99, 99, 4, 4), "0000\n0" + std::string(1, "0123456789ABCDEF"[Stored(9)]) +
                                        std::string(1, "0123456789ABCDEF"[Stored(5)]) + "0\n0" +
                                        "00" + "0\n0000\n");
}

TEST_P(ImageTest, NotPutTwiceRestoresThePicture) {
  DrawPattern(10, 10);
  const std::string before = Snapshot(10, 10, 4, 3);
  const std::vector<uint8_t> saved = Capture(10, 10, 13, 12);

  Put(10, 10, saved, NotPut);
  const std::vector<uint8_t> inverted = Capture(10, 10, 13, 12);
  // Every pixel inverted: 1234 / 0950 / F00C, or lit and dark swapped.
  EXPECT_EQ(Snapshot(10, 10, 4, 3), Mono() ? "0000\nF00F\n0FF0\n" : "EDCB\nF6AF\n0FF3\n");
  Put(10, 10, inverted, NotPut);
  EXPECT_EQ(Snapshot(10, 10, 4, 3), before);

  // The highlight's way back: the saved picture put over the inverted one.
  Put(10, 10, saved, NotPut);
  Put(10, 10, saved, CopyPut);
  EXPECT_EQ(Snapshot(10, 10, 4, 3), before);
}

TEST_P(ImageTest, EachModeCombinesThePictureWithTheScreen) {
  struct Case {
    int mode, screen, image, result;
  };
  // Colour values as bits: 10 = 1010, 6 = 0110.
  const std::vector<Case> colourCases = {
      {CopyPut, 10, 6, 6}, {XorPut, 10, 6, 12}, {OrPut, 10, 6, 14},
      {AndPut, 10, 6, 2},  {NotPut, 10, 6, 9},
  };
  // On the monochrome adapter a pixel is dark (0) or lit (15).
  const std::vector<Case> monoCases = {
      {CopyPut, 15, 0, 0},  {XorPut, 15, 15, 0}, {XorPut, 0, 15, 15},
      {OrPut, 0, 15, 15},   {OrPut, 0, 0, 0},    {AndPut, 15, 0, 0},
      {AndPut, 15, 15, 15}, {NotPut, 0, 15, 0},  {NotPut, 15, 0, 15},
  };
  for (const Case& c : Mono() ? monoCases : colourCases) {
    PutPixel(0, 0, c.screen);
    const std::vector<uint8_t> pixel = {0, 0, 0, 0, uint8_t(c.image << 4)};
    Put(0, 0, pixel, c.mode);
    EXPECT_EQ(GetPixel(0, 0), c.result) << "mode " << c.mode << ": " << c.screen << ", " << c.image;
  }
}

TEST_P(ImageTest, MonochromeLightsEveryColourOfAnImage) {
  // A picture made in colour (the title file serves both adapters).
  const std::vector<uint8_t> image = {3, 0, 0, 0, 0x90, 0x0C};
  Put(0, 0, image, CopyPut);
  EXPECT_EQ(Snapshot(0, 0, 4, 1), Mono() ? "F00F\n" : "900C\n");
  Put(0, 0, image, NotPut);
  EXPECT_EQ(Snapshot(0, 0, 4, 1), Mono() ? "0FF0\n" : "6FF3\n");
}

TEST_P(ImageTest, NeverReadsPastTheBuffer) {
  // Each buffer is exactly as long as given, so a read past it would be seen.
  struct Case {
    std::vector<uint8_t> buffer;
    int lit;
  };
  const Case cases[] = {
      {{3, 0, 1, 0, 0xFF, 0xFF}, 4},                    // claims two rows, holds one
      {{3, 0}, 0},                                      // not even a header
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0}, 5},  // claims 65536 x 65536
      {{}, 0},
  };
  for (const Case& c : cases) {
    ClearViewPort();
    std::vector<uint8_t> buffer = c.buffer;
    PutImage(0, 0, buffer.empty() ? nullptr : buffer.data(), CopyPut,
             static_cast<uint32_t>(buffer.size()));
    EXPECT_EQ(CountLitPixels(0), c.lit) << c.buffer.size() << " bytes";
  }
}

TEST_P(ImageTest, GetImageStoresNothingIntoATooSmallBuffer) {
  DrawPattern(0, 0);
  std::vector<uint8_t> buffer(ImageSize(0, 0, 3, 2) - 1, 0xAA);
  GetImage(0, 0, 3, 2, buffer.data(), static_cast<uint32_t>(buffer.size()));
  EXPECT_EQ(buffer, std::vector<uint8_t>(buffer.size(), 0xAA));
}

TEST_P(ImageTest, GetImageStoresPixelsOutsideTheViewportAsBlack) {
  // The shifted layout of the monochrome screen, captured as wide as the
  // whole screen, the way the highlight buffer is sized.
  PutPixel(GetMaxX(), 0, 15);
  PutPixel(20, 0, 15);
  SetViewPort(40, 0, GetMaxX(), GetMaxY(), true);
  // Left of the viewport: on the screen, but not inside the clip.
  std::vector<uint8_t> blackRow(4 + 16, 0);  // 31 pixels wide
  blackRow[0] = 30;
  EXPECT_EQ(Capture(-30, 0, 0, 0), blackRow);
  const std::vector<uint8_t> image = Capture(0, 0, GetMaxX(), 0);
  const int width = GetMaxX() + 1;
  for (int x = 0; x < width; ++x) {
    const int nibble = (image[4 + x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
    EXPECT_EQ(nibble, x == GetMaxX() - 40 ? 15 : 0) << "x " << x;
  }
}

}  // namespace
