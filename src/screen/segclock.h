// Seven-segment digits and the running clock of the main menu.
#pragma once

#include <cstdint>

#include "platform/lenstring.h"

// PlotPixel (x, y) for y from y1 to y2, both included; nothing when y2 < y1.
void SegVRun(int x, int y1, int y2);
// The seven-segment character of c ("0" to "9" or ":") in a cell 12 wide and
// 17 high with its top-left corner at (x, y), in the current colour. Any
// other byte draws nothing.
void DrawSegmentChar(uint8_t c, int x, int y);
// Each character of s 16 pixels further right; at most 160 characters.
void DrawSegmentText(int x, int y, const LenString<160>& s);
// Draws the clock at (x, y) and keeps it up to date until a key is waiting;
// returns without reading the key. Digits in colour 0, erased in the colour
// current at the call. timeText holds the last time text ("hh:mm:ss").
// `onNewDay`, when given, runs each time the clock passes midnight, so that
// what shows the date can follow it; it leaves the drawing colour as it was.
void RunClock(LenString<160>& timeText, int x, int y, void (*onNewDay)() = nullptr);

// --- For tests ------------------------------------------------------------------

// One repaint of the running clock: the text at x + offset is erased (drawn
// again in the entry colour) and the new text drawn in black.
struct ClockRepaint {
  int offset = 0;
  LenString<2> erase;
  LenString<2> draw;
};
// The two-digit texts now on screen.
struct ClockDigits {
  LenString<2> hh, mm, ss;
};
// The repaints that a new reading of the time makes, in the order they are
// done (seconds, then minutes, then hours); `shown` is updated to the new
// reading. Returns how many of `out` were filled (0 to 3).
int PlanClockRepaints(ClockDigits& shown, int hour, int minute, int second, ClockRepaint out[3]);
