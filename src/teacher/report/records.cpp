#include "teacher/report/records.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "teacher/report/csv_read.h"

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
};

TextPool& Pool() {
  static TextPool pool;
  return pool;
}

// The last shared text of one column, so that a run of records of one test
// asks the pool only once.
struct LastShared {
  std::string raw;
  std::string_view shared;
  template <typename Make>
  std::string_view Of(std::string_view field, Make&& make) {
    if (!shared.data() || field != raw) {
      raw.assign(field);
      shared = SharedText(make(field));
    }
    return shared;
  }
};

class ResultsSink : public CsvRecordSink {
 public:
  ResultsSink(const std::string& source, std::vector<ResultRecord>& records)
      : source_(source), sharedSource_(SharedText(source)), records_(records) {}
  // A sink for a piece of a file after its first: the header came before.
  static ResultsSink AfterHeader(const std::string& source, std::vector<ResultRecord>& records) {
    ResultsSink sink(source, records);
    sink.headerSeen_ = sink.header_ = true;
    return sink;
  }

  bool Record(std::span<const std::string> f, int firstLine, int) override {
    if (!headerSeen_) {
      headerSeen_ = true;
      header_ = IsHeader(f);
      if (!header_) otherHeader_ = !f.empty() && f[0] == "format";
      return true;
    }
    if (!header_ && !otherHeader_) return true;
    // A later format is told by its first column alone: what follows it
    // may be laid out otherwise.
    int64_t format = 0;
    if (!f.empty() && WholeNumber(f[0], format, 0, 1000000) && format > kResultsFormat) {
      if (format > laterFormat_) laterFormat_ = static_cast<int>(format);
      return true;
    }
    if (!header_) return true;
    std::string problem;
    ResultRecord record;
    if (Parse(f, record, problem)) {
      record.source = sharedSource_;
      record.line = firstLine;
      records_.push_back(std::move(record));
      return true;
    }
    notes_.push_back({source_, firstLine, problem});
    return false;
  }

  void Broken(int line) override {
    if (!header_) {
      if (!headerSeen_) headerSeen_ = true;
      return;
    }
    notes_.push_back({source_, line, "a quote out of place: the line is not sound CSV"});
  }

  bool header_ = false;
  bool headerSeen_ = false;
  bool otherHeader_ = false;
  int laterFormat_ = 0;
  std::vector<ReadNote> notes_;

 private:
  static bool IsHeader(std::span<const std::string> f) {
    if (f.size() != kResultsColumnCount) return false;
    for (int i = 0; i < kResultsColumnCount; ++i)
      if (f[i] != kResultsColumns[i]) return false;
    return true;
  }

  bool Parse(std::span<const std::string> f, ResultRecord& r, std::string& problem) {
    if (f.size() != kResultsColumnCount) {
      problem = std::to_string(f.size()) + " fields where a record has " +
                std::to_string(kResultsColumnCount) +
                (f.size() < kResultsColumnCount ? " (a line cut short?)" : "");
      return false;
    }
    auto bad = [&](const char* column, const std::string& value, const char* what) {
      problem = std::string(column) + " \"" + Printable(value.substr(0, 40)) + "\" is not " + what;
      return false;
    };
    int format = 0;
    if (!SmallNumber(f[0], format, kResultsFormat, kResultsFormat))
      return bad("format", f[0], "a format number");
    if (!ParseTimestamp(f[1], r.started, r.startedOffset)) return bad("started", f[1], "a time");
    if (!ParseTimestamp(f[2], r.ended, r.endedOffset)) return bad("ended", f[2], "a time");
    r.computer = f[3];
    r.user = f[4];
    r.studentId = Printable(f[5]);
    if (f[6].empty()) return bad("test_file", f[6], "a file name");
    r.testFile = file_.Of(f[6], [](std::string_view v) { return Printable(v); });
    if (!HexHash(f[7])) return bad("test_sha256", f[7], "a SHA-256 in hex");
    r.testSha256 = sha_.Of(f[7], [](std::string_view v) { return Lower(std::string(v)); });
    if (!SmallNumber(f[8], r.questions, 1, 1000))
      return bad("questions", f[8], "a number of questions");
    if (!SmallNumber(f[9], r.right, 0, r.questions))
      return bad("right", f[9], "a count of right answers");
    if (!SmallNumber(f[10], r.percent, 0, 100)) return bad("percent", f[10], "a percent");
    if (!SmallNumber(f[11], r.band, 1, 5)) return bad("band", f[11], "a band from 1 to 5");
    if (!WholeNumber(f[12], r.seconds, 0, 100000000))
      return bad("seconds", f[12], "a number of seconds");
    r.answers = f[13];
    const std::string& keys = f[14];
    if (r.answers.empty() || r.answers.size() != keys.size()) {
      problem = "answers and keys of different lengths (" + std::to_string(r.answers.size()) +
                " and " + std::to_string(keys.size()) + ")";
      return false;
    }
    if (keys.size() > 1000) {
      problem = "more than 1000 questions";
      return false;
    }
    int drawn = 0, right = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      const char a = r.answers[i], k = keys[i];
      if (!((k >= '1' && k <= '5') || k == '-'))
        return bad("keys", f[14], "keys (1 to 5 or - for each question)");
      if (!((a >= '1' && a <= '5') || a == '-' || a == '.'))
        return bad("answers", f[13], "answers (1 to 5, - or . for each question)");
      if (a != '.') ++drawn;
      if (a == k && a != '-') ++right;
    }
    if (drawn != r.questions) {
      problem = "answers hold " + std::to_string(drawn) + " questions where questions says " +
                std::to_string(r.questions);
      return false;
    }
    if (right != r.right) {
      problem = "answers and keys give " + std::to_string(right) + " right where right says " +
                std::to_string(r.right);
      return false;
    }
    r.keys = keys_.Of(keys, [](std::string_view v) { return std::string(v); });
    return true;
  }

  LastShared file_, sha_, keys_;

  const std::string& source_;
  std::string_view sharedSource_;
  std::vector<ResultRecord>& records_;
};

}  // namespace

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
  char text[40];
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
// the next: then the whole file is read again in one piece.
constexpr size_t kPieceBytes = 1 << 20;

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

// The pieces' records and notes, their lines counted from the file's
// start; false when the file must be read in one piece.
bool ReadInPieces(std::string_view bytes, const std::string& source, ResultsSink& whole,
                  std::vector<std::vector<ResultRecord>>& batches) {
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  const size_t count = std::min<size_t>(threads, bytes.size() / kPieceBytes);
  if (count < 2) return false;
  std::vector<std::unique_ptr<Piece>> pieces;
  size_t start = 0;
  for (size_t k = 0; k < count && start < bytes.size(); ++k) {
    size_t end = k + 1 == count ? bytes.size() : bytes.size() * (k + 1) / count;
    const size_t lineEnd = bytes.find('\n', std::max(end, start));
    end = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;
    pieces.push_back(std::make_unique<Piece>(bytes.substr(start, end - start), source, k == 0));
    start = end;
  }
  std::vector<std::thread> running;
  for (auto& p : pieces)
    running.emplace_back(
        [&piece = *p] { piece.closed = ReadCsvRecords(piece.bytes, piece.sink, &piece.lines); });
  for (std::thread& t : running) t.join();
  if (!pieces[0]->sink.headerSeen_) return false;
  for (size_t k = 0; k + 1 < pieces.size(); ++k)
    if (!pieces[k]->closed) return false;

  whole.headerSeen_ = pieces[0]->sink.headerSeen_;
  whole.header_ = pieces[0]->sink.header_;
  whole.otherHeader_ = pieces[0]->sink.otherHeader_;
  int base = 0;
  for (auto& p : pieces) {
    whole.laterFormat_ = std::max(whole.laterFormat_, p->sink.laterFormat_);
    for (ResultRecord& r : p->records) r.line += base;
    batches.push_back(std::move(p->records));
    for (ReadNote& n : p->sink.notes_) {
      n.line += base;
      whole.notes_.push_back(std::move(n));
    }
    base += p->lines;
  }
  return true;
}

}  // namespace

void ReadResultsBatches(std::string_view bytes, const std::string& source,
                        std::vector<std::vector<ResultRecord>>& batches,
                        std::vector<ReadNote>& notes) {
  const size_t before = batches.size();
  std::vector<ResultRecord> whole;
  ResultsSink sink(source, whole);
  if (!ReadInPieces(bytes, source, sink, batches)) {
    ReadCsvRecords(bytes, sink);
    batches.push_back(std::move(whole));
  }
  if (!sink.headerSeen_) {
    batches.resize(before);
    notes.push_back({source, 0, "empty: no results in it"});
    return;
  }
  if (!sink.header_ && sink.laterFormat_ == 0) {
    batches.resize(before);
    notes.push_back({source, 0,
                     sink.otherHeader_
                         ? "its header line is not the one of format 1; left out"
                         : "not a results file of khosob (its first line is not the header "
                           "format,started,...,keys); left out"});
    return;
  }
  if (sink.laterFormat_ != 0) {
    batches.resize(before);
    notes.push_back({source, 0,
                     "results of format " + std::to_string(sink.laterFormat_) +
                         ", newer than this khosob-tst reads (format 1); the file is left out"});
    return;
  }
  notes.insert(notes.end(), sink.notes_.begin(), sink.notes_.end());
}

void ReadResults(std::string_view bytes, const std::string& source,
                 std::vector<ResultRecord>& records, std::vector<ReadNote>& notes) {
  std::vector<std::vector<ResultRecord>> batches;
  ReadResultsBatches(bytes, source, batches, notes);
  for (auto& batch : batches)
    for (ResultRecord& r : batch) records.push_back(std::move(r));
}

}  // namespace tst
