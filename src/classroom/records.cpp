#include "classroom/records.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "classroom/ascii_case.h"
#include "classroom/record_io.h"
#include "platform/utf8_path.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

std::string TwoDigits(int n) {
  char s[8];
  std::snprintf(s, sizeof s, "%02d", n);
  return s;
}

// The entry of `folder` equal to `name` without regard to case, else `name`.
std::string ExistingName(const std::string& folder, const std::string& name) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(Utf8Path(folder + "/" + name), ec))) return name;
  for (fs::directory_iterator it(Utf8Path(folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = Utf8Name(it->path().filename());
    if (SameTextNoCase(entry, name)) return entry;
  }
  return name;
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
  std::error_code ec;
  const fs::path folderPath = Utf8Path(onDisk);
  if (fs::exists(folderPath, ec)) return fs::is_directory(folderPath, ec);
  if (fs::create_directory(folderPath, ec)) return true;
  // Another computer may have made it meanwhile.
  return fs::is_directory(folderPath, ec);
}

// What must stand in front of the record in a file of `size` bytes: the
// byte-order mark and the header in an empty one, a line end after a last
// line cut short. A file that this user may write but not read (a drop box
// on a share) cannot be looked into: the record follows as it is.
bool Prefix(const RecordFile& file, std::uint64_t size, std::string& prefix) {
  if (size == 0) {
    prefix = std::string(kByteOrderMark) + std::string(kResultsHeader) + std::string(kLineEnd);
    return true;
  }
  if (!file.readable) return true;
  char last = 0;
  if (!ReadRecordByte(file, size - 1, last)) return false;
  if (last != '\n') prefix = std::string(kLineEnd);
  return true;
}

// The append itself, on an open file (under its lock when `locked`).
bool AppendLocked(RecordFile& file, bool locked, std::string_view line, bool& begun) {
  std::uint64_t size = 0;
  if (!RecordFileSize(file, size)) return false;
  std::string whole;
  if (!Prefix(file, size, whole)) return false;
  begun = size == 0;
  whole += line;
  if (!AppendRecordBytes(file, whole)) {
    // A full disk took part of it: under the lock these bytes are ours, so
    // they are taken back; without one, another computer's record may
    // already follow them, and the next writer's line end isolates them.
    if (locked && !TruncateRecordFile(file, size)) {
      // Nothing more can be done.
    }
    return false;
  }
  return SyncRecordFile(file);
}

// Waits for the lock of the file, trying again after a pause while another
// writer holds it.
RecordLock LockFile(RecordFile& file) {
  for (;;) {
    const RecordLock lock = TryLockRecordFile(file);
    if (lock != RecordLock::kBusy) return lock;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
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
  RecordFile file;
  if (OpenRecordFile(path, file) != RecordOpen::kOpened) return false;
  // A folder whose file system keeps no locks (some shares) still gets the
  // record in one append.
  const RecordLock lock = LockFile(file);
  bool begun = false;
  bool saved = (lock == RecordLock::kHeld || lock == RecordLock::kUnsupported) &&
               AppendLocked(file, lock == RecordLock::kHeld, line, begun);
  if (!CloseRecordFile(file)) saved = false;
  if (saved && begun) SyncRecordFolder(onDisk);
  return saved;
}
