// The directory search's calls of a POSIX system.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dirsearch_os.h"
#include "platform/diskio.h"
#include "platform/dos.h"

namespace {

// The date fills the high 16 bits and the time the low 16, so packed values compare in time order.
// 13:30:20 gives 13<<11 | 30<<5 | 10 = 0x6BCA.
uint32_t PackedDosTime(time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  // Seven bits hold the year less 1980, so 2107 (127) is the last that fits.
  const int year = std::clamp(tm.tm_year + 1900, 1980, 2107);
  const uint32_t date =
      static_cast<uint32_t>((year - 1980) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
  // Seconds are stored halved; a leap second, 60, counts as 59 and gives 29.
  const uint32_t time =
      static_cast<uint32_t>(tm.tm_hour << 11 | tm.tm_min << 5 | std::min(tm.tm_sec, 59) / 2);
  return date << 16 | time;
}

}  // namespace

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
  // The field has 32 bits, so a file of 4 GiB or more reports 0xFFFFFFFF.
  entry.size =
      S_ISREG(st.st_mode) ? static_cast<uint32_t>(std::min<uintmax_t>(st.st_size, UINT32_MAX)) : 0;
  return true;
}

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
  // Continue lists the folder afresh for each FindNext and skips the nextIndex entries already
  // given, so the order must be repeatable; readdir promises none.
  std::sort(names.begin(), names.end());
  return true;
}

// Works on the text alone, without following links: from /home/u, "../A/./B.TXT" becomes
// /home/A/B.TXT.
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
  // The steps are views into full, which must stay unchanged until the result is built.
  const std::string_view whole = full;
  size_t start = 0;
  while (start <= whole.size()) {
    size_t end = whole.find('/', start);
    if (end == std::string_view::npos) end = whole.size();
    const std::string_view step = whole.substr(start, end - start);
    if (step == "..") {
      // At the root there is nothing to take off, so ".." stays there.
      if (!steps.empty()) steps.pop_back();
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    start = end + 1;
  }
  // An empty name thus gives the current folder with a final slash.
  const bool endsAsDirectory = name.empty() || name.back() == '/';
  std::string result = "/";
  for (size_t i = 0; i < steps.size(); ++i) {
    result += steps[i];
    if (i + 1 < steps.size() || endsAsDirectory) result += '/';
  }
  return result;
}
