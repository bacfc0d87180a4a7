// The main menu: the screen to which the program always returns.
#pragma once

#include <cstdint>

#include "platform/lenstring.h"
#include "screen/thaidate.h"  // FormatDate, which the menu shows

// Shows the menu on the hidden page, then runs it until F1, Enter or Esc:
// choice ';' for F1, the item's digit for Enter, '3' for Esc. The item
// highlighted at the end is kept in menuItem for the next display.
void RunMainMenu(char& choice);
// The whole menu screen without highlight and without the title picture.
void DrawMenuScreen();
// The bar at the bottom with the description of item 1, 2 or 3; any other
// value leaves the bar empty.
void DrawItemDescription(int16_t item);
// A black bar over the rectangle; keeps the drawing colour and leaves the
// fill solid in it.
void BlankArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
