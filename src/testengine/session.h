// The test session: load, announce, ask, score, show the results.
#pragma once

#include <cstdint>

#include "platform/files.h"
#include "platform/lenstring.h"

void RunTestSession(TextFile& f, LenString<120> name);

// The time of day in whole seconds since midnight.
void ReadClockSeconds(double& t);
// later - earlier, in seconds; a session that ran past midnight counts the
// day that began meanwhile.
double SecondsBetween(double earlier, double later);
// The elapsed time as the results screen shows it: minutes and seconds above
// 60 seconds (shortTimeLabel 1), else seconds alone (0).
void FormatElapsed(long seconds, int16_t& shortTimeLabel, LenString<120>& text);
