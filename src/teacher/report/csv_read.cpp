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
  int line = 1;         // the physical line being fed
  int recordStart = 1;  // the line the record being read began on
  int restartAt = 0;    // a refused record: read again from this line
  bool between = true;  // no record begun: the next line that holds text begins one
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
  }
  Reader& r;
};

}  // namespace

bool ReadCsvRecords(std::string_view bytes, CsvRecordSink& sink, int* lines) {
#ifdef KHOSOB_HAVE_LIBCSV
  const std::unique_ptr<CsvTokenizer> tokenizer = NewLibcsvTokenizer();
#else
  const std::unique_ptr<CsvTokenizer> tokenizer = NewRfc4180Tokenizer();
#endif
  return ReadCsvRecordsWith(*tokenizer, bytes, sink, lines);
}

bool ReadCsvRecordsWith(CsvTokenizer& parser, std::string_view bytes, CsvRecordSink& sink,
                        int* lines) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // lineStarts[k] is where line k + 1 begins.
  std::vector<size_t> lineStarts{0};
  Reader r{sink};
  Events events(r);
  parser.Restart();
  size_t pos = 0;
  bool closed = true;
  for (;;) {
    bool broken = false;
    while (pos < bytes.size() && !broken && r.restartAt == 0) {
      const void* found = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
      const size_t end =
          found != nullptr ? static_cast<const char*>(found) - bytes.data() : bytes.size();
      size_t len = end - pos;
      if (len > 0 && bytes[pos + len - 1] == '\r') --len;
      if (r.between && len > 0) {
        r.recordStart = r.line;
        r.between = false;
      }
      broken = !parser.Feed(bytes.substr(pos, len), events) || !parser.Feed("\n", events);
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
    parser.Restart();
  }
  if (lines != nullptr) *lines = static_cast<int>(lineStarts.size()) - 1;
  return closed;
}

}  // namespace tst
