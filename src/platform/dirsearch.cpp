// The directory search and file-name handling of DOS, on the host's
// directories: attributes from the file's kind and permissions, names
// matched without regard to case, entries in name order.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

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

uint32_t PackedDosTime(time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  const int year = std::clamp(tm.tm_year + 1900, 1980, 2107);
  const uint32_t date =
      static_cast<uint32_t>((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  const uint32_t time =
      static_cast<uint32_t>(tm.tm_hour << 11 | tm.tm_min << 5 | std::min(tm.tm_sec, 59) / 2);
  return date << 16 | time;
}

struct FoundEntry {
  std::string name;
  uint8_t attr = 0;
  uint32_t time = 0;
  uint32_t size = 0;
};

// The DOS view of one entry; false when it cannot be examined (a dangling
// link, an entry removed meanwhile).
bool Examine(const std::string& dir, const std::string& name, FoundEntry& entry) {
  const std::string path = dir + name;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  entry.name = name;
  entry.attr = 0;
  if (S_ISDIR(st.st_mode)) {
    entry.attr |= Directory;
  } else if (S_ISREG(st.st_mode)) {
    entry.attr |= Archive;
  } else {
    // Devices, pipes and sockets are nothing a DOS program should open.
    entry.attr |= SysFile;
  }
  if (name[0] == '.') entry.attr |= Hidden;
  // The owner's write bit decides, so that a read-only file is read-only
  // even for a user whom the host lets write anywhere.
  if ((st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0) entry.attr |= ReadOnly;
  entry.time = PackedDosTime(st.st_mtime);
  entry.size =
      S_ISREG(st.st_mode) ? static_cast<uint32_t>(std::min<uintmax_t>(st.st_size, UINT32_MAX)) : 0;
  return true;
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

bool ListDirectory(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return false;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    names.emplace_back(name);
  }
  const int savedErrno = errno;
  ::closedir(d);
  errno = savedErrno;
  std::sort(names.begin(), names.end());
  return true;
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

void SplitAtLastSeparator(std::string_view path, std::string_view& dir, std::string_view& base) {
  const size_t slash = path.rfind('/');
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

std::string FExpand(std::string_view name) {
  std::string full;
  if (name.empty() || name[0] != '/') {
    std::error_code error;
    full = std::filesystem::current_path(error).string();
    if (error) full.clear();
    full += '/';
  }
  full += name;
  // Take out "." and ".." steps and doubled separators, keeping a final one.
  std::vector<std::string_view> steps;
  const std::string_view whole = full;
  size_t start = 0;
  while (start <= whole.size()) {
    size_t end = whole.find('/', start);
    if (end == std::string_view::npos) end = whole.size();
    const std::string_view step = whole.substr(start, end - start);
    if (step == "..") {
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    start = end + 1;
  }
  const bool endsAsDirectory = name.empty() || name.back() == '/';
  std::string result = "/";
  for (size_t i = 0; i < steps.size(); ++i) {
    result += steps[i];
    if (i + 1 < steps.size() || endsAsDirectory) result += '/';
  }
  return result;
}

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
