// The main menu: the highlight that wraps, the choices it returns, the item
// it keeps, and what it leaves on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen/text.h"
#include "shell/mainmenu.h"
#include "shell_fixture.h"

namespace {

class MenuTest : public ShellTest {
 protected:
  char Run(const std::string& keys) {
    Keys(keys);
    char choice = 'x';
    RunMainMenu(choice);
    return choice;
  }
  // The x of the last item description drawn (each item's text has its own).
  int LastDescriptionX() const {
    int x = -1;
    for (const Drawn& d : TextsDrawn())
      if (d.y == 326) x = d.x;
    return x;
  }
};

// The x at which each item's description is centred.
const int kDescriptionX[4] = {-1, CentredX(28), CentredX(39), CentredX(38)};

TEST_F(MenuTest, ReturnsTheChoiceAndKeepsTheItem) {
  const struct {
    int16_t startItem;
    const char* keys;
    char choice;
    int16_t item;
  } cases[] = {
      {1, "Enter", '1', 1},
      {2, "Enter", '2', 2},
      {1, "Left Enter", '3', 3},   // Left on item 1 wraps to item 3
      {3, "Right Enter", '1', 1},  // Right on item 3 wraps to item 1
      {1, "Right Right Right Right Enter", '2', 2},
      {3, "Left Left Enter", '1', 1},
      {2, "Esc", '3', 2},  // Esc leaves, and item 2 stays for the next display
      {3, "Right F1", ';', 1},
      {1, "Up Down Tab Home a 1 Space Enter", '1', 1},  // other keys change nothing
      {1, "KP6 Enter", '2', 2},  // the keypad's arrows, NumLock on: the scan code counts
      {1, "KP4 Esc", '3', 3},
  };
  for (const auto& c : cases) {
    StartMachine();
    menuItem = c.startItem;
    EXPECT_EQ(Run(c.keys), c.choice) << c.keys;
    EXPECT_EQ(menuItem, c.item) << c.keys;
    EXPECT_FALSE(KeyPressed()) << c.keys;
    TearDown();
  }
}

TEST_F(MenuTest, TheDescriptionFollowsTheHighlight) {
  StartMachine();
  Run("Left Right Right Enter");
  std::vector<int> xs;
  for (const Drawn& d : TextsDrawn())
    if (d.y == 326) xs.push_back(d.x);
  // Drawn by the menu screen and again before it is shown, then once a move.
  EXPECT_EQ(xs, (std::vector<int>{kDescriptionX[1], kDescriptionX[1], kDescriptionX[3],
                                  kDescriptionX[1], kDescriptionX[2]}));
  EXPECT_EQ(LastDescriptionX(), kDescriptionX[2]);
}

TEST_F(MenuTest, ShowsTheFinishedScreenOnTheHiddenPageInOneStep) {
  StartMachine();
  Run("Enter");
  EXPECT_EQ(screenPage, 0);
  EXPECT_EQ(GetVisualPage(), 0);
  EXPECT_EQ(GetActivePage(), 0);
  EXPECT_EQ(CountTrace("show\t0"), 1);
  Run("Enter");
  EXPECT_EQ(screenPage, 1);
  EXPECT_EQ(GetVisualPage(), 1);
  // The background is blue from the first display on.
  EXPECT_EQ(GetBkColor(), 1);
}

TEST_F(MenuTest, F1BlanksTheHelpHintBeforeReturning) {
  StartMachine();
  EXPECT_EQ(Run("F1"), ';');
  for (int y = 290; y <= 314; ++y)
    for (int x = 530; x <= 627; ++x) ASSERT_EQ(VisiblePixel(x, y), 0) << x << "," << y;
}

// A pixel inside the top bevel of an item's button: white when the button is
// raised, dark grey when it is pressed.
int TopBevel(int left) {
  return left + 20;
}

TEST_F(MenuTest, OnAColourAdapterTheChosenItemStaysPressed) {
  StartMachine();
  Run("Left Enter");
  EXPECT_EQ(VisiblePixel(TopBevel(535), 38), 8);
  EXPECT_EQ(VisiblePixel(TopBevel(0), 38), 15);
  EXPECT_EQ(VisiblePixel(TopBevel(262), 38), 15);
}

TEST_F(MenuTest, InMonoTheHighlightLeavesNoTrace) {
  // The same menu left with Enter at once and after moving to and fro.
  StartMachine(true);
  ASSERT_TRUE(monoMode);
  Run("Enter");
  std::vector<uint8_t> direct(PagePixels(GetVisualPage()),
                              PagePixels(GetVisualPage()) + ScreenWidth() * 70);
  TearDown();
  StartMachine(true);
  Run("Right Left Left Right Enter");
  std::vector<uint8_t> moved(PagePixels(GetVisualPage()),
                             PagePixels(GetVisualPage()) + ScreenWidth() * 70);
  // Rows 37 to 65 hold the buttons; the clock above them may differ.
  for (int y = 37; y <= 65; ++y)
    for (int x = 0; x < ScreenWidth(); ++x)
      ASSERT_EQ(direct[y * ScreenWidth() + x], moved[y * ScreenWidth() + x]) << x << "," << y;
}

TEST_F(MenuTest, InMonoExactlyTheHighlightedItemIsInverted) {
  // While the menu waits, item 2's area is inverted and the others are not:
  // its frame corner, lit when raised, is dark.
  StartMachine(true);
  menuItem = 2;
  bool checked = false;
  host_->SetOnScriptEnd([&] {
    EXPECT_EQ(VisiblePixel(262, 37), 0);
    EXPECT_NE(VisiblePixel(0, 37), 0);
    EXPECT_NE(VisiblePixel(535, 37), 0);
    checked = true;
    throw ScriptEnded();
  });
  char choice = 0;
  EXPECT_THROW(RunMainMenu(choice), ScriptEnded);
  EXPECT_TRUE(checked);
}

TEST_F(MenuTest, PlaysTheOpeningTuneOnTheFirstDisplayOnly) {
  StartMachine();
  tunePending = 1;
  Run("Enter");
  EXPECT_EQ(tunePending, 0);
  const int tones = CountTrace("sound\t");
  EXPECT_GT(tones, 0);
  Run("Enter");
  EXPECT_EQ(CountTrace("sound\t"), tones);
}

TEST_F(MenuTest, TheHeaderShowsTheTestFileName) {
  StartMachine();
  testFileName = LenString<120>("OTHER.TST");
  Run("Enter");
  testFileName = LenString<120>("MAIN.TST");
  bool shown = false;
  for (const Drawn& d : TextsDrawn())
    if (d.x == 105 && d.y == 14 && d.text == "OTHER.TST") shown = true;
  EXPECT_TRUE(shown);
}

}  // namespace

namespace {

// The pixels of the weekday and date area (x 0 to 300, y 270 to 313).
std::vector<int> DateArea(const std::function<int(int, int)>& pixel) {
  std::vector<int> out;
  for (int y = 270; y <= 313; ++y)
    for (int x = 4; x <= 300; ++x) out.push_back(pixel(x, y));
  return out;
}

}  // namespace

// The clock passes midnight while the menu waits: the weekday and the date
// follow it, and the screen shows what a menu opened on the new day shows.
TEST_F(MenuTest, TheDateFollowsTheClockPastMidnight) {
  for (const bool mono : {false, true}) {
    LocalTime late;  // Monday 5 January 2026
    late.hour = 23;
    late.minute = 59;
    late.second = 58;
    StartMachine(mono, late);
    Run("wait:4000 Enter");
    bool newDay = false;
    for (const Drawn& d : TextsDrawn())
      newDay |= d.x == 10 && d.y == 295 && d.text == "6 มกราคม 2569";
    EXPECT_TRUE(newDay) << mono;
    const std::vector<int> afterMidnight =
        DateArea([this](int x, int y) { return VisiblePixel(x, y); });
    TearDown();

    LocalTime tuesday;
    tuesday.day = 6;
    tuesday.dayOfWeek = 2;
    tuesday.hour = 0;
    StartMachine(mono, tuesday);
    Run("wait:2000 Enter");
    EXPECT_EQ(afterMidnight, DateArea([this](int x, int y) { return VisiblePixel(x, y); })) << mono;
    TearDown();
  }
}
