// Text as a JSON string for the page's script: the one escaper of the
// page's calls.
#pragma once

#include <string>
#include <string_view>

// `s` as a quoted JSON string appended to `out`. Control characters and "<"
// are written as \u escapes, so that the text may also stand inside a
// page's <script>.
void AppendJsonString(std::string& out, std::string_view s);
