// The directory search and file-name handling of DOS, on the host's
// directories: attributes from the file's kind and permissions, names
// matched without regard to case, entries in name order. What the operating
// system is asked lives in dirsearch_posix.cpp and dirsearch_win32.cpp.
#include <cerrno>
#include <string>
#include <vector>

#include "platform/dirsearch_os.h"
#include "platform/diskio.h"
#include "platform/dos.h"

namespace {

// DOS error codes of the search.
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kNoMoreFiles = 18;

// A DOS directory entry holds 8 + 1 + 3 bytes of name; a longer name could
// never have been found there.
constexpr size_t kMaxNameBytes = 12;

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// * matches any run of bytes, ? any one byte, letters without regard to case.
bool Matches(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0;
  size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// As on DOS, "NAME.*" also finds NAME without any extension, so "*.*" finds
// every name.
bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  if (Matches(pattern, name)) return true;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos) {
    return Matches(pattern.substr(0, pattern.size() - 2), name);
  }
  return false;
}

// DOS finds plain, read-only and archive files always; hidden and system
// files and directories only when the search asks for them.
bool Admitted(uint8_t entryAttr, uint8_t searchAttr) {
  constexpr uint8_t kOnlyOnRequest = Hidden | SysFile | VolumeID | Directory;
  return (entryAttr & kOnlyOnRequest & ~searchAttr) == 0;
}

// Finds the entry number `index` (0-based) of the search in `rec`, or sets
// DosError.
void Continue(SearchRec& rec) {
  std::vector<std::string> names;
  if (!ListDirectory(rec.dirPath, names)) {
    DosError = (errno == EACCES) ? kAccessDenied : kPathNotFound;
    return;
  }
  size_t seen = 0;
  for (const std::string& name : names) {
    if (name.size() > kMaxNameBytes || !MatchesDosPattern(rec.pattern, name)) continue;
    FoundEntry entry;
    if (!Examine(rec.dirPath.empty() ? std::string("./") : rec.dirPath, name, entry)) continue;
    if (!Admitted(entry.attr, rec.searchAttr)) continue;
    if (seen++ < rec.nextIndex) continue;
    rec.attr = entry.attr;
    rec.time = entry.time;
    rec.size = entry.size;
    rec.name.Assign(entry.name);
    ++rec.nextIndex;
    DosError = 0;
    return;
  }
  DosError = kNoMoreFiles;
}

}  // namespace

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

void SplitAtLastSeparator(std::string_view path, std::string_view& dir, std::string_view& base) {
#ifdef _WIN32
  // A drive letter ("C:NAME") and "\\" part names as "/" does.
  const size_t slash = path.find_last_of("/\\:");
#else
  const size_t slash = path.rfind('/');
#endif
  if (slash == std::string_view::npos) {
    dir = {};
    base = path;
  } else {
    dir = path.substr(0, slash + 1);
    base = path.substr(slash + 1);
  }
}

void FindFirst(std::string_view path, uint8_t attr, SearchRec& rec) {
  std::string_view dir, pattern;
  SplitAtLastSeparator(path, dir, pattern);
  rec.dirPath = std::string(dir);
  rec.pattern = std::string(pattern);
  rec.searchAttr = attr;
  rec.nextIndex = 0;
  Continue(rec);
}

void FindNext(SearchRec& rec) {
  Continue(rec);
}

// --- Names ---------------------------------------------------------------------

void FSplit(std::string_view path, std::string& dir, std::string& name, std::string& ext) {
  std::string_view dirPart, rest;
  SplitAtLastSeparator(path, dirPart, rest);
  const size_t dot = rest.rfind('.');
  dir = std::string(dirPart);
  if (dot == std::string_view::npos) {
    name = std::string(rest);
    ext.clear();
  } else {
    name = std::string(rest.substr(0, dot));
    ext = std::string(rest.substr(dot));
  }
}
