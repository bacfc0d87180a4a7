/*
 * Builds the date and weekday texts from two tables of Thai names that are turned into display
 * codes while the program is compiled. FormatDate keeps no state between calls and checks both
 * indexes before it reads a table, so a month or weekday out of range never reads past an end.
 */
#include "screen/thaidate.h"

#include "platform/system.h"
#include "screen/displaycode.h"

namespace {

// Brings names of different lengths to one element type, so that they can stand in one array.
template <int N>
constexpr LenString<16> Held(const LenString<N>& name) {
  LenString<16> held;
  for (int i = 0; i < name.length(); ++i) held.Append(name[i]);
  return held;
}

// Held with room to spare, so that a name too long fails its length check
// rather than being cut.
constexpr LenString<16> kMonthNames[13] = {
    {},
    Held("มกราคม"_dc),
    Held("กุมภาพันธ์"_dc),
    Held("มีนาคม"_dc),
    Held("เมษายน"_dc),
    Held("พฤษภาคม"_dc),
    Held("มิถุนายน"_dc),
    Held("กรกฎาคม"_dc),
    Held("สิงหาคม"_dc),
    Held("กันยายน"_dc),
    Held("ตุลาคม"_dc),
    Held("พฤศจิกายน"_dc),
    Held("ธันวาคม"_dc),
};
// The lengths count codes, marks included, not cells.
static_assert(kMonthNames[1].length() == 6 && kMonthNames[2].length() == 10 &&
              kMonthNames[3].length() == 6 && kMonthNames[4].length() == 6 &&
              kMonthNames[5].length() == 7 && kMonthNames[6].length() == 8 &&
              kMonthNames[7].length() == 7 && kMonthNames[8].length() == 7 &&
              kMonthNames[9].length() == 7 && kMonthNames[10].length() == 6 &&
              kMonthNames[11].length() == 9 && kMonthNames[12].length() == 7);

constexpr LenString<16> kWeekdayNames[7] = {
    Held("อาทิตย์"_dc),  Held("จันทร์"_dc), Held("อังคาร"_dc), Held("พุธ"_dc),
    Held("พฤหัสบดี"_dc), Held("ศุกร์"_dc),  Held("เสาร์"_dc),
};
static_assert(kWeekdayNames[0].length() == 7 && kWeekdayNames[1].length() == 6 &&
              kWeekdayNames[2].length() == 6 && kWeekdayNames[3].length() == 3 &&
              kWeekdayNames[4].length() == 8 && kWeekdayNames[5].length() == 5 &&
              kWeekdayNames[6].length() == 5);

}  // namespace

// Day 5, month 1, year 2024 and dayOfWeek 5 give "5 มกราคม 2567" and "ศุกร์"; month 13 would leave
// two blanks between 5 and 2567.
void FormatDate(int16_t year, int16_t month, int16_t day, int16_t dayOfWeek,
                LenString<160>& dateText, LenString<160>& dayText) {
  LenString<160> text(Str(day));
  text.Append(' ');
  if (month >= 1 && month <= 12) text.Append(kMonthNames[month]);
  text.Append(' ');
  text.Append(Str(year + 543L));
  dateText = text;
  if (dayOfWeek >= 0 && dayOfWeek <= 6) dayText = kWeekdayNames[dayOfWeek];
}
