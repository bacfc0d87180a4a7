// The headless host's calendar: a start date and time plus the milliseconds
// of virtual time that have passed, turned back into a date and time of day.
// Proleptic Gregorian calendar, no leap seconds. The virtual clock keeps one
// offset from UTC for the whole run (see ZoneOffsetMinutes).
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

// The offset from UTC (minutes) that the time zone named by the process's TZ
// gives at the local time `at`; 0 (UTC) when TZ is unset or empty. The
// headless host reads it once, for its start time, and keeps it: a run's
// records are the same on every machine for the same TZ, whatever zone the
// machine itself is set to.
int ZoneOffsetMinutes(const LocalTime& at);
