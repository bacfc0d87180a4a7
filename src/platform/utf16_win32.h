// Names between the program (UTF-8) and Windows' W calls (UTF-16).
#pragma once

#include <string>
#include <string_view>

// Bytes that are no UTF-8 become U+FFFD.
std::wstring Utf16Of(std::string_view utf8);
std::string Utf8Of(std::wstring_view utf16);
