#include "teacher/report/csv_read.h"

#include <cstring>
#include <vector>

#include "teacher/report/csv_tokenizer.h"

namespace tst {

namespace {

// The parser is fed one physical line at a time, its line end given as a
// lone "\n", so that every record knows the line it began on and CR LF and
// LF read alike.
struct Reader {
  CsvRecordSink& sink;
  std::vector<std::string> fields;  // the first `count` hold this record's
  size_t count = 0;
  int line = 1;            // the physical line being fed
  int recordStart = 1;     // the line the record being read began on
  int restartAt = 0;       // a refused record: read again from this line
  bool between = true;     // no record begun: the next line that holds text begins one
  size_t recordBytes = 0;  // of the record being read, over all its lines
};

// The tokenizer's fields and record ends, passed on to the sink as whole
// records with their lines.
struct Events : CsvTokenSink {
  explicit Events(Reader& reader) : r(reader) {}
  void Field(std::string_view text) override {
    if (r.restartAt != 0) return;
    if (r.count == r.fields.size()) r.fields.emplace_back();
    r.fields[r.count++].assign(text);
  }
  void RecordEnd(int terminator) override {
    if (r.restartAt != 0) return;
    const bool sound = r.sink.Record(std::span<const std::string>(r.fields.data(), r.count),
                                     r.recordStart, r.line);
    if (!sound && r.line > r.recordStart) r.restartAt = r.recordStart + 1;
    r.count = 0;
    // A carriage return alone inside a line ends a record too; the next one
    // then begins on the same line.
    r.between = terminator == '\n' || terminator == -1;
    r.recordStart = r.line;
    r.recordBytes = 0;
  }
  Reader& r;
};

// A line that the tokenizer would read as one record of plain fields: no
// quote, and no carriage return (which would end a record inside it).
bool PlainLine(const char* line, size_t len) {
  return std::memchr(line, '"', len) == nullptr && std::memchr(line, '\r', len) == nullptr;
}

// The fields of a plain line, with the blanks and tabs around each left
// out as the tokenizer leaves them out.
void SplitPlainLine(const char* line, size_t len, Reader& r) {
  r.count = 0;
  const char* end = line + len;
  for (const char* at = line;;) {
    const char* comma =
        static_cast<const char*>(std::memchr(at, ',', static_cast<size_t>(end - at)));
    const char* stop = comma != nullptr ? comma : end;
    const char* a = at;
    const char* b = stop;
    while (a < b && (*a == ' ' || *a == '\t')) ++a;
    while (b > a && (b[-1] == ' ' || b[-1] == '\t')) --b;
    if (r.count == r.fields.size()) r.fields.emplace_back();
    r.fields[r.count++].assign(a, static_cast<size_t>(b - a));
    if (comma == nullptr) break;
    at = comma + 1;
  }
}

}  // namespace

bool ReadCsvRecords(std::string_view bytes, CsvRecordSink& sink, int* lines, bool fileStart) {
#ifdef KHOSOB_HAVE_LIBCSV
  const std::unique_ptr<CsvTokenizer> tokenizer = NewLibcsvTokenizer();
#else
  const std::unique_ptr<CsvTokenizer> tokenizer = NewRfc4180Tokenizer();
#endif
  return ReadCsvRecordsWith(*tokenizer, bytes, sink, lines, fileStart);
}

bool ReadCsvRecordsWith(CsvTokenizer& parser, std::string_view bytes, CsvRecordSink& sink,
                        int* lines, bool fileStart) {
  if (fileStart && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // lineStarts[k] is where line k + 1 begins.
  std::vector<size_t> lineStarts{0};
  Reader r{sink};
  Events events(r);
  parser.Restart();
  size_t pos = 0;
  bool closed = true;
  for (;;) {
    bool broken = false, tooLong = false;
    while (pos < bytes.size() && !broken && r.restartAt == 0) {
      const void* found = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
      const size_t end =
          found != nullptr ? static_cast<const char*>(found) - bytes.data() : bytes.size();
      size_t len = end - pos;
      if (len > 0 && bytes[pos + len - 1] == '\r') --len;
      if (r.between && len > kCsvLineLimit) {
        // Left out unread, between records.
        sink.TooLong(r.line);
        len = 0;
      }
      if (r.between && len > 0 && PlainLine(bytes.data() + pos, len)) {
        // The common line, without quotes: its fields as the tokenizer
        // would give them, split here at a fraction of the cost.
        SplitPlainLine(bytes.data() + pos, len, r);
        r.recordStart = r.line;
        r.sink.Record(std::span<const std::string>(r.fields.data(), r.count), r.line, r.line);
        r.count = 0;
        len = 0;
      }
      if (r.between && len > 0) {
        r.recordStart = r.line;
        r.between = false;
      }
      r.recordBytes += len;
      if (!r.between && r.recordBytes > kCsvLineLimit)
        broken = tooLong = true;
      else
        broken = !parser.Feed(bytes.substr(pos, len), events) || !parser.Feed("\n", events);
      // A record ended by a carriage return at the end of the line leaves
      // the tokenizer between records as a line end does: the next record
      // begins on the next line.
      if (!broken && parser.BetweenRecords()) r.between = true;
      pos = end < bytes.size() ? end + 1 : end;
      if (r.line == static_cast<int>(lineStarts.size())) lineStarts.push_back(pos);
      ++r.line;
    }
    if (!broken && r.restartAt == 0) {
      --r.line;  // the record left open at the end began and ended there
      broken = !parser.Finish(events);
      closed = closed && !broken;
      ++r.line;
    }
    if (broken) {
      if (tooLong)
        sink.TooLong(r.recordStart);
      else
        sink.Broken(r.recordStart);
      r.restartAt = r.recordStart + 1;
    }
    if (r.restartAt == 0) break;
    // Every line up to the present one has its start noted.
    if (r.restartAt > static_cast<int>(lineStarts.size())) break;
    r.line = r.restartAt;
    r.recordStart = r.restartAt;
    r.between = true;
    pos = lineStarts[r.restartAt - 1];
    r.restartAt = 0;
    r.count = 0;
    r.recordBytes = 0;
    parser.Restart();
  }
  if (lines != nullptr) *lines = static_cast<int>(lineStarts.size()) - 1;
  return closed;
}

}  // namespace tst
