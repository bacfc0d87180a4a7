// The one number of the command line: how much slower the opening tune plays.
#pragma once

#include <cstdint>
#include <string_view>

// 1 + the number in `param` (a signed decimal integer, leading blanks
// allowed), capped at 6 before the addition, so that any number above 6,
// however long, gives 7; a text that is not an integer, and a negative one
// beyond 16 bits, counts as 0. Numbers below 0 are passed on as they are.
int16_t TuneScaleOf(std::string_view param);
// TuneScaleOf the first parameter of the command line; 1 without one.
int16_t TuneScaleFromCommandLine();
