// The directory search's calls of Windows: FindFirstFileW over UTF-16 names,
// the attributes that Windows keeps itself, drive letters and "\" in paths.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>
#include <vector>

#include "platform/dirsearch_os.h"
#include "platform/diskio.h"
#include "platform/dos.h"
#include "platform/utf16_win32.h"

namespace {

// A file time in local time, packed as DOS keeps it; the C run time's
// local time follows TZ where it is set, as the POSIX form does.
uint32_t PackedDosTime(const FILETIME& written) {
  ULARGE_INTEGER ticks{};
  ticks.LowPart = written.dwLowDateTime;
  ticks.HighPart = written.dwHighDateTime;
  // 100-nanosecond ticks since 1601 to seconds since 1970.
  const __time64_t t = static_cast<__time64_t>(ticks.QuadPart / 10000000ULL) - 11644473600LL;
  std::tm tm{};
  if (::_localtime64_s(&tm, &t) != 0) return 0;
  const int year = std::clamp(tm.tm_year + 1900, 1980, 2107);
  const uint32_t date =
      static_cast<uint32_t>((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  const uint32_t time =
      static_cast<uint32_t>(tm.tm_hour << 11 | tm.tm_min << 5 | std::min(tm.tm_sec, 59) / 2);
  return date << 16 | time;
}

}  // namespace

bool Examine(const std::string& dir, const std::string& name, FoundEntry& entry) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(Utf16Of(dir + name).c_str(), GetFileExInfoStandard, &data))
    return false;
  const DWORD a = data.dwFileAttributes;
  entry.name = name;
  entry.attr = 0;
  if (a & FILE_ATTRIBUTE_DIRECTORY) {
    entry.attr |= Directory;
  } else if (a & FILE_ATTRIBUTE_DEVICE) {
    entry.attr |= SysFile;
  } else {
    entry.attr |= Archive;
  }
  if (a & FILE_ATTRIBUTE_SYSTEM) entry.attr |= SysFile;
  if (name[0] == '.' || (a & FILE_ATTRIBUTE_HIDDEN)) entry.attr |= Hidden;
  if (a & FILE_ATTRIBUTE_READONLY) entry.attr |= ReadOnly;
  entry.time = PackedDosTime(data.ftLastWriteTime);
  // A file's size, as far as DOS's 32 bits reach; nothing for the others.
  const uint64_t size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
  const bool file = (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
  entry.size = file ? static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX)) : 0;
  return true;
}

bool ListDirectory(const std::string& dir, std::vector<std::string>& names) {
  names.clear();
  std::string pattern = dir.empty() ? std::string(".\\") : dir;
  if (pattern.back() != '/' && pattern.back() != '\\' && pattern.back() != ':') pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(Utf16Of(pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // An empty drive root has no entry at all: still a directory.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) return true;
    errno = error == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
    return false;
  }
  do {
    const std::string name = Utf8Of(found.cFileName);
    if (name.empty() || name == "." || name == "..") continue;
    names.push_back(name);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(names.begin(), names.end());
  return true;
}

std::string FExpand(std::string_view name) {
  // The current directory is "." with its separator kept.
  const std::wstring wide = Utf16Of(name.empty() ? std::string_view(".\\") : name);
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n =
        ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0) return std::string(name);
    if (n < full.size()) {
      full.resize(n);
      break;
    }
    full.resize(n + 1);
  }
  return Utf8Of(full);
}
