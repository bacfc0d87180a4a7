// Where a test or help file stopped being read: a blank line where a
// question had to begin refuses the whole file, and the box that says so
// names that line, so that the teacher can find and remove it.
#pragma once

#include <cstdint>

#include "platform/files.h"
#include "platform/lenstring.h"

// LoadTest, and in `blankLine` the line number (from 1) of the blank line
// that emptied the test when questions were read before it; 0 when the load
// did not stop there or stopped at the very first question.
void LoadTestNamingBlankLine(TextFile& f, const LenString<120>& name, int16_t& count,
                             int& blankLine);

// The second line of an empty-test box: the blank line's number in ASCII
// digits and what to do about it.
LenString<160> BlankLineAdvice(int blankLine);
