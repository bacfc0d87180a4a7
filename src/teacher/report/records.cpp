#include "teacher/report/records.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "classroom/utf8_check.h"
#include "teacher/i18n.h"
#include "teacher/message_format.h"
#include "teacher/report/csv_read.h"
#include "teacher/report/parallel.h"
#include "testengine/results.h"

namespace tst {

namespace {

bool WholeNumber(std::string_view text, int64_t& value, int64_t low, int64_t high) {
  if (text.empty() || text.size() > 12) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < low || v > high) return false;
  value = v;
  return true;
}

bool SmallNumber(std::string_view text, int& value, int low, int high) {
  int64_t v = 0;
  if (!WholeNumber(text, v, low, high)) return false;
  value = static_cast<int>(v);
  return true;
}

bool Digits(std::string_view text, size_t at, size_t n, int& value) {
  int64_t v = 0;
  if (!WholeNumber(text.substr(at, n), v, 0, 9999) || text.substr(at, n).size() != n) return false;
  value = static_cast<int>(v);
  return true;
}

bool LeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

bool HexHash(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The texts that records share, in one pool for the run (the readers of
// several pieces of a file fill it at once).
struct TextPool {
  std::mutex lock;
  std::unordered_set<std::string> texts;
  // Each text's number (Shared), from 1, and the texts by their number.
  std::unordered_map<const std::string*, uint32_t> numbers;
  uint32_t count = 0;
};

TextPool& Pool() {
  static TextPool pool;
  return pool;
}

// The last shared text of one column, so that a run of records of one test
// asks the pool only once.
struct LastShared {
  std::string raw;
  Shared shared;
  bool set = false;
  template <typename Make>
  Shared Of(std::string_view field, Make&& make) {
    if (!set || field != raw) {
      raw.assign(field);
      shared = Shared(make(field));
      set = true;
    }
    return shared;
  }
};

// No session lasts longer than a day: a longer time is a damaged field.
constexpr int64_t kLongestSession = 24 * 3600;

// The shared texts of one column that a reader has met, so that a column
// whose value changes from record to record among a few (the computers of
// a room) asks the pool, under its lock, once for each value.
struct SeenShared {
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, Shared, Hash, std::equal_to<>> seen;
  Shared last;
  Shared Of(std::string_view field) {
    if (last.data() != nullptr && field == last.view()) return last;
    if (const auto found = seen.find(field); found != seen.end()) return last = found->second;
    // A column of ever new values keeps no more than a bounded table.
    if (seen.size() >= 4096) seen.clear();
    const Shared shared(field);
    seen.emplace(std::string(field), shared);
    return last = shared;
  }
};

// What the first line of a file says of it.
enum class HeaderKind {
  kNone,     // no line seen yet
  kExact,    // the header of format 1
  kOther,    // a header that begins with "format" but is not the one of format 1
  kDamaged,  // the header of format 1 cut short
  kMissing,  // a first line that is no header at all
  kJoined,   // the header of format 1 with the first record after it on its line
};

class ResultsSink : public CsvRecordSink {
 public:
  ResultsSink(const std::string& source, std::vector<ResultRecord>& records)
      : source_(source), sharedSource_(source), records_(records) {}
  // A sink for a piece of a file after its first: the first line came before.
  static ResultsSink AfterHeader(const std::string& source, std::vector<ResultRecord>& records) {
    ResultsSink sink(source, records);
    sink.header_ = HeaderKind::kExact;
    return sink;
  }

  bool Record(std::span<const std::string> f, int firstLine, int) override {
    if (header_ == HeaderKind::kNone) {
      header_ = KindOf(f);
      // The header and the first record on one line (the header's line end
      // lost): "...,answers,keys1,2026-...". The record is read after it.
      if (header_ == HeaderKind::kJoined) {
        header_ = HeaderKind::kExact;
        notes_.push_back({source_, firstLine,
                          teacher::Tr("the header line runs on into the first record (no line "
                                      "end after keys); the record is read")});
        std::vector<std::string> record(f.begin() + kResultsColumnCount - 1, f.end());
        record.front().erase(0, std::string_view(kResultsColumns[kResultsColumnCount - 1]).size());
        return Record(record, firstLine, 0);
      }
      // A line that is no header at all may be a record whose header was lost.
      if (header_ != HeaderKind::kMissing) return true;
    }
    // A line of a later format is told by its first column alone: what
    // follows it may be laid out otherwise. The file's first line decides
    // at the end whether it is a file of that format or a stray line.
    int64_t format = 0;
    if (!f.empty() && WholeNumber(f[0], format, 0, 1000000) && format > kResultsFormat) {
      if (format > laterFormat_) laterFormat_ = static_cast<int>(format);
      ++laterLines_;
      notes_.push_back(
          {source_, firstLine,
           teacher::Format(teacher::Tr("a line of format %d in a file of format %d: not a "
                                       "record of this file; left out"),
                           static_cast<int>(format), kResultsFormat)});
      return false;
    }
    std::string problem;
    ResultRecord record;
    if (Parse(f, record, problem)) {
      // Cut short and never handed in: named apart, and not scored.
      if (record.resumed == kNotHandedIn) {
        notes_.push_back(
            {source_, firstLine,
             teacher::Fmt(teacher::Tr("an attempt cut short and not handed in (student %s, %s, "
                                      "begun %s): not scored"),
                          record.studentId.empty() ? "-" : std::string(record.studentId).c_str(),
                          Printable(f[6]).c_str(),
                          LocalTime(record.started, record.startedOffset).c_str())});
        return true;
      }
      record.source = sharedSource_;
      record.line = firstLine;
      records_.push_back(std::move(record));
      return true;
    }
    notes_.push_back({source_, firstLine, problem});
    return false;
  }

  void Broken(int line) override {
    if (header_ == HeaderKind::kNone) header_ = HeaderKind::kMissing;
    notes_.push_back(
        {source_, line, teacher::Tr("a quote out of place: the line is not sound CSV")});
  }

  void TooLong(int line) override {
    if (header_ == HeaderKind::kNone) header_ = HeaderKind::kMissing;
    notes_.push_back({source_, line,
                      teacher::Format(teacher::Tr("longer than %zu KB, which no record is (a "
                                                  "quote left open?); left out"),
                                      kCsvLineLimit / 1024)});
  }

  HeaderKind header_ = HeaderKind::kNone;
  int laterFormat_ = 0;
  int laterLines_ = 0;  // lines of a later format
  std::vector<ReadNote> notes_;

 private:
  static HeaderKind KindOf(std::span<const std::string> f) {
    const size_t n = f.size();
    if (n > kResultsColumnCount) {
      bool header = true;
      for (int i = 0; header && i + 1 < kResultsColumnCount; ++i)
        header = f[i] == kResultsColumns[i];
      const std::string_view last = kResultsColumns[kResultsColumnCount - 1];
      const std::string& joined = f[kResultsColumnCount - 1];
      if (header && joined.size() > last.size() && joined.compare(0, last.size(), last) == 0)
        return HeaderKind::kJoined;
    }
    bool prefix = n >= 1 && n <= kResultsColumnCount;
    for (size_t i = 0; prefix && i < n; ++i) {
      const std::string_view column = kResultsColumns[i];
      prefix = i + 1 < n ? f[i] == column : column.substr(0, f[i].size()) == f[i];
    }
    if (prefix && n == kResultsColumnCount && f[n - 1] == kResultsColumns[n - 1])
      return HeaderKind::kExact;
    if (n == kResultsColumnCount2) {
      bool two = true;
      for (int i = 0; two && i < kResultsColumnCount2; ++i)
        two = f[static_cast<size_t>(i)] == (i < kResultsColumnCount
                                                ? kResultsColumns[i]
                                                : kResultsColumns2[i - kResultsColumnCount]);
      if (two) return HeaderKind::kExact;
    }
    if (prefix) return HeaderKind::kDamaged;
    if (n == 0 || f[0] != "format") return HeaderKind::kMissing;
    return HeaderKind::kOther;
  }

  bool Parse(std::span<const std::string> f, ResultRecord& r, std::string& problem) {
    // A record of format 2 says so in its first field, and has four more.
    const int columns = !f.empty() && f[0] == "2" ? kResultsColumnCount2 : kResultsColumnCount;
    if (f.size() != static_cast<size_t>(columns)) {
      problem =
          teacher::Fmt(f.size() < static_cast<size_t>(columns)
                           ? teacher::Tr("%d fields where a record has %d (a line cut short?)")
                           : teacher::Tr("%d fields where a record has %d"),
                       static_cast<int>(f.size()), columns);
      return false;
    }
    auto bad = [&](const char* column, const std::string& value, const char* what) {
      problem = teacher::Fmt(teacher::Tr("%s \"%s\" is not %s"), column,
                             Printable(value.substr(0, 40)).c_str(), teacher::Tr(what));
      return false;
    };
    int format = 0;
    if (!SmallNumber(f[0], format, 1, kResultsFormat))
      return bad("format", f[0], "a format number");
    if (columns == kResultsColumnCount2) {
      // The counts and seconds are held in 16 and 32 bits: a count past
      // 30000 or a time past three years is no record of a test.
      int resumed = 0, left = 0;
      int64_t lost = 0, leftSeconds = 0;
      if (f[15] == "-1")
        resumed = kNotHandedIn;
      else if (!SmallNumber(f[15], resumed, 0, 30000))
        return bad("resumed", f[15], "a count of resumes");
      if (!WholeNumber(f[16], lost, 0, 100000000))
        return bad("lost_seconds", f[16], "a number of seconds");
      if (!SmallNumber(f[17], left, 0, 30000)) return bad("left", f[17], "a count");
      if (!WholeNumber(f[18], leftSeconds, 0, 100000000))
        return bad("left_seconds", f[18], "a number of seconds");
      r.resumed = static_cast<int16_t>(resumed);
      r.lostSeconds = static_cast<int32_t>(lost);
      r.left = static_cast<int16_t>(left);
      r.leftSeconds = static_cast<int32_t>(leftSeconds);
    }
    if (!ParseTimestamp(f[1], r.started, r.startedOffset)) return bad("started", f[1], "a time");
    if (!ParseTimestamp(f[2], r.ended, r.endedOffset)) return bad("ended", f[2], "a time");
    r.computer = computer_.Of(f[3]);
    r.user = user_.Of(f[4]);
    const std::string studentId = Printable(f[5]);
    if (f[6].empty()) return bad("test_file", f[6], "a file name");
    if (!IsValidUtf8(f[6])) {
      problem = teacher::Tr("test_file is not valid UTF-8 (the line is damaged)");
      return false;
    }
    r.testFile = file_.Of(f[6], [](std::string_view v) { return Printable(v); });
    if (!HexHash(f[7])) return bad("test_sha256", f[7], "a SHA-256 in hex");
    r.testSha256 = sha_.Of(f[7], [](std::string_view v) { return Lower(std::string(v)); });
    int questions = 0, rightSaid = 0, percentSaid = 0, band = 0;
    if (!SmallNumber(f[8], questions, 1, 1000))
      return bad("questions", f[8], "a number of questions");
    if (!SmallNumber(f[9], rightSaid, 0, questions))
      return bad("right", f[9], "a count of right answers");
    if (!SmallNumber(f[10], percentSaid, 0, 100)) return bad("percent", f[10], "a percent");
    if (!SmallNumber(f[11], band, 1, 5)) return bad("band", f[11], "a band from 1 to 5");
    int64_t seconds = 0;
    if (!WholeNumber(f[12], seconds, 0, 100000000))
      return bad("seconds", f[12], "a number of seconds");
    r.questions = static_cast<int16_t>(questions);
    r.right = static_cast<int16_t>(rightSaid);
    r.percent = static_cast<int16_t>(percentSaid);
    r.band = static_cast<int16_t>(band);
    const std::string& answers = f[13];
    const std::string& keys = f[14];
    if (answers.empty() || answers.size() != keys.size()) {
      problem = teacher::Fmt(teacher::Tr("answers and keys of different lengths (%d and %d)"),
                             static_cast<int>(answers.size()), static_cast<int>(keys.size()));
      return false;
    }
    if (keys.size() > 1000) {
      problem = teacher::Tr("more than 1000 questions");
      return false;
    }
    int drawn = 0, right = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      const char a = answers[i], k = keys[i];
      if (!((k >= '1' && k <= '5') || k == '-'))
        return bad("keys", f[14], "keys (1 to 5 or - for each question)");
      if (!((a >= '1' && a <= '5') || a == '-' || a == '.'))
        return bad("answers", f[13], "answers (1 to 5, - or . for each question)");
      if (a != '.') ++drawn;
      if (a == k && a != '-') ++right;
    }
    if (drawn != r.questions) {
      problem = teacher::Fmt(teacher::Tr("answers hold %d questions where questions says %d"),
                             drawn, r.questions);
      return false;
    }
    if (right != r.right) {
      problem = teacher::Fmt(teacher::Tr("answers and keys give %d right where right says %d"),
                             right, r.right);
      return false;
    }
    // What the results screen showed follows from right and questions:
    // a percent or band that says otherwise was not written by the program.
    const int percent = PercentOf(static_cast<int16_t>(r.right), static_cast<int16_t>(r.questions));
    if (r.percent != percent) {
      problem = teacher::Format(teacher::Tr("percent %d where %d of %d right gives %d"), r.percent,
                                r.right, r.questions, percent);
      return false;
    }
    if (r.band != BandOf(static_cast<int16_t>(percent))) {
      problem = teacher::Format(teacher::Tr("band %d where %d percent is band %d"), r.band,
                                r.percent, BandOf(static_cast<int16_t>(percent)));
      return false;
    }
    if (seconds > kLongestSession) {
      problem = teacher::Format(teacher::Tr("seconds %lld: a session of more than a day"),
                                static_cast<long long>(seconds));
      return false;
    }
    r.seconds = static_cast<int32_t>(seconds);
    r.keys = keys_.Of(keys, [](std::string_view v) { return std::string(v); });
    // The student number and the answers side by side in one block, which
    // the record holds: neither may lie in a block that others hold alone.
    const std::string_view both = Keep(studentId + answers, r.block);
    r.studentId = both.substr(0, studentId.size());
    r.answers = both.substr(studentId.size());
    return true;
  }

  // A copy of `text` in the sink's present block, which `owner` then keeps.
  std::string_view Keep(std::string_view text, SharedBlock& owner) {
    constexpr size_t kBlockBytes = 256 * 1024;
    if (text.size() > left_) {
      const size_t size = std::max(kBlockBytes, text.size());
      block_ = SharedBlock::Make(size);
      free_ = block_.data();
      left_ = size;
    }
    std::copy(text.begin(), text.end(), free_);
    const std::string_view copy(free_, text.size());
    free_ += text.size();
    left_ -= text.size();
    owner = block_;
    return copy;
  }

  LastShared file_, sha_, keys_;
  SeenShared computer_, user_;
  SharedBlock block_;
  char* free_ = nullptr;
  size_t left_ = 0;

  const std::string& source_;
  Shared sharedSource_;
  std::vector<ResultRecord>& records_;
};

}  // namespace

SharedBlock SharedBlock::Make(size_t size) {
  SharedBlock block;
  void* memory = ::operator new(sizeof(Head) + size, std::align_val_t(alignof(Head)));
  block.head_ = new (memory) Head;
  return block;
}

void SharedBlock::Release() noexcept {
  if (head_ == nullptr) return;
  if (head_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    head_->~Head();
    ::operator delete(head_, std::align_val_t(alignof(Head)));
  }
  head_ = nullptr;
}

std::string Printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown)
    if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) c = '?';
  return shown;
}

std::string_view SharedText(std::string_view text) {
  TextPool& pool = Pool();
  std::lock_guard<std::mutex> hold(pool.lock);
  return *pool.texts.emplace(text).first;
}

namespace {

// The shared texts by their number: chunks that never move once made, so
// that a number handed out is read without the pool's lock.
constexpr uint32_t kChunkBits = 14;
constexpr uint32_t kChunks = 1u << 14;
std::atomic<const std::string**> gChunks[kChunks];

}  // namespace

Shared::Shared(std::string_view text) {
  TextPool& pool = Pool();
  std::lock_guard<std::mutex> hold(pool.lock);
  const std::string* kept = &*pool.texts.emplace(text).first;
  const auto [at, added] = pool.numbers.emplace(kept, pool.count + 1);
  if (added) {
    const uint32_t number = ++pool.count;
    const uint32_t chunk = number >> kChunkBits;
    if (chunk >= kChunks) std::abort();  // some 268 million texts: no run holds so many
    const std::string** texts = gChunks[chunk].load(std::memory_order_acquire);
    if (texts == nullptr) {
      texts = new const std::string*[1u << kChunkBits]();
      gChunks[chunk].store(texts, std::memory_order_release);
    }
    texts[number & ((1u << kChunkBits) - 1)] = kept;
  }
  number_ = at->second;
}

const std::string* Shared::Text(uint32_t number) {
  return gChunks[number >> kChunkBits].load(
      std::memory_order_acquire)[number & ((1u << kChunkBits) - 1)];
}

std::string LocalTime(int64_t utcSeconds, int offsetSeconds) {
  const int64_t t = utcSeconds + offsetSeconds;
  int64_t days = t / 86400, rest = t % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // The civil date of a day count from 1970-01-01.
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2);
  char text[112];  // room for any 64-bit figures, though a date has few digits
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld", static_cast<long long>(y),
                static_cast<long long>(m), static_cast<long long>(d),
                static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60));
  return text;
}

std::string NoteText(const ReadNote& note) {
  if (note.line == 0) return note.source + ": " + note.message;
  return note.source + ":" + std::to_string(note.line) + ": " + note.message;
}

bool ParseTimestamp(std::string_view t, int64_t& utcSeconds) {
  int offset = 0;
  return ParseTimestamp(t, utcSeconds, offset);
}

bool ParseTimestamp(std::string_view t, int64_t& utcSeconds, int& offsetSeconds) {
  // 2026-01-05T09:00:12+07:00
  if (t.size() != 25 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' ||
      t[16] != ':' || (t[19] != '+' && t[19] != '-') || t[22] != ':')
    return false;
  int y, mo, d, h, mi, s, oh, om;
  if (!Digits(t, 0, 4, y) || !Digits(t, 5, 2, mo) || !Digits(t, 8, 2, d) || !Digits(t, 11, 2, h) ||
      !Digits(t, 14, 2, mi) || !Digits(t, 17, 2, s) || !Digits(t, 20, 2, oh) ||
      !Digits(t, 23, 2, om))
    return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mo < 1 || mo > 12 || d < 1) return false;
  if (d > kDays[mo - 1] + (mo == 2 && LeapYear(y) ? 1 : 0)) return false;
  if (h > 23 || mi > 59 || s > 60 || oh > 23 || om > 59) return false;
  const int offset = (oh * 60 + om) * 60 * (t[19] == '-' ? -1 : 1);
  const std::chrono::sys_days day = std::chrono::year{y} / mo / d;
  utcSeconds = int64_t{day.time_since_epoch().count()} * 86400 + h * 3600 + mi * 60 + s - offset;
  offsetSeconds = offset;
  return true;
}

namespace {

// A large file is read in pieces at once, each cut at a line end, one
// thread each. A piece that ends inside a quote would have read on into
// the next: then the whole file is read again in one piece. Every piece
// after the first reads its lines as records whatever the first line
// said: the first line's verdict is applied to them all at the end.
constexpr size_t kPieceBytes = 1 << 20;
// The pieces of a file read as a stream.
constexpr size_t kStreamPieceBytes = 4 << 20;

struct Piece {
  std::string_view bytes;
  std::vector<ResultRecord> records;
  int lines = 0;  // the line ends in it
  bool closed = true;
  ResultsSink sink;
  Piece(std::string_view b, const std::string& source, bool first)
      : bytes(b),
        sink(first ? ResultsSink(source, records) : ResultsSink::AfterHeader(source, records)) {}
};

// What the lines of a file said beside its records.
struct ReadSummary {
  HeaderKind header = HeaderKind::kNone;
  int laterFormat = 0;
  int laterLines = 0;
  std::vector<ReadNote> notes;
  void Take(ResultsSink& sink, int lineBase) {
    laterFormat = std::max(laterFormat, sink.laterFormat_);
    laterLines += sink.laterLines_;
    for (ReadNote& n : sink.notes_) {
      n.line += lineBase;
      notes.push_back(std::move(n));
    }
  }
};

// The pieces' records and notes, their lines counted from the file's
// start; false when the file must be read in one piece. `cuts` are where
// the pieces begin (each moved on to the start of a line).
bool ReadInPieces(std::string_view bytes, const std::string& source,
                  const std::vector<size_t>& cuts, ReadSummary& whole,
                  std::vector<std::vector<ResultRecord>>& batches,
                  const std::function<void(std::string_view)>* done = nullptr) {
  if (cuts.empty()) return false;
  // The byte-order mark belongs to the file, not to its first line.
  const size_t mark = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  std::vector<std::unique_ptr<Piece>> pieces;
  size_t start = 0;
  for (size_t k = 0; k <= cuts.size() && start < bytes.size(); ++k) {
    size_t end = bytes.size();
    if (k < cuts.size()) {
      const size_t cut = std::max(cuts[k], start + mark + 1);
      const size_t lineEnd = cut == 0 ? 0 : bytes.find('\n', cut - 1);
      end = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;
    }
    if (end <= start) continue;
    pieces.push_back(std::make_unique<Piece>(bytes.substr(start, end - start), source, k == 0));
    start = end;
  }
  if (pieces.size() < 2) return false;
  // At most one piece per core at a time, each taken in the file's order:
  // a piece's bytes are let go of (`done`) as soon as it is read, so that a
  // large file is never in memory whole beside its records.
  std::atomic<size_t> next{0};
  auto work = [&pieces, &next, done] {
    for (size_t k = next++; k < pieces.size(); k = next++) {
      Piece& piece = *pieces[k];
      // Room for a record on each line, so that the records never move.
      size_t lines = 0;
      for (const char* at = piece.bytes.data(); at != nullptr;) {
        const size_t rest = static_cast<size_t>(piece.bytes.data() + piece.bytes.size() - at);
        at = static_cast<const char*>(std::memchr(at, '\n', rest));
        if (at != nullptr) ++at, ++lines;
      }
      piece.records.reserve(lines + 1);
      piece.closed = ReadCsvRecords(piece.bytes, piece.sink, &piece.lines, k == 0);

      if (done != nullptr) (*done)(piece.bytes);
    }
  };
  std::vector<std::thread> running;
  const size_t workers = std::min<size_t>(pieces.size(), std::max(1u, ReportThreads()));
  for (size_t w = 0; w < workers; ++w) running.emplace_back(work);
  for (std::thread& t : running) t.join();
  if (pieces[0]->sink.header_ == HeaderKind::kNone) return false;
  for (size_t k = 0; k + 1 < pieces.size(); ++k)
    if (!pieces[k]->closed) return false;

  whole.header = pieces[0]->sink.header_;
  int base = 0;
  for (auto& p : pieces) {
    for (ResultRecord& r : p->records) r.line += base;
    batches.push_back(std::move(p->records));
    whole.Take(p->sink, base);
    base += p->lines;
  }
  return true;
}

// Where a file of `size` bytes is cut for `threads` threads: nowhere when
// it is too small to gain by it.
std::vector<size_t> EvenCuts(size_t size) {
  const size_t count = std::min<size_t>(ReportThreads(), size / kPieceBytes);
  std::vector<size_t> cuts;
  for (size_t k = 1; k < count; ++k) cuts.push_back(size * k / count);
  return cuts;
}

bool StartsAsUtf16(std::string_view bytes) {
  return bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
}

// UTF-16 after its byte-order mark as UTF-8, with a UTF-8 byte-order mark
// for it; a lone surrogate or an odd last byte becomes U+FFFD.
std::string Utf16AsUtf8(std::string_view bytes) {
  const bool big = bytes[0] == '\xFE';
  auto unit = [bytes, big](size_t i) {
    const auto a = static_cast<uint8_t>(bytes[i]), b = static_cast<uint8_t>(bytes[i + 1]);
    return static_cast<char32_t>(big ? (a << 8 | b) : (b << 8 | a));
  };
  std::string out = "\xEF\xBB\xBF";
  out.reserve(bytes.size());
  size_t i = 2;
  for (; i + 1 < bytes.size(); i += 2) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
  }
  if (i < bytes.size()) AppendUtf8(out, 0xFFFD);
  return out;
}

size_t RecordCount(const std::vector<std::vector<ResultRecord>>& batches, size_t from) {
  size_t n = 0;
  for (size_t k = from; k < batches.size(); ++k) n += batches[k].size();
  return n;
}

}  // namespace

void ReadResultsBatchesCut(std::string_view bytes, const std::string& source,
                           const std::vector<size_t>& cuts,
                           std::vector<std::vector<ResultRecord>>& batches,
                           std::vector<ReadNote>& notes,
                           const std::function<void(std::string_view)>* done) {
  // A results file saved again as UTF-16 (Notepad's "Unicode") is read as
  // the UTF-8 it stands for; no record keeps a view of the bytes read.
  if (StartsAsUtf16(bytes)) {
    const std::string utf8 = Utf16AsUtf8(bytes);
    ReadResultsBatchesCut(utf8, source, EvenCuts(utf8.size()), batches, notes);
    if (done != nullptr) (*done)(bytes);
    return;
  }
  const size_t before = batches.size();
  ReadSummary sink;
  if (!ReadInPieces(bytes, source, cuts, sink, batches, done)) {
    batches.resize(before);
    std::vector<ResultRecord> whole;
    ResultsSink reader(source, whole);
    ReadCsvRecords(bytes, reader);
    batches.push_back(std::move(whole));
    sink = ReadSummary{};
    sink.header = reader.header_;
    sink.Take(reader, 0);
  }
  const size_t records = RecordCount(batches, before);
  const HeaderKind header = sink.header;
  if (header == HeaderKind::kNone) {
    batches.resize(before);
    notes.push_back({source, 0, teacher::Tr("empty: no results in it")});
    return;
  }
  // A header of another format over lines of a later format: a file that
  // a later khosob wrote.
  if (header == HeaderKind::kOther && sink.laterLines > 0 &&
      static_cast<size_t>(sink.laterLines) >= records) {
    batches.resize(before);
    notes.push_back({source, 0,
                     teacher::Fmt(teacher::Tr("results of format %d, newer than this khosob-tst "
                                              "reads (format 2); the file is left out"),
                                  sink.laterFormat)});
    return;
  }
  if (header != HeaderKind::kExact && records == 0) {
    batches.resize(before);
    notes.push_back({source, 0,
                     header == HeaderKind::kOther
                         ? teacher::Tr("its header line is not the one of format 1 or 2; left out")
                         : teacher::Tr("not a results file of khosob (its first line is not the "
                                       "header format,started,...,keys); left out")});
    return;
  }
  if (header != HeaderKind::kExact)
    notes.push_back(
        {source, 1,
         teacher::Tr("the header line is damaged or missing (not format,started,...,keys): the "
                     "file is read by its records")});
  notes.insert(notes.end(), sink.notes.begin(), sink.notes.end());
}

void ReadResultsBatches(std::string_view bytes, const std::string& source,
                        std::vector<std::vector<ResultRecord>>& batches,
                        std::vector<ReadNote>& notes) {
  ReadResultsBatchesCut(bytes, source, EvenCuts(bytes.size()), batches, notes);
}

void ReadResultsStream(std::string_view bytes, const std::string& source,
                       std::vector<std::vector<ResultRecord>>& batches,
                       std::vector<ReadNote>& notes,
                       const std::function<void(std::string_view)>& done) {
  std::vector<size_t> cuts;
  for (size_t at = kStreamPieceBytes; at < bytes.size(); at += kStreamPieceBytes)
    cuts.push_back(at);
  ReadResultsBatchesCut(bytes, source, cuts, batches, notes, &done);
}

void ReadResults(std::string_view bytes, const std::string& source,
                 std::vector<ResultRecord>& records, std::vector<ReadNote>& notes) {
  std::vector<std::vector<ResultRecord>> batches;
  ReadResultsBatches(bytes, source, batches, notes);
  for (auto& batch : batches)
    for (ResultRecord& r : batch) records.push_back(std::move(r));
}

}  // namespace tst
