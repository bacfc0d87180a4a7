// Test files between UTF-8, as a teacher's editor writes them, and the
// program's display code. Every byte the loader sees (line ends, tabs, the
// end mark 0x1A) passes through unchanged in both directions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/displaycode.h"

namespace tst {

// Encodes the whole text, or, when some characters have no code, gives every
// one of them (up to `limit`) with its line and column and leaves `out` alone.
bool EncodeAll(std::string_view utf8, std::string& out,
               std::vector<displaycode::EncodeError>& problems, size_t limit = 50);

// What a character without a code is, for a message: the character itself
// (where it can be shown), its code point, and how to mend it.
std::string DescribeUnencodable(const displaycode::EncodeError& problem);

// "U+0E01": a code point as a message names it.
std::string CodePointName(char32_t ch);

}  // namespace tst
