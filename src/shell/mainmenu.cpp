#include "shell/mainmenu.h"

#include <vector>

#include "console/tunes.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keyregions.h"
#include "platform/system.h"
#include "screen/displaycode.h"
#include "screen/graphics.h"
#include "screen/segclock.h"
#include "screen/text.h"
#include "screen/textcells.h"
#include "screen/widgets.h"
#include "shell/imagebuffers.h"
#include "shell/resume_offer.h"
#include "shell/sharedstate.h"
#include "shell/startupsteps.h"

namespace {

// --- Texts -------------------------------------------------------------------

// The file label (kFileLabel) is the page header's own, shared with it.
// It ends before the file name at x = 105.
static_assert(15 + 8 * CountedCells(kFileLabel) <= 105);

constexpr auto kProgramCaption = "วัดความรู้ด้วยคอมพิวเตอร์"_dc;
static_assert(kProgramCaption.length() == 25);
// Stays inside the header bar, whose face ends at x = 632.
static_assert(465 + 8 * CountedCells(kProgramCaption) <= 633);

// The labels of the three buttons, placed by blanks in one text drawn at
// (2, 46): their places begin at the cells 1, 33 and 68 (x = 10, 266 and
// 546) and are 10, 13 and 10 cells wide. The first label is moved two cells
// into its place, so that it stands in the middle of its button.
constexpr auto kTakeTestLabel = "  ทำข้อสอบ"_dc;
constexpr auto kChooseFileLabel = "เลือกไฟล์ข้อสอบ"_dc;
constexpr auto kLeaveLabel = "ออกโปรแกรม"_dc;
static_assert(CountedCells(kTakeTestLabel) <= 10 && CountedCells(kChooseFileLabel) <= 13 &&
              CountedCells(kLeaveLabel) <= 10);

constexpr int kCaptionsCodes = 82;

template <int N>
constexpr void PlaceLabel(LenString<kCaptionsCodes>& s, const LenString<N>& label, int cell) {
  while (CountedCells(s) < cell) s.Append(' ');
  for (int i = 0; i < label.length(); ++i) s.Append(label[i]);
}

constexpr LenString<kCaptionsCodes> BuildItemCaptions() {
  LenString<kCaptionsCodes> s;
  PlaceLabel(s, kTakeTestLabel, 1);
  PlaceLabel(s, kChooseFileLabel, 33);
  PlaceLabel(s, kLeaveLabel, 68);
  while (s.length() < kCaptionsCodes) s.Append(' ');
  return s;
}

constexpr LenString<kCaptionsCodes> kItemCaptions = BuildItemCaptions();
static_assert(kItemCaptions.length() == kCaptionsCodes);
// Every code fits: the labels' marks above take the place of trailing blanks.
static_assert(CountedCells(kItemCaptions) >= 68 + CountedCells(kLeaveLabel));

constexpr auto kTakeTestText = "เริ่มทำข้อสอบจากไฟล์ที่แสดงอยู่ด้านบน"_dc;
constexpr auto kChooseFileText = "เลือกไฟล์ข้อสอบ ด้วยการพิมพ์ชื่อไฟล์ แล้วกด Enter"_dc;
constexpr auto kLeaveText = "ออกโปรแกรมนี้ และกลับไปที่หน้าจอหลักของเครื่องนี้"_dc;
static_assert(kTakeTestText.length() == 37 && CountedCells(kTakeTestText) == 28);
static_assert(kChooseFileText.length() == 49 && CountedCells(kChooseFileText) == 39);
static_assert(kLeaveText.length() == 49 && CountedCells(kLeaveText) == 38);

struct MenuItem {
  int16_t left, right;  // x of the button's edges
  LenString<160> description;
  int16_t descriptionCells;
};

// Items 1 to 3; entry 0 is not used.
const MenuItem kItems[4] = {
    {0, 0, {}, 0},
    {0, 105, kTakeTestText, 28},
    {262, 378, kChooseFileText, 39},
    {535, 639, kLeaveText, 38},
};

// --- Layout --------------------------------------------------------------------

constexpr int kButtonTop = 37;
constexpr int kButtonBottom = 65;
// The inverted area of a monochrome highlight stops one row above the
// button's bottom edge.
constexpr int kMonoHighlightBottom = 64;
constexpr int kClockX = 260, kClockY = 10;
constexpr int kHeaderColour = 7;

constexpr uint8_t kScanF1 = 59, kScanLeft = 75, kScanRight = 77;
constexpr uint8_t kEnter = 13, kEsc = 27;

void DrawItemCaptions() {
  DrawText(2, 46, kItemCaptions);
}

void DrawRaisedItemButton(int16_t item) {
  DrawButton(kItems[item].left, kButtonTop, kItems[item].right, kButtonBottom, 7, 15, 8);
}

void HighlightItem(int16_t item) {
  const MenuItem& it = kItems[item];
  if (monoMode) {
    GetImage(it.left, kButtonTop, it.right, kMonoHighlightBottom, highlightBuffer);
    PutImage(it.left, kButtonTop, highlightBuffer, NotPut, HighlightBufferBytes());
  } else {
    DrawButton(it.left, kButtonTop, it.right, kButtonBottom, 7, 8, 15);
    // The pressed face covers the label: all three are drawn again.
    DrawItemCaptions();
  }
}

// On a colour adapter the label is left to the highlight that follows.
void RemoveHighlight(int16_t item) {
  if (monoMode) {
    PutImage(kItems[item].left, kButtonTop, highlightBuffer, CopyPut, HighlightBufferBytes());
  } else {
    DrawRaisedItemButton(item);
  }
}

// A click on an item is the keys that choose it from the highlighted one:
// Right as often as it takes, then Enter.
void NameItemPlaces(int16_t highlighted) {
  for (int16_t item = 1; item <= 3; ++item) {
    std::vector<BiosKey> keys((item - highlighted + 3) % 3, BiosKey{0, kScanRight});
    keys.push_back(BiosKey{kEnter, 0x1C});
    NameKeyRegion(kItems[item].left, kButtonTop, kItems[item].right, kButtonBottom, keys);
  }
}

void MoveHighlight(int16_t& item, int step) {
  RemoveHighlight(item);
  item = static_cast<int16_t>(item + step);
  if (item < 1) item = 3;
  if (item > 3) item = 1;
  HighlightItem(item);
  DrawItemDescription(item);
  NameItemPlaces(item);
}

void DrawF1Button() {
  SetDrawColor(11);
  if (monoMode) {
    DrawMonoButton(4, 550, 290, 586, 310, " F1 ");
  } else {
    DrawButton(550, 290, 586, 315, 7, 15, 8);
    SetColorBlack();
    DrawText(553, 295, " F1 ");
  }
  SetDrawColor(11);
  DrawText(588, 295, "-Help");
  // The button and its word, as far as the bar that blanks them reaches.
  NameKeyRegion(550, 290, 627, 314, BiosKey{0, kScanF1});
}

// The weekday and date as the menu shows them, so that they can be drawn
// again when the day changes while the menu waits.
struct ShownDate {
  uint16_t year = 0, month = 0, day = 0;
  LenString<160> dayText, dateText;
};
ShownDate shownDate;

void DrawDate() {
  uint16_t year = 0, month = 0, day = 0, dayOfWeek = 0;
  GetDate(year, month, day, dayOfWeek);
  ShownDate now{year, month, day, {}, {}};
  FormatDate(static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day),
             static_cast<int16_t>(dayOfWeek), now.dateText, now.dayText);
  SetDrawColor(10);
  DrawText(10, 277, now.dayText);
  SetDrawColor(13);
  DrawText(10, 295, now.dateText);
  shownDate = now;
}

// At midnight the clock rolls over: the old weekday and date are erased by
// drawing them again in colour 0, and the new ones are drawn.
void RenewDate() {
  uint16_t year = 0, month = 0, day = 0, dayOfWeek = 0;
  GetDate(year, month, day, dayOfWeek);
  if (year == shownDate.year && month == shownDate.month && day == shownDate.day) return;
  const int colour = GetColor();
  SetDrawColor(0);
  DrawText(10, 277, shownDate.dayText);
  DrawText(10, 295, shownDate.dateText);
  DrawDate();
  SetDrawColor(colour);
}

}  // namespace

void BlankArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const int colour = GetColor();
  SetFillStyle(SolidFill, 0);
  Bar(x1, y1, x2, y2);
  SetFillStyle(SolidFill, colour);
  SetDrawColor(colour);
}

void DrawItemDescription(int16_t item) {
  SetColorWhite();
  SetDrawColor(7);
  DrawFramedBar(4, 315, 635, 345);
  SetColorBlack();
  if (item >= 1 && item <= 3)
    DrawText(CentredX(kItems[item].descriptionCells), 326, kItems[item].description);
  SetColorWhite();
}

void DrawMenuScreen() {
  ClearScreen();
  SetColorWhite();
  SetDrawColor(kHeaderColour);
  DrawDoubleRect(0, 0, 639, 35);
  DrawFramedBar(4, 2, 635, 33);

  SetColorBlack();
  DrawText(15, 14, kFileLabel);
  DrawText(105, 14, testFileName);
  DrawText(465, 14, kProgramCaption);

  SetDrawColor(14);
  for (int16_t item = 1; item <= 3; ++item) DrawRaisedItemButton(item);
  // In the colour the buttons leave: black on a colour adapter, white in mono.
  DrawItemCaptions();

  SetColorWhite();
  SetDrawColor(7);
  DrawDoubleRect(0, 66, 639, 347);

  DrawDate();

  DrawF1Button();
  DrawItemDescription(menuItem);
}

void RunMainMenu(char& choice) {
  choice = 0;
  TogglePage(screenPage);
  SetActivePage(screenPage);
  SetLayoutViewPort();
  ClearViewPort();
  DrawMenuScreen();
  PutImage(titleX, titleY, titleImage, CopyPut, TitleImageBytes());
  DrawItemDescription(menuItem);
  SetBkColor(1);
  SetVisualPage(screenPage);
  if (tunePending == 1) {
    PlayOpeningTune(tuneScale);
    tunePending = 0;
    // An attempt cut short comes first; the menu is then drawn afresh.
    if (OfferResumeAtStart()) return;
  }

  int16_t item = menuItem;
  HighlightItem(item);
  NameItemPlaces(item);
  do {
    // The clock erases its old digits in the colour of the header bar.
    SetDrawColor(kHeaderColour);
    LenString<160> timeText;
    RunClock(timeText, kClockX, kClockY, RenewDate);
    ReadBiosKey();
    if (keyScan == kScanF1) {
      choice = ';';
      menuItem = item;
    } else if (keyScan == kScanLeft) {
      MoveHighlight(item, -1);
    } else if (keyScan == kScanRight) {
      MoveHighlight(item, +1);
    }
  } while (keyChar != kEnter && keyChar != kEsc && keyScan != kScanF1);

  // On a colour adapter the chosen button stays pressed.
  if (monoMode) RemoveHighlight(item);
  if (keyScan == kScanF1) choice = ';';
  if (choice == ';') BlankArea(530, 290, 627, 314);
  if (keyChar == kEsc) choice = '3';
  if (keyChar == kEnter) choice = static_cast<char>('0' + item);
  menuItem = item;
}
