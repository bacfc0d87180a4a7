/*
 * Turns the state of an attempt into sealed text and back, and keeps that text in a file with a
 * lock file beside it. JournalBytes writes the state and closes it with a SHA-256 digest;
 * JournalClockLine makes the short lines that follow the seal. ReadJournal goes the other way: it
 * checks the seal, has ReadState parse the body, then lets the clock lines replace the three
 * times. The file functions move bytes without looking inside them. Nothing is shared between
 * calls except the open handle in the caller's JournalLock, which has to come back to
 * ReleaseJournalLock or RemoveJournalFile.
 */
#include "classroom/attempt_journal.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "classroom/record_io.h"
#include "classroom/sha256.h"
#include "platform/utf8_path.h"

namespace fs = std::filesystem;

namespace {

// ReadState compares this line whole, so a changed number here makes it refuse every journal
// written before.
constexpr std::string_view kFirstLine = "khosob-attempt 1";
constexpr std::string_view kSeal = "seal ";
constexpr std::string_view kClock = "clock ";
// No journal of 50 questions comes near this; anything longer is no journal.
constexpr size_t kMostBytes = 64 * 1024;
constexpr int kMostPositions = 50;
// Bounds both the bank size and each record number, and so the size of the table ReadState
// allocates from the file's own figure.
constexpr int kMostRecords = 1000;

// A value as one word: every byte that could end or split it (blanks,
// control bytes, the escape sign itself) as %XX.
std::string Escaped(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The byte is taken as unsigned: a signed char of 0x80 or more would be negative, pass for a
  // control byte and index kHex below zero. UTF-8 text thus goes through unchanged, while "a b%"
  // becomes "a%20b%25".
  for (unsigned char c : value) {
    if (c <= 0x20 || c == 0x7F || c == '%') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Takes both cases, since Escaped writes capitals and Hex small letters; -1 marks any other
// character.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes Escaped. On false, `out` may hold the part decoded so far, so callers drop it.
bool Unescaped(std::string_view word, std::string& out) {
  out.clear();
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      out += word[i];
      continue;
    }
    // An escape needs two more characters: "%2" has size 2, and 0 + 2 >= 2 refuses it before
    // word[i + 2] is read.
    if (i + 2 >= word.size()) return false;
    const int hi = HexDigit(word[i + 1]), lo = HexDigit(word[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

std::string Hex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

bool FromHex(std::string_view hex, std::string& out) {
  out.clear();
  // Two digits make a byte, so an odd length is refused; this also keeps hex[i + 1] inside the
  // text.
  if (hex.size() % 2 != 0) return false;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// A whole number from `lo` to `hi`, digits only (a '-' first allowed when lo < 0).
bool Number(std::string_view s, int64_t lo, int64_t hi, int64_t& v) {
  bool negative = false;
  if (!s.empty() && s[0] == '-' && lo < 0) {
    negative = true;
    s.remove_prefix(1);
  }
  // At most 15 digits keep n below 10^15, so the sum below cannot overflow an int64_t whatever the
  // file holds.
  if (s.empty() || s.size() > 15) return false;
  int64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  // `v` is set before the range is checked, so it may hold a number out of range when the result
  // is false.
  v = negative ? -n : n;
  return v >= lo && v <= hi;
}

bool SmallNumber(std::string_view s, int lo, int hi, int& v) {
  int64_t n = 0;
  if (!Number(s, lo, hi, n)) return false;
  // The cast loses nothing: Number has already held n between two int values. On failure `v` keeps
  // its old value.
  v = static_cast<int>(n);
  return true;
}

// Splits at every single blank and keeps empty words: "user " gives "user" and "", which is how an
// empty value still counts as two words. Even an empty line gives one word, so w[0] always exists
// for the callers.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at <= line.size()) {
    const size_t end = line.find(' ', at);
    // With no blank left, `end` is npos and serves as the length, which takes the rest of the
    // line.
    words.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return words;
}

// The part of a clock line that its digest covers, for example "clock 61000 -1 1700000000" for an
// attempt without a limit.
std::string ClockBody(int64_t usedMs, int64_t leftMs, int64_t writtenUtc) {
  return std::string(kClock) + std::to_string(usedMs) + " " + std::to_string(leftMs) + " " +
         std::to_string(writtenUtc);
}

// The positions' answer places: a permutation of 1 to 5.
bool SoundPlaces(std::string_view places) {
  if (places.size() != 5) return false;
  // Indexed by the digit itself, so slot 0 is unused. Five characters from 1 to 5 with no repeat
  // must be a permutation: "11345" fails at its second 1.
  bool seen[6] = {};
  for (char c : places) {
    if (c < '1' || c > '5' || seen[c - '0']) return false;
    seen[c - '0'] = true;
  }
  return true;
}

// The sealed state, line by line; false for anything the writer never wrote.
bool ReadState(std::string_view body, AttemptJournal& j) {
  // std::less<> lets the map be searched with a string_view or a plain key without building a
  // string first.
  std::map<std::string, std::string, std::less<>> values;
  j.positions.clear();
  size_t at = 0;
  bool first = true;
  while (at < body.size()) {
    const size_t end = body.find('\n', at);
    if (end == std::string_view::npos) return false;
    const std::string_view line = body.substr(at, end - at);
    at = end + 1;
    if (first) {
      if (line != kFirstLine) return false;
      first = false;
      continue;
    }
    const std::vector<std::string_view> w = Words(line);
    if (w[0] == "q") {
      // The count is checked before the position is added, so a fifty-first "q" line makes the
      // whole state unreadable.
      if (w.size() != 4 || static_cast<int>(j.positions.size()) >= kMostPositions) return false;
      JournalPosition p;
      // The record is held only to the general bound here, because the "bank" line may come after
      // the "q" lines; the check against the real bank size waits until all lines are read.
      if (!SmallNumber(w[1], 1, kMostRecords, p.record) || !SoundPlaces(w[2]) ||
          !SmallNumber(w[3], 0, 5, p.given))
        return false;
      p.answerPlaces = std::string(w[2]);
      j.positions.push_back(p);
      continue;
    }
    // Every line but the first and the "q" lines is a key and one escaped value. A key given twice
    // is refused, so no value silently replaces another.
    if (w.size() != 2 || values.count(w[0]) != 0) return false;
    std::string value;
    if (!Unescaped(w[1], value)) return false;
    values.emplace(std::string(w[0]), std::move(value));
  }
  if (first) return false;
  static constexpr const char* kKeys[] = {
      "test_file", "test_name",   "test_sha256",  "folder",  "computer", "user",    "student_id",
      "started",   "started_utc", "written_utc",  "bank",    "position", "used_ms", "limit_minutes",
      "left_ms",   "resumed",     "lost_seconds", "answers", "keys"};
  // The map holds no key twice, so the right count together with every key present means exactly
  // these keys and no unknown one. A key added here must also be written by JournalBytes, or every
  // journal is refused.
  if (values.size() != std::size(kKeys)) return false;
  for (const char* key : kKeys)
    if (values.count(key) == 0) return false;
  j.testFile = values["test_file"];
  // The name was written by Hex and must decode to 1 to 120 bytes.
  if (!FromHex(values["test_name"], j.testName) || j.testName.empty() || j.testName.size() > 120)
    return false;
  j.testSha256 = values["test_sha256"];
  if (j.testSha256.size() != 64) return false;
  j.folder = values["folder"];
  j.computer = values["computer"];
  j.user = values["user"];
  j.studentId = values["student_id"];
  j.started = values["started"];
  j.answers = values["answers"];
  j.keys = values["keys"];
  // The farthest time accepted either side of 1970, in seconds. It has 13 digits and so fits the
  // 15 that Number takes.
  constexpr int64_t kFar = int64_t{1} << 40;
  constexpr int64_t kDayMs = 24LL * 3600 * 1000;
  int64_t v = 0;
  if (!Number(values["started_utc"], -kFar, kFar, j.startedUtc)) return false;
  if (!Number(values["written_utc"], -kFar, kFar, j.writtenUtc)) return false;
  if (!SmallNumber(values["bank"], 1, kMostRecords, j.bankSize)) return false;
  if (!SmallNumber(values["position"], 1, kMostPositions, j.position)) return false;
  if (!Number(values["used_ms"], 0, kDayMs, j.usedMs)) return false;
  if (!SmallNumber(values["limit_minutes"], 0, 600, j.limitMinutes)) return false;
  if (!Number(values["left_ms"], -1, 600LL * 60 * 1000, j.leftMs)) return false;
  // No limit and a negative time left must go together: limit 0 with -1 passes, limit 0 with 5000
  // or limit 30 with -1 does not.
  if ((j.limitMinutes == 0) != (j.leftMs < 0)) return false;
  if (!SmallNumber(values["resumed"], 0, 1000000, j.resumed)) return false;
  if (!Number(values["lost_seconds"], 0, kFar, v)) return false;
  j.lostSeconds = v;
  // The positions name different records of the bank, and the question on
  // the screen is one of them.
  const int count = static_cast<int>(j.positions.size());
  if (count == 0 || j.position > count) return false;
  // One slot more than the bank, as records count from 1. The bound in the loop is tested before
  // the slot is read, so p.record never indexes past the end.
  std::vector<bool> seen(static_cast<size_t>(j.bankSize) + 1, false);
  for (const JournalPosition& p : j.positions) {
    if (p.record > j.bankSize || seen[static_cast<size_t>(p.record)]) return false;
    seen[static_cast<size_t>(p.record)] = true;
  }
  // Both columns hold one byte for each record of the bank, not for each position shown.
  if (j.answers.size() != static_cast<size_t>(j.bankSize) || j.keys.size() != j.answers.size())
    return false;
  return true;
}

// A clock line as the writer sealed it; false for a line cut short or damaged.
bool ReadClockLine(std::string_view line, int64_t& used, int64_t& left, int64_t& written) {
  // The digest is the last word, so the line is split at its last blank and everything before it
  // is what was sealed.
  const size_t space = line.rfind(' ');
  if (space == std::string_view::npos) return false;
  const std::string_view body = line.substr(0, space);
  // Only the first 16 hex digits of the digest are kept on a clock line, as JournalClockLine
  // writes them.
  if (Sha256Hex(body).substr(0, 16) != line.substr(space + 1)) return false;
  const std::vector<std::string_view> w = Words(body);
  constexpr int64_t kFar = int64_t{1} << 40;
  return w.size() == 4 && w[0] == "clock" && Number(w[1], 0, 24LL * 3600 * 1000, used) &&
         Number(w[2], -1, 600LL * 60 * 1000, left) && Number(w[3], -kFar, kFar, written);
}

}  // namespace

// Writes each key that ReadState asks for; their order is free to the reader, but the first line
// must stay first and the seal last. Escaping keeps line ends out of the values, so no value can
// look like a seal line.
std::string JournalBytes(const AttemptJournal& j) {
  std::string s = std::string(kFirstLine) + "\n";
  auto put = [&s](const char* key, std::string_view value) {
    s += key;
    s += ' ';
    s += Escaped(value);
    s += '\n';
  };
  auto number = [&put](const char* key, int64_t n) { put(key, std::to_string(n)); };
  put("test_file", j.testFile);
  put("test_name", Hex(j.testName));
  put("test_sha256", j.testSha256);
  put("folder", j.folder);
  put("computer", j.computer);
  put("user", j.user);
  put("student_id", j.studentId);
  put("started", j.started);
  number("started_utc", j.startedUtc);
  number("written_utc", j.writtenUtc);
  number("bank", j.bankSize);
  number("position", j.position);
  number("used_ms", j.usedMs);
  number("limit_minutes", j.limitMinutes);
  number("left_ms", j.leftMs);
  number("resumed", j.resumed);
  number("lost_seconds", j.lostSeconds);
  put("answers", j.answers);
  put("keys", j.keys);
  for (const JournalPosition& p : j.positions)
    s += "q " + std::to_string(p.record) + " " + p.answerPlaces + " " + std::to_string(p.given) +
         "\n";
  // The digest covers all of `s`, including the line end before the seal; ReadJournal hashes the
  // same bytes.
  return s + std::string(kSeal) + Sha256Hex(s) + "\n";
}

std::string JournalClockLine(int64_t usedMs, int64_t leftMs, int64_t writtenUtc) {
  const std::string body = ClockBody(usedMs, leftMs, writtenUtc);
  return body + " " + Sha256Hex(body).substr(0, 16) + "\n";
}

// Works on a local copy and moves it out at the end, so `journal` is untouched when the result is
// kUnreadable.
JournalRead ReadJournal(std::string_view bytes, AttemptJournal& journal) {
  if (bytes.size() > kMostBytes) return JournalRead::kUnreadable;
  // The seal closes the state: the digest of every byte before its line.
  size_t seal = bytes.find("\nseal ");
  if (seal == std::string_view::npos) return JournalRead::kUnreadable;
  // Steps over the line end, which belongs to the sealed body.
  ++seal;
  const size_t sealEnd = bytes.find('\n', seal);
  if (sealEnd == std::string_view::npos) return JournalRead::kUnreadable;
  const std::string_view body = bytes.substr(0, seal);
  if (bytes.substr(seal + kSeal.size(), sealEnd - seal - kSeal.size()) != Sha256Hex(body))
    return JournalRead::kUnreadable;
  AttemptJournal j;
  if (!ReadState(body, j)) return JournalRead::kUnreadable;
  // The clock lines after it, each sealed on its own: the last whole one
  // stands, and a cut one ends them.
  size_t at = sealEnd + 1;
  while (at < bytes.size()) {
    const size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) break;
    int64_t used = 0, left = 0, written = 0;
    if (!ReadClockLine(bytes.substr(at, end - at), used, left, written)) break;
    // A clock line cannot turn an attempt with a limit into one without, or the reverse; one that
    // tries ends the reading like a damaged one.
    if ((j.limitMinutes == 0) != (left < 0)) break;
    j.usedMs = used;
    j.leftMs = left;
    j.writtenUtc = written;
    at = end + 1;
  }
  journal = std::move(j);
  return JournalRead::kWhole;
}

int AnsweredCount(const AttemptJournal& journal) {
  int n = 0;
  for (const JournalPosition& p : journal.positions) n += p.given != 0 ? 1 : 0;
  return n;
}

// The result is never empty, as "pending" is always the last choice. A relative XDG_DATA_HOME is
// passed over in favour of HOME.
std::vector<std::string> JournalFolders() {
  std::vector<std::string> folders;
#ifdef _WIN32
  if (const char* local = std::getenv("LOCALAPPDATA"); local != nullptr && local[0] != '\0')
    folders.push_back(std::string(local) + "/khosob/journal");
#else
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (data != nullptr && data[0] == '/')
    folders.push_back(std::string(data) + "/khosob/journal");
  else if (home != nullptr && home[0] == '/')
    folders.push_back(std::string(home) + "/.local/share/khosob/journal");
#endif
  folders.push_back("pending");
  return folders;
}

std::vector<std::string> JournalFileNames(std::string_view folder, std::string_view computer) {
  // The computer counts: a home folder shared by a room of computers holds
  // each one's journal apart.
  const std::string base =
      "attempt-" + Sha256Hex(std::string(computer) + '\n' + std::string(folder)).substr(0, 16);
  std::vector<std::string> names = {base + ".jnl"};
  // Eight names in all: the plain one, then "-2" to "-8".
  for (int k = 2; k <= 8; ++k) names.push_back(base + "-" + std::to_string(k) + ".jnl");
  return names;
}

// `lock` should hold nothing on entry, since its old handle would be overwritten without being
// released.
bool TakeJournalLock(const std::string& path, JournalLock& lock) {
  std::error_code ec;
  const fs::path target = Utf8Path(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  RecordFile file;
  if (OpenRecordFile(path + ".lock", file) != RecordOpen::kOpened) return false;
  // Only another holder refuses it: a file system that keeps no locks (the
  // browser's) cannot tell, and the attempt goes on all the same.
  if (TryLockRecordFile(file) == RecordLock::kBusy) {
    CloseRecordFile(file);
    return false;
  }
  // The file stays open on success: its handle now belongs to `lock`, and ReleaseJournalLock
  // closes it.
  lock.handle = file.handle;
  return true;
}

// Setting the handle back to -1 makes a second call do nothing.
void ReleaseJournalLock(JournalLock& lock) {
  if (lock.handle == -1) return;
  RecordFile file;
  file.handle = lock.handle;
  UnlockRecordFile(file);
  CloseRecordFile(file);
  lock.handle = -1;
}

bool JournalInUse(const std::string& path) {
  std::error_code ec;
  // With no lock file there is no holder, so the question is answered without opening anything.
  if (!fs::exists(Utf8Path(path + ".lock"), ec)) return false;
  RecordFile file;
  if (OpenRecordFile(path + ".lock", file) != RecordOpen::kOpened) return false;
  const bool held = TryLockRecordFile(file) == RecordLock::kBusy;
  CloseRecordFile(file);
  return held;
}

bool WriteJournalFile(const std::string& path, std::string_view bytes) {
  std::error_code ec;
  const fs::path target = Utf8Path(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string fresh = path + ".new";
  RecordFile file;
  if (OpenRecordFile(fresh, file) != RecordOpen::kOpened) return false;
  // A new file left half written by a cut before is begun again.
  const bool written =
      TruncateRecordFile(file, 0) && AppendRecordBytes(file, bytes) && SyncRecordFile(file);
  // The file is closed first in either case, even when writing failed, and only then removed. A
  // failed close counts as a failed write, so a doubtful file never replaces the old journal.
  if (!CloseRecordFile(file) || !written) {
    fs::remove(Utf8Path(fresh), ec);
    return false;
  }
  // The rename comes after the flush: done earlier, a power cut could leave the journal's name on
  // bytes that never reached the disk.
  fs::rename(Utf8Path(fresh), target, ec);
  if (ec) return false;
  // Flushes the folder too, since the rename is a change to the folder and not to the file. Its
  // result does not alter the answer.
  SyncRecordFolder(target.has_parent_path() ? Utf8Name(target.parent_path()) : ".");
  return true;
}

bool AppendJournalLine(const std::string& path, std::string_view line) {
  RecordFile file;
  if (OpenRecordFile(path, file) != RecordOpen::kOpened) return false;
  const bool written = AppendRecordBytes(file, line);
  // Closing stands first so that it also happens after a failed append.
  return CloseRecordFile(file) && written;
}

bool ReadJournalFile(const std::string& path, std::string& bytes) {
  std::error_code ec;
  if (!fs::is_regular_file(Utf8Path(path), ec)) return false;
  const auto size = fs::file_size(Utf8Path(path), ec);
  // The size is checked before reading, so an oversized file is never loaded; ReadJournal has the
  // same bound for bytes from elsewhere.
  if (ec || size > kMostBytes) return false;
  RecordFile file;
  if (OpenRecordFile(path, file) != RecordOpen::kOpened) return false;
  const bool read = ReadRecordFile(file, bytes);
  CloseRecordFile(file);
  return read;
}

void RemoveJournalFile(const std::string& path, JournalLock* lock) {
  std::error_code ec;
  fs::remove(Utf8Path(path), ec);
  fs::remove(Utf8Path(path + ".new"), ec);
  // The lock file goes too while it is still held (so that the folder keeps
  // nothing of an attempt that ended), and only then is the lock let go.
  if (lock != nullptr && lock->handle != -1) {
    fs::remove(Utf8Path(path + ".lock"), ec);
    ReleaseJournalLock(*lock);
  }
}

int64_t UtcSecondsOf(int year, int month, int day, int hour, int minute, int second,
                     int utcOffsetMinutes) {
  using namespace std::chrono;
  const sys_days d = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                     std::chrono::day{static_cast<unsigned>(day)};
  // The offset is taken away, as local time is ahead of UTC by it: 1 January 1970, 07:00 with +420
  // minutes gives 25200 - 25200 = 0.
  return static_cast<int64_t>(d.time_since_epoch().count()) * 86400 + hour * 3600 + minute * 60 +
         second - utcOffsetMinutes * 60;
}
