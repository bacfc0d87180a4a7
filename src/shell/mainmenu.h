// The main menu: the screen to which the program always returns.
#pragma once

#include <cstdint>

#include "platform/lenstring.h"

// Shows the menu on the hidden page, then runs it until F1, Enter or Esc:
// choice ';' for F1, the item's digit for Enter, '3' for Esc. The item
// highlighted at the end is kept in menuItem for the next display.
void RunMainMenu(char& choice);
// The whole menu screen without highlight and without the title picture.
void DrawMenuScreen();
// The bar at the bottom with the description of item 1, 2 or 3; any other
// value leaves the bar empty.
void DrawItemDescription(int16_t item);
// dateText := day, a blank, the month's name, a blank, year + 543 (no
// leading zeros); dayText := the weekday's name (0 Sunday to 6), unchanged
// for another dayOfWeek. A month outside 1 to 12 has an empty name.
void FormatDate(int16_t year, int16_t month, int16_t day, int16_t dayOfWeek,
                LenString<160>& dateText, LenString<160>& dayText);
// A black bar over the rectangle; keeps the drawing colour and leaves the
// fill solid in it.
void BlankArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
