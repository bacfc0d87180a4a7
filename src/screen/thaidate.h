// The date as the program shows it: the day, the Thai month's name and the
// year of the Buddhist era; the weekday's Thai name. The main menu shows it,
// and the teacher's report dates its records the same way.
#pragma once

#include <cstdint>

#include "platform/lenstring.h"

// dateText := day, a blank, the month's name, a blank, year + 543 (no
// leading zeros); dayText := the weekday's name (0 Sunday to 6), unchanged
// for another dayOfWeek. A month outside 1 to 12 has an empty name.
void FormatDate(int16_t year, int16_t month, int16_t day, int16_t dayOfWeek,
                LenString<160>& dateText, LenString<160>& dayText);
