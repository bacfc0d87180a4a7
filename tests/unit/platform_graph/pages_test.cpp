// The two pages, the background colour, and what the host is shown.
#include "adapter_test.h"
#include "platform/crt.h"

namespace {

class PagesTest : public AdapterTest {};
INSTANTIATE_ON_BOTH_ADAPTERS(PagesTest);

TEST_P(PagesTest, ThePagesAreIndependent) {
  SetActivePage(1);
  SetFillStyle(SolidFill, 12);
  Bar(0, 0, 9, 9);
  EXPECT_EQ(CountLitPixels(0), 0);
  EXPECT_EQ(CountLitPixels(1), 100);
  EXPECT_EQ(GetPixel(5, 5), Stored(12));

  SetActivePage(0);
  EXPECT_EQ(GetPixel(5, 5), 0);
  PutPixel(20, 20, 3);
  ClearViewPort();  // clears page 0 only
  EXPECT_EQ(CountLitPixels(0), 0);
  EXPECT_EQ(CountLitPixels(1), 100);

  SetActivePage(7);  // no such page: the active one stays
  EXPECT_EQ(GetActivePage(), 0);
}

TEST_P(PagesTest, SetVisualPageShowsThatPage) {
  SetActivePage(1);
  PutPixel(1, 1, 15);
  SetVisualPage(1);
  EXPECT_EQ(host_.notedPages, std::vector<int>{1});
  ASSERT_EQ(host_.shows, 1);
  EXPECT_TRUE(host_.lastChanged);
  EXPECT_EQ(host_.lastView.pixels, PagePixels(1));
  EXPECT_EQ(host_.lastView.width, ScreenWidth());
  EXPECT_EQ(host_.lastView.height, ScreenHeight());
  EXPECT_EQ(host_.lastView.mono, Mono());
  EXPECT_EQ(GetVisualPage(), 1);
  EXPECT_EQ(GetActivePage(), 1);

  SetVisualPage(2);  // no such page: nothing happens
  EXPECT_EQ(GetVisualPage(), 1);
  EXPECT_EQ(host_.notedPages, std::vector<int>{1});
}

TEST_P(PagesTest, TellsTheHostWhenTheVisiblePictureChanged) {
  PresentVisualPage();
  EXPECT_TRUE(host_.lastChanged) << "the new mode is a change";
  PresentVisualPage();
  EXPECT_FALSE(host_.lastChanged);

  SetActivePage(1);  // drawing on the hidden page changes nothing visible
  PutPixel(0, 0, 15);
  PresentVisualPage();
  EXPECT_FALSE(host_.lastChanged);

  SetActivePage(0);
  PutPixel(0, 0, 15);
  PresentVisualPage();
  EXPECT_TRUE(host_.lastChanged);

  // The console's waits hand the page over first.
  PutPixel(1, 0, 15);
  const int shows = host_.shows;
  Delay(10);
  EXPECT_GT(host_.shows, shows);
  EXPECT_EQ(host_.lastView.pixels, PagePixels(0));
}

TEST_P(PagesTest, SetBkColorChangesWhatBlackShows) {
  SetFillStyle(SolidFill, 5);
  Bar(0, 0, 3, 3);
  SetColorBlack();
  Line(0, 1, 3, 1);
  PresentVisualPage();

  SetBackground(1);
  EXPECT_EQ(GetBkColor(), 1);
  PresentVisualPage();
  EXPECT_TRUE(host_.lastChanged);
  EXPECT_EQ(host_.lastView.background, 1);
  // Nothing is repainted: black drawn before and after, and cleared areas,
  // keep colour 0 and so all show the background.
  EXPECT_EQ(Snapshot(0, 0, 4, 2), Expected({"5555", "0000"}, {{'0', 0}, {'5', 5}}));
  ClearScreen();
  EXPECT_EQ(CountLitPixels(0), 0);
  PresentVisualPage();
  EXPECT_EQ(host_.lastView.background, 1);
}

}  // namespace
