// Frames, boxes, buttons, panels, the page header and the message bar.
#pragma once

#include "platform/lenstring.h"

void DrawHLine(int x1, int x2, int y);
void DrawRect(int x1, int y1, int x2, int y2);
void DrawDoubleRect(int x1, int y1, int x2, int y2);
void DrawFramedBar(int x1, int y1, int x2, int y2);
void ClearFramedBox(int x1, int y1, int x2, int y2);
void DrawMonoButton(int cells, int x1, int y1, int x2, int y2, const LenString<160>& caption);
void DrawButton(int x1, int y1, int x2, int y2, int face, int light, int dark);
void DrawPanel(int x1, int y1, int x2, int y2, int outer, int band, int edge, int fill);
void DrawScreenFrame();
void DrawPageHeader(const LenString<160>& title, const LenString<160>& fileName, int number);

// A framed bar in the current colour with one line of text in black, centred
// on the screen for `cells` cells, 11 pixels below the top of the bar.
void MessageBar(int cells, int x1, int y1, int x2, int y2, const LenString<160>& s);
