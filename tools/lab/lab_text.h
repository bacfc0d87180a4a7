// The lab server's messages with values put in: "%1", "%2", ... stand for
// them, so that a translation may place them in another order.
#pragma once

#include <string>
#include <vector>

namespace lab {

std::string Format(const char* message, const std::vector<std::string>& values);

// `text` with every control character (a line end, a terminal's escape) as
// '?': what the log and an answer show of a request's own bytes.
std::string Printable(const std::string& text);

}  // namespace lab
