// Seven-segment digits and the running clock of the main menu.
//
// A character stands in a cell 12 pixels wide and 17 high. Each segment is
// two or three strokes that differ in length by a pixel at each end, so the
// segments taper:
//
//     f.aaaaaaaa.b      a  top            b  upper right   c  lower right
//     ff.aaaaaa.bb      d  bottom         e  lower left    f  upper left
//     fff......bbb      g  middle
//     fff......bbb
//     fff......bbb
//     fff......bbb
//     ff........bb
//     f.gggggggg.b
//     .gggggggggg.
//     e.gggggggg.c
//     ee........cc
//     eee......ccc
//     eee......ccc
//     eee......ccc
//     eee......ccc
//     ee.dddddd.cc
//     e.dddddddd.c
#include "screen/segclock.h"

#include <string_view>

#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "screen/glyphs.h"
#include "screen/graphics.h"
#include "screen/widgets.h"

namespace {

// One stroke of a segment, offsets from the cell's corner: a horizontal run
// from `from` to `to` on row `at`, or a vertical run down column `at`.
struct Stroke {
  bool horizontal;
  int at, from, to;
};

constexpr Stroke H(int from, int to, int row) {
  return {true, row, from, to};
}
constexpr Stroke V(int column, int from, int to) {
  return {false, column, from, to};
}

struct Segment {
  char name;
  Stroke strokes[3];
  int count;
};

constexpr Segment kSegments[] = {
    {'a', {H(2, 9, 0), H(3, 8, 1)}, 2},
    {'b', {V(9, 2, 5), V(10, 1, 6), V(11, 0, 7)}, 3},
    {'c', {V(9, 11, 14), V(10, 10, 15), V(11, 9, 16)}, 3},
    {'d', {H(3, 8, 15), H(2, 9, 16)}, 2},
    {'e', {V(0, 9, 16), V(1, 10, 15), V(2, 11, 14)}, 3},
    {'f', {V(0, 0, 7), V(1, 1, 6), V(2, 2, 5)}, 3},
    {'g', {H(2, 9, 7), H(1, 10, 8), H(2, 9, 9)}, 3},
};

// The segments of each digit, in the order they are drawn.
constexpr std::string_view kDigitSegments[10] = {
    "abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afedcg", "abc", "abcdefg", "gfabcd",
};

void DrawStroke(const Stroke& s, int x, int y) {
  if (s.horizontal) {
    DrawHLine(x + s.from, x + s.to, y + s.at);
  } else {
    SegVRun(x + s.at, y + s.from, y + s.to);
  }
}

void DrawSegment(char name, int x, int y) {
  for (const Segment& segment : kSegments) {
    if (segment.name != name) continue;
    for (int i = 0; i < segment.count; ++i) DrawStroke(segment.strokes[i], x, y);
  }
}

// A diamond of the colon with its top pixel at (x + 6, y + top).
void DrawDiamond(int x, int y, int top) {
  PlotPixel(x + 6, y + top);
  DrawHLine(x + 5, x + 7, y + top + 1);
  DrawHLine(x + 4, x + 8, y + top + 2);
  DrawHLine(x + 5, x + 7, y + top + 3);
  PlotPixel(x + 6, y + top + 4);
}

constexpr int kCharPitch = 16;
constexpr int kHoursOffset = 0;
constexpr int kMinutesOffset = 48;
constexpr int kSecondsOffset = 96;
constexpr int kSecondsUnitsOffset = 112;

LenString<2> TwoDigits(int n) {
  char digits[2] = {char('0' + (n / 10) % 10), char('0' + n % 10)};
  return LenString<2>(std::string_view(digits, 2));
}

LenString<160> TimeText(const ClockDigits& d) {
  LenString<160> s(d.hh);
  s.Append(':');
  s.Append(d.mm);
  s.Append(':');
  s.Append(d.ss);
  return s;
}

// How long until the second that was just read is over: the next change of
// the clock. At least 10 ms, so that a reading at the very end of a second
// does not turn into a tight loop.
int MsToNextSecond(int hundredths) {
  if (hundredths < 0 || hundredths > 99) hundredths = 0;
  return (100 - hundredths) * 10;
}

}  // namespace

void SegVRun(int x, int y1, int y2) {
  for (int y = y1; y <= y2; ++y) PlotPixel(x, y);
}

void DrawSegmentChar(uint8_t c, int x, int y) {
  if (c == ':') {
    DrawDiamond(x, y, 2);
    DrawDiamond(x, y, 10);
    return;
  }
  if (c < '0' || c > '9') return;
  for (char name : kDigitSegments[c - '0']) DrawSegment(name, x, y);
}

void DrawSegmentText(int x, int y, const LenString<160>& s) {
  const LenString<160> text(s);
  for (int i = 0; i < text.length(); ++i) DrawSegmentChar(text[i], x + kCharPitch * i, y);
}

int PlanClockRepaints(ClockDigits& shown, int hour, int minute, int second, ClockRepaint out[3]) {
  int n = 0;
  const LenString<2> ss = TwoDigits(second);
  if (ss != shown.ss) {
    if (ss[0] != shown.ss[0]) {
      out[n++] = {kSecondsOffset, shown.ss, ss};
    } else {
      // Only the units change: the tens digit keeps its pixels.
      out[n++] = {kSecondsUnitsOffset, LenString<2>(shown.ss.view().substr(1)),
                  LenString<2>(ss.view().substr(1))};
    }
    shown.ss = ss;
  }
  const LenString<2> mm = TwoDigits(minute);
  if (mm != shown.mm) {
    out[n++] = {kMinutesOffset, shown.mm, mm};
    shown.mm = mm;
  }
  const LenString<2> hh = TwoDigits(hour);
  if (hh != shown.hh) {
    out[n++] = {kHoursOffset, shown.hh, hh};
    shown.hh = hh;
  }
  return n;
}

void RunClock(LenString<160>& timeText, int x, int y, void (*onNewDay)()) {
  const int entryColour = GetColor();
  uint16_t hour, minute, second, hundredths;
  GetTime(hour, minute, second, hundredths);
  ClockDigits shown{TwoDigits(hour), TwoDigits(minute), TwoDigits(second)};
  timeText = TimeText(shown);

  // The whole clock, colons included, once; afterwards only the digits that
  // change are repainted, by drawing the old ones again in the entry colour.
  SetColorBlack();
  DrawSegmentText(x, y, timeText);
  SetDrawColor(entryColour);

  long secondOfDay = hour * 3600L + minute * 60L + second;
  for (;;) {
    GetTime(hour, minute, second, hundredths);
    // The time of day only goes back when a new day has begun.
    const long now = hour * 3600L + minute * 60L + second;
    const bool newDay = now < secondOfDay;
    secondOfDay = now;
    ClockRepaint repaints[3];
    const int count = PlanClockRepaints(shown, hour, minute, second, repaints);
    for (int i = 0; i < count; ++i) {
      SetDrawColor(entryColour);
      DrawSegmentText(x + repaints[i].offset, y, repaints[i].erase);
      SetColorBlack();
      DrawSegmentText(x + repaints[i].offset, y, repaints[i].draw);
    }
    timeText = TimeText(shown);
    if (newDay && onNewDay != nullptr) {
      onNewDay();
      SetDrawColor(entryColour);
    }
    if (KeyPressed()) break;
    // Nothing changes before the next second: sleep until then, or until a
    // key comes, which ends the clock at the next pass.
    WaitKeyUntil(NowMs() + MsToNextSecond(hundredths));
  }
  SetDrawColor(entryColour);
}
