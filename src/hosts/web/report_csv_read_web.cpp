// The report's CSV reading in the browser, which links no libcsv: the same
// record-by-record reading (report_csv_read.h) over a parser of its own that
// reads as libcsv reads in its strict mode. Unquoted fields lose the blanks
// and tabs around them, a quote inside an unquoted field or text after a
// closing quote is an error, a quote left open at the end is an error, and
// an empty line is no record.
#include <cstring>
#include <vector>

#include "teacher/report/csv_read.h"

namespace tst {

namespace {

struct Reader {
  CsvRecordSink& sink;
  std::vector<std::string> fields;  // the first `count` hold this record's
  size_t count = 0;
  int line = 1;         // the physical line being fed
  int recordStart = 1;  // the line the record being read began on
  int restartAt = 0;    // a refused record: read again from this line
  bool between = true;  // no record begun: the next line that holds text begins one
};

void OnField(const std::string& value, Reader& r) {
  if (r.restartAt != 0) return;
  if (r.count == r.fields.size()) r.fields.emplace_back();
  r.fields[r.count++] = value;
}

void OnRecordEnd(int terminator, Reader& r) {
  if (r.restartAt != 0) return;
  const bool sound =
      r.sink.Record(std::span<const std::string>(r.fields.data(), r.count), r.recordStart, r.line);
  if (!sound && r.line > r.recordStart) r.restartAt = r.recordStart + 1;
  r.count = 0;
  // A carriage return alone inside a line ends a record too; the next one
  // then begins on the same line.
  r.between = terminator == '\n' || terminator == -1;
  r.recordStart = r.line;
}

class Parser {
 public:
  void Restart() { *this = Parser(); }

  // False at a byte that strict CSV does not allow there.
  bool Feed(const char* data, size_t len, Reader& r) {
    for (size_t i = 0; i < len; ++i) {
      const char c = data[i];
      const bool space = c == ' ' || c == '\t';
      const bool end = c == '\n' || c == '\r';
      switch (state_) {
        case kRowNotBegun:
        case kFieldNotBegun:
          if (space) break;
          if (end) {
            if (state_ == kFieldNotBegun) {
              SubmitField(r);
              SubmitRow(c, r);
            }
            break;  // an empty line is no record
          }
          if (c == '"') {
            state_ = kQuoted;
            break;
          }
          if (c == ',') {
            SubmitField(r);
            state_ = kFieldNotBegun;
            break;
          }
          field_.push_back(c);
          spaces_ = 0;
          state_ = kUnquoted;
          break;
        case kUnquoted:
          if (c == '"') return false;
          if (c == ',') {
            SubmitField(r);
            state_ = kFieldNotBegun;
          } else if (end) {
            SubmitField(r);
            SubmitRow(c, r);
          } else {
            field_.push_back(c);
            spaces_ = space ? spaces_ + 1 : 0;
          }
          break;
        case kQuoted:
          if (c == '"')
            state_ = kMightHaveEnded;
          else
            field_.push_back(c);
          break;
        case kMightHaveEnded:
          if (c == '"') {
            field_.push_back('"');
            state_ = kQuoted;
          } else if (c == ',') {
            SubmitField(r);
            state_ = kFieldNotBegun;
          } else if (end) {
            SubmitField(r);
            SubmitRow(c, r);
          } else if (!space) {
            return false;
          }
          break;
      }
    }
    return true;
  }

  // The end of the text: false with a quote left open.
  bool Finish(Reader& r) {
    if (state_ == kQuoted) return false;
    if (state_ != kRowNotBegun) {
      SubmitField(r);
      SubmitRow(-1, r);
    }
    return true;
  }

 private:
  enum State { kRowNotBegun, kFieldNotBegun, kUnquoted, kQuoted, kMightHaveEnded };

  void SubmitField(Reader& r) {
    if (state_ == kUnquoted) field_.resize(field_.size() - spaces_);
    OnField(field_, r);
    field_.clear();
    spaces_ = 0;
  }
  void SubmitRow(int terminator, Reader& r) {
    OnRecordEnd(terminator, r);
    state_ = kRowNotBegun;
  }

  State state_ = kRowNotBegun;
  std::string field_;
  size_t spaces_ = 0;  // blanks at the end of an unquoted field, which it loses
};

}  // namespace

bool ReadCsvRecords(std::string_view bytes, CsvRecordSink& sink, int* lines) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // lineStarts[k] is where line k + 1 begins.
  std::vector<size_t> lineStarts{0};
  Reader r{sink};
  Parser parser;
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
      broken = !parser.Feed(bytes.data() + pos, len, r) || !parser.Feed("\n", 1, r);
      pos = end < bytes.size() ? end + 1 : end;
      if (r.line == static_cast<int>(lineStarts.size())) lineStarts.push_back(pos);
      ++r.line;
    }
    if (!broken && r.restartAt == 0) {
      --r.line;  // the record left open at the end began and ended there
      broken = !parser.Finish(r);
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
