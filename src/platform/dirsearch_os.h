// What the directory search asks of the operating system, in one form for
// POSIX (dirsearch_posix.cpp) and one for Windows (dirsearch_win32.cpp).
#pragma once

#include <cstdint>
#include <string>

// One entry as DOS sees it.
struct FoundEntry {
  std::string name;
  uint8_t attr = 0;   // the DOS attribute bits of dos.h
  uint32_t time = 0;  // packed DOS date and time, local
  uint32_t size = 0;  // bytes of a file, 0 for anything else
};

// The DOS view of `name` in `dir` (a folder path ending in its separator);
// false when it cannot be examined (a dangling link, an entry removed
// meanwhile).
bool Examine(const std::string& dir, const std::string& name, FoundEntry& entry);
