// The headless host's calendar: a start date and time plus the milliseconds
// of virtual time that have passed, turned back into a date and time of day.
// Proleptic Gregorian calendar, no time zones, no leap seconds.
#pragma once

#include <cstdint>

#include "platform/host.h"

// True for a real date: month 1 to 12 and a day that the month has.
bool IsValidDate(int year, int month, int day);
// 0 Sunday to 6 Saturday.
int DayOfWeek(int year, int month, int day);
// `start` moved on by `ms` milliseconds; the date follows past midnight and
// the day of the week is computed, whatever `start` said.
LocalTime AddMilliseconds(const LocalTime& start, uint64_t ms);
