// The shell's small pieces: the page toggle, the command-line number and the
// date texts of the menu.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos.h"
#include "screen/displaycode.h"
#include "shell/mainmenu.h"
#include "shell/startup.h"
#include "shell/tunescale.h"

namespace {

// The argument is changed in place, so the second call starts from the first one's result and
// proves the way back from 1 to 0.
TEST(TogglePage, FlipsBetweenTheTwoPages) {
  int16_t page = 0;
  TogglePage(page);
  EXPECT_EQ(page, 1);
  TogglePage(page);
  EXPECT_EQ(page, 0);
}

// The result is the number plus one, and anything above 6 counts as 6, so "9" gives 7. Leading
// blanks and a plus sign are accepted. Text with a stray character counts as 0 and gives 1, even
// when its digits alone would be too large, as in "99999x". Too large a number must not wrap:
// 65536 cut to 16 bits would be 0 and give 1 instead of 7. Below the range, -32769 gives 1, while
// -32768 is still read and gives -32767.
TEST(TuneScale, IsOneMoreThanTheNumberCappedAtSix) {
  const struct {
    const char* param;
    int16_t scale;
  } cases[] = {
      {"", 1},
      {"abc", 1},
      {"0", 1},
      {"3", 4},
      {"  3", 4},
      {"+2", 3},
      {"6", 7},
      {"9", 7},
      {"100", 7},
      {"3x", 1},
      {"32767", 7},
      // Beyond 16 bits still larger than 6.
      {"32768", 7},
      {"99999", 7},
      {"99999999999", 7},
      {" +65536", 7},
      {"99999x", 1},
      {"+", 1},
      {"-32769", 1},
      {"-5", -4},  // not clamped: the tune player decides what a scale below 1 means
      {"-32768", -32767},
  };
  for (const auto& c : cases) EXPECT_EQ(TuneScaleOf(c.param), c.scale) << '"' << c.param << '"';
}

// The count passed to SetCommandLine includes the program name, so the first parameter is element
// 1: "2" gives 3 and the "5" after it has no effect.
TEST(TuneScale, ReadsOnlyTheFirstParameter) {
  const char* none[] = {"khosob"};
  SetCommandLine(1, none);
  EXPECT_EQ(TuneScaleFromCommandLine(), 1);
  const char* two[] = {"khosob", "2", "5"};
  SetCommandLine(3, two);
  EXPECT_EQ(TuneScaleFromCommandLine(), 3);
  const char* word[] = {"khosob", "slow"};
  SetCommandLine(2, word);
  EXPECT_EQ(TuneScaleFromCommandLine(), 1);
}

// FormatDate writes display codes, so its Thai texts are decoded before they are compared with the
// UTF-8 literals.
std::string Utf8(const LenString<160>& s) {
  return displaycode::DecodeToUtf8(s.view());
}

// The year written is the given one plus 543, so 2026 becomes 2569. Weekdays run from 0 for Sunday
// to 6 for Saturday.
TEST(FormatDate, WritesTheDayTheThaiMonthAndTheBuddhistYear) {
  const struct {
    int16_t year, month, day, dayOfWeek;
    const char* date;
    const char* weekday;
  } cases[] = {
      {2026, 1, 5, 1, "5 มกราคม 2569", "จันทร์"},     {2024, 2, 29, 4, "29 กุมภาพันธ์ 2567", "พฤหัสบดี"},
      {1995, 3, 1, 3, "1 มีนาคม 2538", "พุธ"},        {2000, 4, 30, 0, "30 เมษายน 2543", "อาทิตย์"},
      {2026, 5, 10, 0, "10 พฤษภาคม 2569", "อาทิตย์"}, {2026, 6, 9, 2, "9 มิถุนายน 2569", "อังคาร"},
      {2026, 7, 17, 5, "17 กรกฎาคม 2569", "ศุกร์"},   {2026, 8, 1, 6, "1 สิงหาคม 2569", "เสาร์"},
      {2026, 9, 2, 3, "2 กันยายน 2569", "พุธ"},       {2026, 10, 23, 5, "23 ตุลาคม 2569", "ศุกร์"},
      {2026, 11, 11, 3, "11 พฤศจิกายน 2569", "พุธ"},  {2026, 12, 31, 4, "31 ธันวาคม 2569", "พฤหัสบดี"},
  };
  for (const auto& c : cases) {
    // Both strings are new for each case, because FormatDate can leave the weekday text untouched
    // and an old one could then pass for a result.
    LenString<160> date, day;
    FormatDate(c.year, c.month, c.day, c.dayOfWeek, date, day);
    EXPECT_EQ(Utf8(date), c.date);
    EXPECT_EQ(Utf8(day), c.weekday);
  }
}

TEST(FormatDate, LeavesTheWeekdayAloneForADayOutsideTheWeek) {
  LenString<160> date, day("before");
  FormatDate(2026, 1, 5, 7, date, day);
  EXPECT_EQ(day.view(), "before");
  FormatDate(2026, 1, 5, -1, date, day);
  EXPECT_EQ(day.view(), "before");
}

// The blanks on both sides of the month stay when its name is empty, hence the two between day and
// year.
TEST(FormatDate, GivesAMonthOutsideTheYearNoName) {
  LenString<160> date, day;
  FormatDate(2026, 13, 5, 1, date, day);
  EXPECT_EQ(date.view(), "5  2569");
  FormatDate(2026, 0, 5, 1, date, day);
  EXPECT_EQ(date.view(), "5  2569");
}

}  // namespace
