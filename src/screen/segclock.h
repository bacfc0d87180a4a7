// Seven-segment digits and the running clock of the main menu.
#pragma once

#include <cstdint>

#include "platform/lenstring.h"

void SegVRun(int x, int y1, int y2);
void DrawSegmentChar(uint8_t c, int x, int y);
void DrawSegmentText(int x, int y, const LenString<160>& s);
// Draws the clock at (x, y) and keeps it up to date until a key is waiting;
// returns without reading the key. Digits in colour 0, erased in the colour
// current at the call.
void RunClock(LenString<160>& timeText, int x, int y);
