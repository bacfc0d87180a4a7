// The lab server's messages with values put in: each "%s" stands for the
// next value, as in a printf format (a translation keeps their order), and
// "%%" for a percent sign.
#pragma once

#include <string>
#include <vector>

namespace lab {

std::string Format(const char* message, const std::vector<std::string>& values);

// `text` with every control character (a line end, a terminal's escape) as
// '?': what the log and an answer show of a request's own bytes.
std::string Printable(const std::string& text);

// This computer's local time now, by a strftime format ("%H:%M:%S").
std::string LocalTimeText(const char* format);

}  // namespace lab
