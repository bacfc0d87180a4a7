// The seven-segment characters and the running clock.
#include "screen/segclock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_host.h"

namespace {

// Draws segment characters and the running clock on the fake host and checks the pixels against
// art, probe points or a reference picture on page 1. The clock tests queue the key that stops
// RunClock, paint the ground and set the current colour before the call, since RunClock returns
// only when a key is there. Virtual time moves only while the program waits, so the time shown at
// the end follows exactly from the start time and the moment of the key.
class SegClockTest : public HostFixture {
 protected:
  // The 12 x 17 cell at (x, y) as art: '#' for a pixel of `ink`.
  std::vector<std::string> Cell(int x, int y, int ink) {
    std::vector<std::string> rows;
    for (int r = 0; r < 17; ++r) {
      std::string row;
      for (int c = 0; c < 12; ++c) row += Pixel(x + c, y + r) == ink ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
  // Both corners belong to the area.
  bool AreaIs(int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (Pixel(x, y) != colour) return false;
    return true;
  }
};

TEST_F(SegClockTest, EightLightsEveryTaperedSegment) {
  SetColor(15);
  DrawSegmentChar('8', 20, 30);
  const std::vector<std::string> eight = {
      "#.########.#", "##.######.##", "###......###", "###......###", "###......###",
      "###......###", "##........##", "#.########.#", ".##########.", "#.########.#",
      "##........##", "###......###", "###......###", "###......###", "###......###",
      "##.######.##", "#.########.#",
  };
  EXPECT_EQ(Cell(20, 30, 15), eight);
}

TEST_F(SegClockTest, OneAndColon) {
  SetColor(15);
  DrawSegmentChar('1', 20, 30);
  DrawSegmentChar(':', 40, 30);
  const std::vector<std::string> one = {
      "...........#", "..........##", ".........###", ".........###", ".........###",
      ".........###", "..........##", "...........#", "............", "...........#",
      "..........##", ".........###", ".........###", ".........###", ".........###",
      "..........##", "...........#",
  };
  const std::vector<std::string> colon = {
      "............", "............", "......#.....", ".....###....", "....#####...",
      ".....###....", "......#.....", "............", "............", "............",
      "......#.....", ".....###....", "....#####...", ".....###....", "......#.....",
      "............", "............",
  };
  EXPECT_EQ(Cell(20, 30, 15), one);
  EXPECT_EQ(Cell(40, 30, 15), colon);
}

TEST_F(SegClockTest, EveryDigitLightsItsSegments) {
  // One pixel in the middle of each segment: a, b, c, d, e, f, g.
  const int probe[7][2] = {{5, 0}, {11, 4}, {11, 12}, {5, 16}, {0, 12}, {0, 4}, {5, 8}};
  // Indexed by the digit. The segments not named must be dark: for 4, "bcfg" also demands that a,
  // d and e are off.
  const char* lit[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                         "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
  for (int d = 0; d < 10; ++d) {
    // The digits share one place, so a segment left from the digit before would count as lit.
    ClearViewPort();
    SetColor(15);
    DrawSegmentChar(uint8_t('0' + d), 100, 100);
    for (int s = 0; s < 7; ++s) {
      const bool on = std::string(lit[d]).find(char('a' + s)) != std::string::npos;
      EXPECT_EQ(Pixel(100 + probe[s][0], 100 + probe[s][1]) == 15, on)
          << "digit " << d << " segment " << char('a' + s);
    }
  }
}

TEST_F(SegClockTest, TextAdvancesSixteenPerCharacterAlsoForOnesThatDrawNothing) {
  SetColor(15);
  DrawSegmentText(100, 50, "12:3x4");
  EXPECT_FALSE(AreaIs(100, 50, 111, 66, 0));
  EXPECT_FALSE(AreaIs(148, 50, 159, 66, 0));  // the 3 at x + 48
  EXPECT_TRUE(AreaIs(164, 50, 179, 66, 0));   // the letter's cell stays empty
  EXPECT_FALSE(AreaIs(180, 50, 191, 66, 0));  // the 4 at x + 80
  // A run whose end lies above its start draws nothing.
  SegVRun(10, 5, 4);
  EXPECT_EQ(Pixel(10, 4), 0);
  EXPECT_EQ(Pixel(10, 5), 0);
}

std::string Describe(const ClockRepaint* r, int n) {
  // Each repaint becomes "offset:erased>drawn " with a space after it, and no repaints give an
  // empty string.
  std::string s;
  for (int i = 0; i < n; ++i)
    s += std::to_string(r[i].offset) + ":" + r[i].erase.str() + ">" + r[i].draw.str() + " ";
  return s;
}

TEST(ClockRepaints, SecondsThenMinutesThenHoursOnlyWhatChanged) {
  struct Case {
    int fromH, fromM, fromS, toH, toM, toS;
    const char* repaints;
  };
  // Offsets are 16 pixels per character: hours at 0, minutes at 3 * 16 = 48, seconds at 6 * 16 =
  // 96 and their second digit at 7 * 16 = 112. From 10 to 11 seconds only that digit is repainted,
  // while 09 to 10 changes both. Minutes are repainted as a pair even when just one digit differs,
  // as in 00 to 01.
  const Case cases[] = {
      {23, 59, 59, 0, 0, 0, "96:59>00 48:59>00 0:23>00 "},
      {9, 0, 9, 9, 0, 10, "96:09>10 "},
      {9, 0, 10, 9, 0, 11, "112:0>1 "},
      {9, 0, 59, 9, 1, 0, "96:59>00 48:00>01 "},
      {9, 0, 10, 9, 0, 10, ""},
  };
  for (const Case& c : cases) {
    ClockDigits shown{"00", "00", "00"};
    ClockRepaint r[3];
    // The first call only brings the shown digits to the starting time; its repaints are
    // overwritten by those of the second call, which are the ones compared.
    PlanClockRepaints(shown, c.fromH, c.fromM, c.fromS, r);
    const int n = PlanClockRepaints(shown, c.toH, c.toM, c.toS, r);
    EXPECT_EQ(Describe(r, n), c.repaints);
  }
}

// Draws the clock's expected picture on page 1 over `ground` and compares it
// with page 0 over the clock's area.
bool ClockShows(int x, int y, const char* text, int ground, int ink) {
  SetActivePage(1);
  SetFillStyle(SolidFill, ground);
  // Eight characters take 7 * 16 + 12 = 124 pixels across and 17 down, hence the 123 and 16 with
  // both edges counted.
  Bar(x, y, x + 123, y + 16);
  SetColor(ink);
  DrawSegmentText(x, y, text);
  // The tests read pixels and draw on page 0, so it has to be active again. The colour and fill
  // style stay changed, which is why callers check GetColor before they call this.
  SetActivePage(0);
  const uint8_t* shown = PagePixels(0);
  const uint8_t* expected = PagePixels(1);
  for (int r = y; r <= y + 16; ++r)
    for (int c = x; c <= x + 123; ++c)
      if (shown[r * ScreenWidth() + c] != expected[r * ScreenWidth() + c]) return false;
  return true;
}

TEST_F(SegClockTest, KeyAlreadyWaitingDrawsTheClockOncePollsOnceAndLeavesTheKey) {
  host.CharAt(0, 'x');
  KeyPressed();  // the key is in the keyboard buffer before the call
  SetFillStyle(SolidFill, 7);
  Bar(200, 100, 323, 116);
  SetColor(7);
  host.timeReads = 0;
  LenString<160> timeText;
  RunClock(timeText, 200, 100);
  EXPECT_EQ(timeText, "09:00:00");
  // The time may be read just twice when a key is already there, and the virtual time below must
  // not have moved, so the clock did not sleep.
  EXPECT_EQ(host.timeReads, 2);
  EXPECT_EQ(GetColor(), 7);
  EXPECT_EQ(host.now, 0u);
  // RunClock ends on the key but does not take it; the caller still has to read it.
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_TRUE(ClockShows(200, 100, "09:00:00", 7, 0));
}

TEST_F(SegClockTest, RunsOverMidnightUntilAKeyComesSleepingBetweenSeconds) {
  host.SetClock(23, 59, 58);
  // The seconds change at 1000 and 2000 ms, and the key comes half a second after midnight, so the
  // last text is 00:00:00.
  host.CharAt(2500, 'q');
  SetFillStyle(SolidFill, 7);
  Bar(200, 100, 323, 116);
  SetColor(7);
  LenString<160> timeText;
  RunClock(timeText, 200, 100);
  EXPECT_EQ(timeText, "00:00:00");
  EXPECT_EQ(host.now, 2500u);
  EXPECT_LE(host.waits, 8);  // a sleep per second, not a spin
  EXPECT_EQ(GetColor(), 7);
  EXPECT_TRUE(ClockShows(200, 100, "00:00:00", 7, 0));
  EXPECT_EQ(ReadKey(), 'q');
}

TEST_F(SegClockTest, OnlyTheDigitsThatChangeArePainted) {
  host.SetClock(9, 0, 5);
  host.CharAt(1500, 'q');
  SetFillStyle(SolidFill, 7);
  Bar(200, 100, 323, 116);
  SetColor(7);
  // Once the clock stands, mark a lit pixel of the hours and one of the
  // seconds units: the second digit's repaint covers only its own.
  bool marked = false;
  host.onWait = [&] {
    if (marked) return;
    marked = true;
    // The marks sit at x 205 and 200 + 112 + 5 = 317. Colour 5 is neither the ground's 7 nor the
    // digits' 0, so a mark that is still there proves that nothing was painted over it.
    PutPixel(200 + 5, 100, 5);        // segment a of the hours' 0
    PutPixel(200 + 112 + 5, 100, 5);  // segment a of the seconds' 5
  };
  LenString<160> timeText;
  RunClock(timeText, 200, 100);
  EXPECT_EQ(timeText, "09:00:06");
  EXPECT_EQ(Pixel(205, 100), 5);
  // Both 5 and 6 light segment a, so without a repaint the mark would still show here.
  EXPECT_EQ(Pixel(317, 100), 0);  // erased, then lit again by the 6
}

TEST_F(SegClockTest, MonoErasesInWhiteForAnyColourButBlack) {
  UseMono();
  host.SetClock(12, 34, 9);
  host.CharAt(1200, 'q');
  SetFillStyle(SolidFill, 15);
  Bar(200, 100, 323, 116);
  // The current colour is 7 although the ground is 15. On this adapter the old digits must still
  // be erased in 15, or the step from 09 to 10 would leave traces that the comparison finds.
  SetColor(7);
  LenString<160> timeText;
  RunClock(timeText, 200, 100);
  EXPECT_EQ(timeText, "12:34:10");
  EXPECT_EQ(GetColor(), 15);
  EXPECT_TRUE(ClockShows(200, 100, "12:34:10", 15, 0));
}

}  // namespace
