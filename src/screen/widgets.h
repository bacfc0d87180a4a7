// Frames, boxes, buttons, panels, the page header and the message bar.
#pragma once

#include "platform/lenstring.h"
#include "screen/displaycode.h"

// The file label: the page header shows it before the name of the test file,
// and the main menu header shows the same text. 13 codes in 11 cells.
inline constexpr auto kFileLabel = "ไฟล์ข้อสอบ : "_dc;
static_assert(kFileLabel.length() == 13);

void DrawHLine(int x1, int x2, int y);
void DrawRect(int x1, int y1, int x2, int y2);
void DrawDoubleRect(int x1, int y1, int x2, int y2);
void DrawFramedBar(int x1, int y1, int x2, int y2);
void ClearFramedBox(int x1, int y1, int x2, int y2);
// `cells` is the caption's width in character cells, for centring it.
void DrawMonoButton(int cells, int x1, int y1, int x2, int y2, const LenString<160>& caption);
// Raised with (face, light, dark) = (7, 15, 8), pressed with (7, 8, 15).
void DrawButton(int x1, int y1, int x2, int y2, int face, int light, int dark);
void DrawPanel(int x1, int y1, int x2, int y2, int outer, int band, int edge, int fill);
void DrawScreenFrame();
// The bar across the top of the help, test and file-selection screens. With
// fileName "HELP.TXT" it shows the page number; with any other name the file
// label and the name, and the question number when number is 0 or more.
void DrawPageHeader(const LenString<160>& title, const LenString<160>& fileName, int number);

// A framed bar in the current colour with one line of text in black, centred
// on the screen for `cells` cells, 11 pixels below the top of the bar.
void MessageBar(int cells, int x1, int y1, int x2, int y2, const LenString<160>& s);
