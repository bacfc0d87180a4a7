// A click or a tap is a key: regions of the page that stand for keys, and how
// drawing over them takes them away.
#include "platform/keyregions.h"

#include "adapter_test.h"
#include "platform/crt.h"

namespace {

class KeyRegionTest : public AdapterTest {};
INSTANTIATE_ON_BOTH_ADAPTERS(KeyRegionTest);

constexpr BiosKey kEnter{13, 0x1C}, kEsc{27, 0x01}, kRight{0, 0x4D};

std::vector<uint8_t> Chars(const std::vector<BiosKey>& keys) {
  std::vector<uint8_t> out;
  for (BiosKey k : keys) out.push_back(k.ch);
  return out;
}

TEST_P(KeyRegionTest, AClickInsideARegionIsItsKeysAndOutsideNothing) {
  SetViewPort(40, 0, GetMaxX(), GetMaxY(), true);  // the regions move with the viewport
  NameKeyRegion(10, 20, 60, 44, kEnter);
  NameKeyRegion(100, 20, 150, 44, std::vector<BiosKey>{kRight, kRight, kEnter});
  // Corners included, in screen coordinates.
  EXPECT_EQ(Chars(PressAt(50, 20)), std::vector<uint8_t>{13});
  EXPECT_EQ(Chars(PressAt(100, 44)), std::vector<uint8_t>{13});
  EXPECT_EQ(Chars(PressAt(140, 30)), (std::vector<uint8_t>{0, 0, 13}));
  EXPECT_TRUE(PressAt(49, 30).empty());
  EXPECT_TRUE(PressAt(101, 45).empty());
  EXPECT_TRUE(PressAt(5000, -3).empty());
  // The keys of a click wait in the buffer as typed keys do.
  EXPECT_EQ(ReadKey(), 13);
  EXPECT_EQ(ReadKey(), 13);
  for (int right = 0; right < 2; ++right) {
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), 0x4D);
  }
  EXPECT_EQ(ReadKey(), 13);
  // Every key taken: the next test on the other adapter starts with none.
  EXPECT_FALSE(KeyPressed());
}

TEST_P(KeyRegionTest, WhatIsDrawnOverARegionWholeTakesItAway) {
  NameKeyRegion(10, 10, 40, 30, kEnter);
  NameKeyRegion(100, 10, 130, 30, kEsc);
  NameKeyRegion(200, 10, 230, 30, kEnter);
  SetFillStyle(SolidFill, 1);
  Bar(5, 5, 45, 35);    // over the first whole
  Bar(95, 5, 120, 35);  // over part of the second
  EXPECT_TRUE(PressAt(20, 20).empty());
  EXPECT_EQ(Chars(PressAt(110, 20)), std::vector<uint8_t>{27});
  // A copied image takes the place of what was under it; an inverted one
  // (a highlight) leaves the button where it is.
  std::vector<uint8_t> image(ImageSize(0, 0, 40, 30));
  GetImage(0, 0, 40, 30, image.data());
  PutImage(195, 5, image.data(), NotPut);
  EXPECT_EQ(Chars(PressAt(210, 20)), std::vector<uint8_t>{13});
  PutImage(195, 5, image.data(), CopyPut);
  EXPECT_TRUE(PressAt(210, 20).empty());
  // A cleared viewport takes all.
  ClearViewPort();
  EXPECT_TRUE(PressAt(110, 20).empty());
}

TEST_P(KeyRegionTest, TheLaterRegionLiesOnTopAndPagesKeepTheirOwn) {
  NameKeyRegion(0, 0, 300, 200, kRight);    // a page's answer line
  NameKeyRegion(100, 50, 150, 80, kEnter);  // a dialog's button over it
  EXPECT_EQ(Chars(PressAt(120, 60)), std::vector<uint8_t>{13});
  EXPECT_EQ(Chars(PressAt(20, 20)), std::vector<uint8_t>{0});
  // The same rectangle named again is replaced, not doubled.
  NameKeyRegion(100, 50, 150, 80, kEsc);
  EXPECT_EQ(Chars(PressAt(120, 60)), std::vector<uint8_t>{27});
  // Regions of the page being drawn do not answer while another is shown.
  SetActivePage(1);
  NameKeyRegion(400, 100, 450, 120, kEnter);
  EXPECT_TRUE(PressAt(420, 110).empty());
  SetVisualPage(1);
  EXPECT_EQ(Chars(PressAt(420, 110)), std::vector<uint8_t>{13});
  EXPECT_TRUE(PressAt(120, 60).empty());
  while (KeyWaiting()) ReadKey();
}

TEST_P(KeyRegionTest, AListEntryReplacesWhatTheOpenFieldHolds) {
  const std::vector<BiosKey> name = {{'M', 0x32}, {'A', 0x1E}, kEnter};
  NameFieldRegion(20, 170, 120, 185, name);
  // No field open: the entry does nothing.
  EXPECT_TRUE(PressAt(30, 175).empty());
  TextEntry(true, 3);
  const std::vector<BiosKey> keys = PressAt(30, 175);
  EXPECT_EQ(Chars(keys), (std::vector<uint8_t>{8, 8, 8, 'M', 'A', 13}));
  TextEntry(false);
  EXPECT_TRUE(PressAt(30, 175).empty());
  while (KeyWaiting()) ReadKey();
}

TEST_P(KeyRegionTest, GraphicsModeStartsWithoutRegions) {
  NameKeyRegion(10, 10, 40, 30, kEnter);
  CloseGraph();
  StartGraphics();
  EXPECT_TRUE(PressAt(20, 20).empty());
}

}  // namespace
