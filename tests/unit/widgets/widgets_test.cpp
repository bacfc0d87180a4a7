// Frames, buttons, panels, the page header and the message bar, checked on
// the pixels they leave and the texts they draw.
#include "screen/widgets.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_host.h"
#include "screen/text.h"

namespace {

class WidgetsTest : public HostFixture {
 protected:
  // The one text drawn at (x, y), or "" with a failure.
  std::string TextAt(int x, int y) {
    for (const TextEvent& t : host.texts)
      if (t.x == x && t.y == y) return t.bytes;
    ADD_FAILURE() << "no text at (" << x << ", " << y << ")";
    return "";
  }
};

struct MonoButtonCase {
  int cells, x1, y1, x2, y2;
  const char* caption;
  int textX, textY;
};

TEST_F(WidgetsTest, MonoButtonCentresItsCaptionRoundingHalvesAwayFromZero) {
  const MonoButtonCase cases[] = {
      {5, 245, 170, 295, 190, "Enter", 250, 173},
      {4, 550, 290, 586, 310, " F1 ", 552, 293},
      {5, 100, 10, 135, 30, "Enter", 97, 13},   // (35 - 40) / 2 = -2.5 gives -3
      {5, 100, 40, 141, 60, " Esc ", 101, 43},  // 1 / 2 = 0.5 gives 1
  };
  for (const MonoButtonCase& c : cases) {
    host.texts.clear();
    SetColor(3);
    DrawMonoButton(c.cells, c.x1, c.y1, c.x2, c.y2, c.caption);
    ASSERT_EQ(host.texts.size(), 1u);
    EXPECT_EQ(host.texts[0].x, c.textX) << c.caption << " at " << c.x1;
    EXPECT_EQ(host.texts[0].y, c.textY);
    EXPECT_EQ(host.texts[0].colour, 15);
    EXPECT_EQ(host.texts[0].bytes, c.caption);
    EXPECT_EQ(GetColor(), 3);
  }
}

TEST_F(WidgetsTest, MonoButtonFrameIsTwoRectanglesJoinedAtTheCorners) {
  DrawMonoButton(5, 245, 170, 295, 190, "Enter");
  EXPECT_EQ(Pixel(245, 180), 15);  // outer rectangle
  EXPECT_EQ(Pixel(249, 180), 15);  // inner rectangle
  EXPECT_EQ(Pixel(247, 180), 0);   // between them
  // The four corner lines.
  EXPECT_EQ(Pixel(247, 172), 15);
  EXPECT_EQ(Pixel(293, 172), 15);
  EXPECT_EQ(Pixel(293, 188), 15);
  EXPECT_EQ(Pixel(247, 188), 15);
}

// Along a row and a column through the middle of the button (100, 100) to
// (200, 140): the outline, the bevel and the face.
struct BevelSample {
  int x, y;
  int raised, pressed;
};

TEST_F(WidgetsTest, ButtonPressedSwapsTheBevelsOfTheRaisedOne) {
  const BevelSample samples[] = {
      {100, 120, 0, 0},  {101, 120, 15, 8}, {150, 101, 15, 8}, {150, 120, 7, 7},
      {199, 120, 8, 15}, {150, 139, 8, 15}, {200, 120, 0, 0},  {150, 140, 0, 0},
  };
  DrawButton(100, 100, 200, 140, 7, 15, 8);
  EXPECT_EQ(GetColor(), 0);
  for (const BevelSample& s : samples) EXPECT_EQ(Pixel(s.x, s.y), s.raised) << s.x << "," << s.y;
  DrawButton(100, 100, 200, 140, 7, 8, 15);
  for (const BevelSample& s : samples) EXPECT_EQ(Pixel(s.x, s.y), s.pressed) << s.x << "," << s.y;
}

TEST_F(WidgetsTest, MonoButtonAndPanelAreOutlinesThatIgnoreTheirColours) {
  UseMono();
  SetColor(0);
  DrawButton(100, 100, 200, 140, 7, 15, 8);
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(Pixel(100, 120), 15);
  EXPECT_EQ(Pixel(104, 120), 15);
  EXPECT_EQ(Pixel(102, 102), 15);  // corner line
  EXPECT_EQ(Pixel(150, 120), 0);   // nothing filled
  EXPECT_EQ(Pixel(101, 120), 0);

  // The panel: a black ground 2 pixels beyond it and outlines at the insets
  // 0, 1, 2, 3, 8, 9 and 10 from the left edge.
  SetFillStyle(SolidFill, 15);
  Bar(150, 150, 400, 300);
  SetColor(15);
  DrawPanel(200, 200, 350, 280, 7, 15, 0, 6);
  const int row = 240;
  const int expected[] = {15, 0, 0, 15, 15, 15, 15, 0, 0, 0, 0, 15, 15, 15, 0};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(Pixel(197 + i, row), expected[i]) << "x " << 197 + i;
  EXPECT_EQ(Pixel(275, 240), 0);  // the inside
  EXPECT_EQ(Pixel(275, 197), 15);
  EXPECT_EQ(Pixel(275, 198), 0);
  EXPECT_EQ(GetColor(), 15);
}

TEST_F(WidgetsTest, PanelIsFiveBandsOutlinedInBlack) {
  SetColor(14);
  DrawPanel(168, 112, 472, 255, 7, 15, 0, 6);
  // From the left edge inwards on a middle row: outer, band, outer, edge,
  // fill, a black line at the edge of each.
  const int expected[] = {0, 7, 7, 0, 15, 15, 15, 0, 7, 7, 0, 0, 6, 6};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(Pixel(168 + i, 183), expected[i]) << "x " << 168 + i;
  // From the top down: insets 0, 2, 5, 7 and 8.
  const int fromTop[] = {0, 7, 0, 15, 15, 0, 7, 0, 0, 6};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Pixel(320, 112 + i), fromTop[i]) << "y " << 112 + i;
  EXPECT_EQ(GetColor(), 0);
}

TEST_F(WidgetsTest, FramedBarAndClearedBox) {
  SetColor(5);
  SetFillStyle(SolidFill, 9);
  Bar(0, 0, 100, 100);
  DrawFramedBar(10, 10, 60, 30);
  EXPECT_EQ(Pixel(10, 20), 5);  // frame
  EXPECT_EQ(Pixel(12, 20), 9);  // the gap between frame and bar keeps the ground
  EXPECT_EQ(Pixel(13, 20), 5);  // bar at inset (3, 2)
  EXPECT_EQ(Pixel(35, 11), 9);
  EXPECT_EQ(Pixel(35, 12), 5);

  ClearFramedBox(40, 50, 90, 90);
  EXPECT_EQ(Pixel(37, 70), 9);
  EXPECT_EQ(Pixel(38, 70), 0);  // black 2 beyond the box
  EXPECT_EQ(Pixel(40, 70), 5);
  EXPECT_EQ(Pixel(41, 70), 0);
  EXPECT_EQ(Pixel(43, 70), 5);  // the inner rectangle at inset (3, 2)
  EXPECT_EQ(Pixel(60, 52), 5);
  EXPECT_EQ(GetColor(), 5);
}

TEST_F(WidgetsTest, ScreenFrameClearsAndDrawsTheDoubleFrame) {
  SetFillStyle(SolidFill, 4);
  Bar(0, 0, 639, 347);
  SetColor(11);
  DrawScreenFrame();
  EXPECT_EQ(Pixel(0, 100), 11);
  EXPECT_EQ(Pixel(1, 100), 0);
  EXPECT_EQ(Pixel(3, 100), 11);
  EXPECT_EQ(Pixel(639, 347), 11);
  EXPECT_EQ(Pixel(636, 345), 11);
  EXPECT_EQ(Pixel(320, 200), 0);
  EXPECT_EQ(GetColor(), 11);
}

struct HeaderCase {
  const char* fileName;
  int number;
  std::string expectedNumberText;  // "" when no number is drawn
  bool fileShown;
};

TEST_F(WidgetsTest, PageHeaderShowsThePageOfHelpAndTheQuestionOfATest) {
  const std::string page = std::string("หน้า "_dc.view());
  const std::string question = std::string("ข้อ "_dc.view());
  const HeaderCase cases[] = {
      {"HELP.TXT", 3, page + "3", false},
      {"HELP.TXT", -1, page + "-1", false},
      {"help.txt", -1, "", true},
      {"help.txt", 12, question + "12", true},
      {"MAIN.TST", 0, question + "0", true},
      {"MAIN.TST", -1, "", true},
      {"MAIN.TST", 50, question + "50", true},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(std::string(c.fileName) + " " + std::to_string(c.number));
    host.texts.clear();
    SetColor(3);
    DrawPageHeader("Title", c.fileName, c.number);
    EXPECT_EQ(TextAt(14, 14), "Title");
    for (const TextEvent& t : host.texts) EXPECT_EQ(t.colour, 0);
    const size_t expectedCount = 1 + (c.fileShown ? 1 : 0) + (c.expectedNumberText.empty() ? 0 : 1);
    ASSERT_EQ(host.texts.size(), expectedCount);
    if (!c.expectedNumberText.empty()) {
      EXPECT_EQ(TextAt(570, 14), c.expectedNumberText);
    }
    if (c.fileShown) {
      const std::string fileText = std::string(kFileLabel.view()) + c.fileName;
      // 11 cells of label and 8 of name, centred.
      EXPECT_EQ(TextAt(320 - 4 * 19, 14), fileText);
    }
    EXPECT_EQ(GetColor(), 3);
    EXPECT_EQ(Pixel(4, 20), 3);  // the bar's frame
    EXPECT_EQ(Pixel(8, 30), 3);  // and the bar
    EXPECT_EQ(Pixel(636, 20), 0);
  }
}

TEST_F(WidgetsTest, HeaderLabelsFitTheirPlaces) {
  // The file label ends where the main menu header puts the file name.
  EXPECT_EQ(CentredTextX(kFileLabel), 320 - 4 * 11);
  EXPECT_EQ(kFileLabel[kFileLabel.length() - 1], ' ');
}

struct BarCase {
  int cells, x1, x2, textX;
};

TEST_F(WidgetsTest, MessageBarCentresTheTextOnTheScreenNotInTheBar) {
  const BarCase cases[] = {
      {27, 180, 460, 212}, {27, 0, 100, 212},   {74, 4, 635, 24},
      {63, 4, 635, 68},    {26, 180, 460, 216},
  };
  for (const BarCase& c : cases) {
    host.texts.clear();
    SetColor(14);
    MessageBar(c.cells, c.x1, 120, c.x2, 150, "text");
    ASSERT_EQ(host.texts.size(), 1u);
    EXPECT_EQ(host.texts[0].x, c.textX) << c.cells;
    EXPECT_EQ(host.texts[0].y, 131);
    EXPECT_EQ(host.texts[0].colour, 0);
    EXPECT_EQ(GetColor(), 14);
    EXPECT_EQ(Pixel(c.x1, 135), 14);
    EXPECT_EQ(Pixel(c.x1 + 3, 135), 14);
  }
}

TEST_F(WidgetsTest, MessageBarOnTheMonoAdapterIsWhiteWithBlackText) {
  UseMono();
  SetColor(14);
  MessageBar(27, 180, 120, 460, 150, "");  // an empty text: the bar alone
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(Pixel(300, 135), 15);
  ASSERT_EQ(host.texts.size(), 1u);
  EXPECT_EQ(host.texts[0].colour, 0);
  EXPECT_EQ(host.texts[0].bytes, "");
}

}  // namespace
