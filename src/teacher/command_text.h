// What the command line's words and the console's text need on any system:
// a wildcard matched as Windows users write one, and where UTF-8 arriving in
// pieces may be cut without splitting a character.
#pragma once

#include <cstddef>
#include <string_view>

namespace tst {

// True when `name` matches `pattern`, where * stands for any run of
// characters and ? for any one byte, letters A to Z in either case.
inline bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  const auto same = [](char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(a) == lower(b);
  };
  // The last star's place in both, to go back to when the rest fails.
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The length of the longest beginning of `bytes` that does not end inside a
// UTF-8 character: what stands after it is the start of one still to come.
// Bytes that are no UTF-8 are not held back.
inline size_t WholeUtf8Length(std::string_view bytes) {
  const size_t size = bytes.size();
  for (size_t back = 1; back <= 3 && back <= size; ++back) {
    const unsigned char c = static_cast<unsigned char>(bytes[size - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 1;
    return c < 0xC2 || c > 0xF4 || length <= back ? size : size - back;
  }
  return size;
}

}  // namespace tst
