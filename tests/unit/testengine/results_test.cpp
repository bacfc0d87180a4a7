/*
 * Tables of inputs and expected results for the score, its band and the elapsed time, called
 * directly without running a session.
 */
#include "testengine/results.h"

#include <gtest/gtest.h>

#include "screen/displaycode.h"
#include "testengine/session.h"

TEST(Score, RoundedPercentAndBand) {
  struct Case {
    int right, total, percent, band;
  };
  // Halves round up (1/8 is 12.5, so 13), and the band follows the rounded percent: 90 opens band
  // 1, 89 is still band 2.
  const Case cases[] = {
      {10, 10, 100, 1}, {0, 10, 0, 5},   {9, 10, 90, 1},   {8, 10, 80, 2}, {7, 10, 70, 3},
      {3, 5, 60, 4},    {29, 50, 58, 5}, {1, 8, 13, 5},    {7, 8, 88, 2},  {2, 3, 67, 4},
      {1, 3, 33, 5},    {17, 19, 89, 2}, {50, 50, 100, 1}, {1, 1, 100, 1}, {0, 1, 0, 5},
  };
  for (const Case& c : cases) {
    const int16_t percent = PercentOf(c.right, c.total);
    EXPECT_EQ(percent, c.percent) << c.right << "/" << c.total;
    EXPECT_EQ(BandOf(percent), c.band) << c.right << "/" << c.total;
  }
}

TEST(Elapsed, SecondsOrMinutesAndSeconds) {
  struct Case {
    long seconds;
    int flag;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "0 วินาที"},         {60, 0, "60 วินาที"},        {61, 1, "1 นาที 1 วินาที"},
      {90, 1, "1 นาที 30 วินาที"}, {119, 1, "1 นาที 59 วินาที"}, {3600, 1, "60 นาที 0 วินาที"},
  };
  for (const Case& c : cases) {
    // Neither 0 nor 1, so a flag that is never set fails the check.
    int16_t flag = -1;
    LenString<120> text;
    FormatElapsed(c.seconds, flag, text);
    EXPECT_EQ(flag, c.flag) << c.seconds;
    EXPECT_EQ(displaycode::DecodeToUtf8(text.view()), c.text) << c.seconds;
  }
}

TEST(Elapsed, PastMidnightCountsTheNewDay) {
  EXPECT_EQ(SecondsBetween(100, 190), 90);
  // An end below the start gains a day: 20 - 86390 + 86400 = 30.
  EXPECT_EQ(SecondsBetween(86390, 20), 30);  // 23:59:50 to 00:00:20
}
