#include "classroom/records.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "classroom/ascii_case.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

std::string TwoDigits(int n) {
  char s[8];
  std::snprintf(s, sizeof s, "%02d", n);
  return s;
}

// The entry of `folder` equal to `name` without regard to case, else `name`.
std::string ExistingName(const std::string& folder, const std::string& name) {
  struct stat st {};
  if (::lstat((folder + "/" + name).c_str(), &st) == 0) return name;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return name;
  std::string found = name;
  while (const dirent* entry = ::readdir(dir)) {
    if (SameTextNoCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// The folder as it stands on the disk, found as the program finds names
// (its last part without regard to case), made when it is missing. False
// when it is no folder then.
bool EnsureFolder(std::string folder, std::string& onDisk) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const size_t slash = folder.find_last_of('/');
  const std::string parent = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : folder.substr(0, slash);
  const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
  onDisk = slash == std::string::npos ? ExistingName(parent, name)
                                      : folder.substr(0, slash + 1) + ExistingName(parent, name);
  struct stat st {};
  if (::stat(onDisk.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  if (::mkdir(onDisk.c_str(), 0777) == 0) return true;
  // Another computer may have made it meanwhile.
  return errno == EEXIST && ::stat(onDisk.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Writes all of `bytes` at the end of the file; false on any failure.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// What must stand in front of the record in a file of `size` bytes: the
// byte-order mark and the header in an empty one, a line end after a last
// line cut short. A file that this user may write but not read (a drop box
// on a share) cannot be looked into: the record follows as it is.
bool Prefix(int fd, bool readable, off_t size, std::string& prefix) {
  if (size == 0) {
    prefix = std::string(kByteOrderMark) + std::string(kResultsHeader) + std::string(kLineEnd);
    return true;
  }
  if (!readable) return true;
  char last = 0;
  ssize_t n;
  do {
    n = ::pread(fd, &last, 1, size - 1);
  } while (n < 0 && errno == EINTR);
  if (n != 1) return false;
  if (last != '\n') prefix = std::string(kLineEnd);
  return true;
}

// A new file's name reaches the disk with its folder: flushed as well, where
// the file system allows it.
void FlushFolder(const std::string& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

// The append itself, on an open file (under its lock when `locked`).
bool AppendLocked(int fd, bool readable, bool locked, std::string_view line, bool& begun) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::string whole;
  if (!Prefix(fd, readable, st.st_size, whole)) return false;
  begun = st.st_size == 0;
  whole += line;
  if (!WriteAll(fd, whole)) {
    // A full disk took part of it: under the lock these bytes are ours, so
    // they are taken back; without one, another computer's record may
    // already follow them, and the next writer's line end isolates them.
    if (locked && ::ftruncate(fd, st.st_size) != 0) {
      // Nothing more can be done.
    }
    return false;
  }
  return ::fsync(fd) == 0;
}

}  // namespace

std::string CsvField(std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string IsoLocalTime(const LocalTime& t) {
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", t.year, t.month, t.day);
  const int offset = t.utcOffsetMinutes;
  const int away = offset < 0 ? -offset : offset;
  return std::string(date) + "T" + TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" +
         TwoDigits(t.second) + (offset < 0 ? "-" : "+") + TwoDigits(away / 60) + ":" +
         TwoDigits(away % 60);
}

LocalTime SecondsEarlier(const LocalTime& t, long seconds) {
  using namespace std::chrono;
  const sys_days day = year{t.year} / month{static_cast<unsigned>(t.month)} /
                       std::chrono::day{static_cast<unsigned>(t.day)};
  const sys_seconds moment = day + hours{t.hour} + minutes{t.minute} +
                             std::chrono::seconds{t.second} - std::chrono::seconds{seconds};
  const sys_days newDay = floor<days>(moment);
  const year_month_day ymd{newDay};
  const hh_mm_ss<std::chrono::seconds> clock{moment - newDay};
  LocalTime out = t;
  out.year = static_cast<int>(ymd.year());
  out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  out.dayOfWeek = static_cast<int>(weekday{newDay}.c_encoding());
  out.hour = static_cast<int>(clock.hours().count());
  out.minute = static_cast<int>(clock.minutes().count());
  out.second = static_cast<int>(clock.seconds().count());
  out.hundredths = 0;
  return out;
}

std::string RecordLine(const ResultRecord& r) {
  const std::string fields[] = {
      std::to_string(kResultsFormat), IsoLocalTime(r.started),   IsoLocalTime(r.ended),
      CsvField(r.computer),           CsvField(r.user),          CsvField(r.studentId),
      CsvField(r.testFile),           CsvField(r.testSha256),    std::to_string(r.questions),
      std::to_string(r.right),        std::to_string(r.percent), std::to_string(r.band),
      std::to_string(r.seconds),      CsvField(r.answers),       CsvField(r.keys),
  };
  std::string line;
  for (const std::string& field : fields) {
    if (&field != fields) line += ',';
    line += field;
  }
  return line + std::string(kLineEnd);
}

std::string ResultsFileName(std::string_view hostName) {
  std::string name;
  for (char c : hostName) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_')
      name += c;
  }
  if (name.empty()) name = "computer";
  return name + ".csv";
}

bool AppendResultLine(const std::string& folder, std::string_view hostName, std::string_view line,
                      std::string* savedPath) {
  std::string onDisk;
  if (folder.empty() || !EnsureFolder(folder, onDisk)) return false;
  const std::string path = onDisk + "/" + ExistingName(onDisk, ResultsFileName(hostName));
  if (savedPath) *savedPath = path;
  // Read access too, to see how the file ends.
  bool readable = true;
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EACCES) {
    readable = false;
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  }
  if (fd < 0) return false;
  // A folder whose file system keeps no locks (some shares) still gets the
  // record in one append.
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  const bool lockless = locked != 0 && (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL);
  bool begun = false;
  bool saved = (locked == 0 || lockless) && AppendLocked(fd, readable, locked == 0, line, begun);
  if (::close(fd) != 0) saved = false;
  if (saved && begun) FlushFolder(onDisk);
  return saved;
}
