// Graphics start-up on each adapter, the colour rule, and the BIOS key read.
#include "adapter_test.h"
#include "platform/crt.h"

namespace {

// Each test here runs once per adapter, so an expectation either holds on both or picks its value
// with Mono().
class StartupTest : public AdapterTest {};
INSTANTIATE_ON_BOTH_ADAPTERS(StartupTest);

TEST_P(StartupTest, DetectsTheAdapterTheHostAsksFor) {
  int driver = kDetect, mode = -1;
  DetectGraph(driver, mode);
  EXPECT_EQ(driver, Mono() ? kHercMono : kVga);
  EXPECT_EQ(mode, Mono() ? kHercMonoHi : kVgaMed);
  EXPECT_GE(RegisterBGIdriver(driver), 0);
}

TEST_P(StartupTest, EntersTheModeOfTheAdapter) {
  EXPECT_EQ(monoMode, Mono());
  EXPECT_TRUE(host_.graphicsOn);
  EXPECT_EQ(GraphicsMonochrome(), Mono());
  EXPECT_EQ(ScreenWidth(), Mono() ? 720 : 640);
  EXPECT_EQ(ScreenHeight(), Mono() ? 348 : 350);
  EXPECT_EQ(GetMaxX(), ScreenWidth() - 1);
  EXPECT_EQ(GetMaxY(), ScreenHeight() - 1);
  // A count of lit pixels cannot be negative, so a sum of 0 means that both pages start blank.
  EXPECT_EQ(CountLitPixels(0) + CountLitPixels(1), 0);
  EXPECT_EQ(GetActivePage(), 0);
  EXPECT_EQ(GetVisualPage(), 0);
}

TEST_P(StartupTest, FillsSolidInTheStartingColour) {
  Bar(0, 0, 1, 1);
  // Bar includes both corners, so 0 to 1 fills two columns; the third one in the snapshot shows
  // that it stops there.
  EXPECT_EQ(Snapshot(0, 0, 3, 2), Expected({"ww.", "ww."}, {{'.', 0}, {'w', GetColor()}}));
  EXPECT_EQ(GetColor(), 15);
}

TEST_P(StartupTest, CloseGraphLeavesGraphicsMode) {
  CloseGraph();
  EXPECT_FALSE(host_.graphicsOn);
  EXPECT_EQ(ScreenWidth(), 0);
  EXPECT_EQ(PagePixels(0), nullptr);
  PutPixel(0, 0, 15);  // no screen to draw on: nothing happens
  PresentVisualPage();
  EXPECT_EQ(host_.shows, 0);
}

TEST_P(StartupTest, SetDrawColorLightsEveryColourButBlackOnMono) {
  for (int colour = 0; colour < 16; ++colour) {
    SetDrawColor(colour);
    // The condition groups as (Mono() && colour != 0): colour 4 becomes 15 on mono and stays 4
    // otherwise, while 0 stays 0 on both.
    EXPECT_EQ(GetColor(), Mono() && colour != 0 ? 15 : colour) << "colour " << colour;
  }
  SetColorBlack();
  EXPECT_EQ(GetColor(), 0);
  SetColorWhite();
  EXPECT_EQ(GetColor(), 15);
}

TEST_P(StartupTest, SetDrawColorDoesNotRepaintAnything) {
  // SetColor itself keeps the number it is given; only the pixels are lit.
  SetColor(14);
  EXPECT_EQ(GetColor(), 14);
  PutPixel(0, 0, GetColor());
  EXPECT_EQ(GetPixel(0, 0), Stored(14));
}

TEST_P(StartupTest, ReadBiosKeyKeepsBothCodes) {
  struct Case {
    BiosKey key;
    uint8_t ch, scan;
  };
  const Case cases[] = {
      {{0, 59}, 0, 59},      // F1
      {{13, 0x1C}, 13, 28},  // Enter
      {{27, 0x01}, 27, 1},   // Esc
      {{0, 0x4B}, 0, 75},    // Left
  };
  for (const Case& c : cases) {
    host_.keys.push_back(c.key);
    // ReadBiosKey leaves its result in the globals keyChar and keyScan, so they are compared
    // before the next key overwrites them.
    ReadBiosKey();
    EXPECT_EQ(keyChar, c.ch);
    EXPECT_EQ(keyScan, c.scan);
  }
}

TEST_P(StartupTest, TheScreenIsShownBeforeTheProgramWaitsForAKey) {
  PutPixel(3, 3, 15);
  host_.keys.push_back({13, 0x1C});
  ReadBiosKey();
  ASSERT_GE(host_.shows, 1);
  EXPECT_TRUE(host_.lastChanged);
  EXPECT_EQ(host_.lastView.pixels, PagePixels(0));
  // Pixels lie row by row, one element each: x 3, y 3 is element 3 * 640 + 3 = 1923 on the colour
  // adapter and 3 * 720 + 3 = 2163 on mono.
  EXPECT_EQ(host_.lastView.pixels[3 * ScreenWidth() + 3], 15);
}

}  // namespace
