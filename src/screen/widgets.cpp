// Frames, boxes, buttons, panels and the page header: the building blocks of
// every screen.
//
// On the colour adapter buttons and panels are filled polygons with light and
// dark bevels; on the monochrome adapter they are outlines only, with diagonal
// corner lines standing for the bevel.
#include "screen/widgets.h"

#include <string>

#include "platform/graph.h"
#include "screen/graphics.h"
#include "screen/text.h"

namespace {

// Labels of the page header, each ending in a space.
constexpr auto kPageLabel = "หน้า "_dc;
static_assert(kPageLabel.length() == 5);
constexpr auto kQuestionLabel = "ข้อ "_dc;
static_assert(kQuestionLabel.length() == 4);

constexpr int kHeaderNumberX = 570;
constexpr int kHeaderTextY = 14;

// The rectangle (x1, y1, x2, y2) drawn inset by (dx, dy).
void RectangleInset(int x1, int y1, int x2, int y2, int dx, int dy) {
  Rectangle(x1 + dx, y1 + dy, x2 - dx, y2 - dy);
}

// A solid 4-point polygon at inset (dx, dy), filled in `fill`, outlined in the
// current colour.
void FillInset(int x1, int y1, int x2, int y2, int dx, int dy, int fill) {
  const PointType box[4] = {
      {int16_t(x1 + dx), int16_t(y1 + dy)},
      {int16_t(x2 - dx), int16_t(y1 + dy)},
      {int16_t(x2 - dx), int16_t(y2 - dy)},
      {int16_t(x1 + dx), int16_t(y2 - dy)},
  };
  SetFillStyle(SolidFill, fill);
  FillPoly(4, box);
}

// The outline that stands for a bevelled button on the monochrome adapter,
// and frames the mono buttons everywhere: two rectangles 4 pixels apart and
// the four corner lines that join them. Always in white, set directly.
void DrawBevelCornerFrame(int x1, int y1, int x2, int y2) {
  SetColor(15);
  RectangleInset(x1, y1, x2, y2, 0, 0);
  RectangleInset(x1, y1, x2, y2, 4, 4);
  Line(x1, y1, x1 + 4, y1 + 4);
  Line(x2 - 4, y1 + 4, x2, y1);
  Line(x2 - 4, y2 - 4, x2, y2);
  Line(x1 + 4, y2 - 4, x1, y2);
}

// n / 2 rounded to the nearest whole number, a half away from zero.
int HalfRounded(int n) {
  return n >= 0 ? (n + 1) / 2 : -((-n + 1) / 2);
}

// A label followed by the decimal digits of number (a minus sign first if
// negative, no leading zeros).
LenString<160> LabelWithNumber(const LenString<160>& label, int number) {
  LenString<160> s(label);
  s.Append(std::to_string(number));
  return s;
}

}  // namespace

void DrawHLine(int x1, int x2, int y) {
  Line(x1, y, x2, y);
}

void DrawRect(int x1, int y1, int x2, int y2) {
  Rectangle(x1, y1, x2, y2);
}

void DrawDoubleRect(int x1, int y1, int x2, int y2) {
  RectangleInset(x1, y1, x2, y2, 0, 0);
  RectangleInset(x1, y1, x2, y2, 3, 2);
}

void DrawFramedBar(int x1, int y1, int x2, int y2) {
  RectangleInset(x1, y1, x2, y2, 0, 0);
  SetFillStyle(SolidFill, GetColor());
  Bar(x1 + 3, y1 + 2, x2 - 3, y2 - 2);
}

void ClearFramedBox(int x1, int y1, int x2, int y2) {
  SetFillStyle(SolidFill, 0);
  Bar(x1 - 2, y1 - 2, x2 + 2, y2 + 2);
  DrawDoubleRect(x1, y1, x2, y2);
}

void DrawMonoButton(int cells, int x1, int y1, int x2, int y2, const LenString<160>& caption) {
  const int entryColour = GetColor();
  DrawBevelCornerFrame(x1, y1, x2, y2);
  DrawText(x1 + HalfRounded(x2 - x1 - 8 * cells), y1 + 3, caption);
  SetColor(entryColour);
}

void DrawButton(int x1, int y1, int x2, int y2, int face, int light, int dark) {
  if (monoMode) {
    DrawBevelCornerFrame(x1, y1, x2, y2);
    return;
  }
  // Black outlines around the face and both bevels.
  SetDrawColor(0);
  FillInset(x1, y1, x2, y2, 0, 0, face);
  const PointType topLeft[6] = {
      {int16_t(x1), int16_t(y1)},         {int16_t(x2), int16_t(y1)},
      {int16_t(x2 - 2), int16_t(y1 + 2)}, {int16_t(x1 + 2), int16_t(y1 + 2)},
      {int16_t(x1 + 2), int16_t(y2 - 2)}, {int16_t(x1), int16_t(y2)},
  };
  SetFillStyle(SolidFill, light);
  FillPoly(6, topLeft);
  const PointType bottomRight[6] = {
      {int16_t(x1), int16_t(y2)},         {int16_t(x1 + 2), int16_t(y2 - 2)},
      {int16_t(x2 - 2), int16_t(y2 - 2)}, {int16_t(x2 - 2), int16_t(y1 + 2)},
      {int16_t(x2), int16_t(y1)},         {int16_t(x2), int16_t(y2)},
  };
  SetFillStyle(SolidFill, dark);
  FillPoly(6, bottomRight);
}

void DrawPanel(int x1, int y1, int x2, int y2, int outer, int band, int edge, int fill) {
  if (monoMode) {
    // With the two rectangles of ClearFramedBox: outlines at the insets
    // (0, 0), (1, 1), (2, 2), (3, 2), (8, 5), (9, 5) and (10, 6) on black.
    ClearFramedBox(x1, y1, x2, y2);
    RectangleInset(x1, y1, x2, y2, 1, 1);
    RectangleInset(x1, y1, x2, y2, 2, 2);
    RectangleInset(x1, y1, x2, y2, 8, 5);
    RectangleInset(x1, y1, x2, y2, 9, 5);
    RectangleInset(x1, y1, x2, y2, 10, 6);
    return;
  }
  // An outer border with a stripe of `band` inside it, black lines at the
  // edge of every band, and the inside in `fill`.
  SetDrawColor(0);
  FillInset(x1, y1, x2, y2, 0, 0, outer);
  FillInset(x1, y1, x2, y2, 3, 2, band);
  FillInset(x1, y1, x2, y2, 7, 5, outer);
  FillInset(x1, y1, x2, y2, 10, 7, edge);
  FillInset(x1, y1, x2, y2, 11, 8, fill);
}

void DrawScreenFrame() {
  ClearScreen();
  DrawDoubleRect(0, 0, 639, 347);
}

void DrawPageHeader(const LenString<160>& title, const LenString<160>& fileName, int number) {
  const int entryColour = GetColor();
  SetDrawColor(entryColour);
  DrawFramedBar(4, 2, 635, 34);
  SetColorBlack();
  DrawText(14, kHeaderTextY, title);
  if (fileName == std::string_view("HELP.TXT")) {
    DrawText(kHeaderNumberX, kHeaderTextY, LabelWithNumber(kPageLabel, number));
  } else {
    LenString<160> fileText(kFileLabel);
    fileText.Append(fileName);
    DrawText(CentredTextX(fileText), kHeaderTextY, fileText);
    if (number >= 0)
      DrawText(kHeaderNumberX, kHeaderTextY, LabelWithNumber(kQuestionLabel, number));
  }
  SetDrawColor(entryColour);
}
