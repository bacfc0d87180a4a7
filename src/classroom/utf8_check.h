// UTF-8 as the program checks and writes it.
#pragma once

#include <string>
#include <string_view>

// Whether bytes are well-formed UTF-8: no stray continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The code point `cp` (at most U+10FFFF) appended to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
