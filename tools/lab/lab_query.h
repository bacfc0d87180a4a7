// The query of an address and a form body (application/x-www-form-
// urlencoded) as fields, and the %-escapes of a path: what the HTTP side
// reads of a request's target before any handler sees it.
#pragma once

#include <map>
#include <string>

namespace lab {

// "%41b+c" -> "Ab c" when `plusIsSpace` ("Ab+c" when not); false for a bad
// or cut escape.
bool PercentDecode(const std::string& text, bool plusIsSpace, std::string& out);

// The fields of "a=1&b=%32", leniently: a field without '=' has an empty
// value, one with a bad escape is left out, a name given twice is kept
// twice (the first counts).
void AddQueryFields(const std::string& text, std::multimap<std::string, std::string>& into);

}  // namespace lab
