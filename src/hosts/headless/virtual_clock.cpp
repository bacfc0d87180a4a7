/*
 * Calendar arithmetic for the virtual clock, done on day numbers counted from 1970-01-01.
 * AddMilliseconds turns a start time into one total of milliseconds, adds the elapsed time and
 * splits the sum back into fields, so that month ends and leap days need no cases of their own.
 * ZoneOffsetMinutes alone depends on the environment, through TZ.
 */
#include "hosts/headless/virtual_clock.h"

#include <cstdlib>
#include <ctime>

namespace {

// Days since 1970-01-01 of a civil date (the well-known era arithmetic:
// years of 400 begin on 1 March, so the leap day comes last).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count to the year before. For 2026-01-05, y becomes 2025, era 5, yoe 25,
  // doy 310 and doe 9441, which gives day 20458.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil: 20458 gives era 5, doe 9441, yoe 25, doy 310 and mp 10, and so 5
// January; the last line adds back the year taken off for January and February.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  int days = kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
  return day <= days;
}

int DayOfWeek(int year, int month, int day) {
  // 1970-01-01 was a Thursday.
  int64_t w = (DaysFromCivil(year, month, day) + 4) % 7;
  // Sunday is 0. For 2026-01-05, (20458 + 4) % 7 is 1, a Monday. The remainder is negative for
  // early dates, hence the correction.
  return static_cast<int>(w < 0 ? w + 7 : w);
}

LocalTime AddMilliseconds(const LocalTime& start, uint64_t ms) {
  constexpr int64_t kMsPerDay = 86400000;
  int64_t startMs = int64_t(start.hour) * 3600000 + int64_t(start.minute) * 60000 +
                    int64_t(start.second) * 1000 + int64_t(start.hundredths) * 10;
  // 23:59:59.50 plus 600 ms comes to 86400100 ms past midnight: one day more and a rest of 100,
  // shown as 00:00:00.10.
  int64_t total = DaysFromCivil(start.year, start.month, start.day) * kMsPerDay + startMs +
                  static_cast<int64_t>(ms);
  int64_t days = total / kMsPerDay;
  int64_t rest = total % kMsPerDay;
  // Division rounds towards zero, so a time before 1970 needs the day lowered to keep the rest
  // within one day.
  if (rest < 0) {
    rest += kMsPerDay;
    --days;
  }
  LocalTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.dayOfWeek = static_cast<int>((days + 4) % 7 + 7) % 7;
  t.hour = static_cast<int>(rest / 3600000);
  t.minute = static_cast<int>(rest / 60000 % 60);
  t.second = static_cast<int>(rest / 1000 % 60);
  // Milliseconds below ten are dropped, so add the whole elapsed time to a fixed start; chaining
  // results would lose a little at each step.
  t.hundredths = static_cast<int>(rest / 10 % 100);
  return t;
}

int ZoneOffsetMinutes(const LocalTime& at) {
  const char* zone = std::getenv("TZ");
  if (zone == nullptr || zone[0] == '\0') return 0;
  // Makes the C library take up the present TZ; localtime_r need not do so by itself.
  tzset();
  std::tm local{};
  local.tm_year = at.year - 1900;
  local.tm_mon = at.month - 1;
  local.tm_mday = at.day;
  local.tm_hour = at.hour;
  local.tm_min = at.minute;
  local.tm_sec = at.second;
  local.tm_isdst = -1;  // the zone's own rule decides
  // Reads the fields as local time in that zone. Converting the instant back gives the offset in
  // force at that moment, summer time included.
  const std::time_t instant = std::mktime(&local);
  std::tm back{};
#ifdef _WIN32
  // Windows' C run time keeps no offset in its tm: the local fields read
  // as if they were UTC, less the instant, are the offset.
  if (instant == static_cast<std::time_t>(-1) || localtime_s(&back, &instant) != 0) return 0;
  const int64_t fieldsAsUtc =
      DaysFromCivil(back.tm_year + 1900, back.tm_mon + 1, back.tm_mday) * 86400 +
      back.tm_hour * 3600 + back.tm_min * 60 + back.tm_sec;
  return static_cast<int>((fieldsAsUtc - static_cast<int64_t>(instant)) / 60);
#else
  if (instant == static_cast<std::time_t>(-1) || localtime_r(&instant, &back) == nullptr) return 0;
  // Seconds east of UTC, so a zone one hour ahead gives 60.
  return static_cast<int>(back.tm_gmtoff / 60);
#endif
}
