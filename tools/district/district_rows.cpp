#include "district_rows.h"

#include <algorithm>
#include <map>
#include <span>

#include "classroom/sha256.h"
#include "district_columns.h"
#include "teacher/report/csv_read.h"

namespace district {

namespace {

// A field as CSV writes it: quoted when it holds a comma, a quote, a line
// end or blanks at an end (which an unquoted field loses).
void AppendField(std::string& line, const std::string& field) {
  const bool quote = field.find_first_of(",\"\r\n") != std::string::npos ||
                     (!field.empty() && (field.front() == ' ' || field.front() == '\t' ||
                                         field.back() == ' ' || field.back() == '\t'));
  if (!quote) {
    line += field;
    return;
  }
  line += '"';
  for (char c : field) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

std::string Joined(std::span<const std::string> fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    AppendField(line, fields[i]);
  }
  return line;
}

// Every record's fields by the line it begins on, and the header's.
struct FieldsByLine : tst::CsvRecordSink {
  std::map<int, std::vector<std::string>> records;
  bool Record(std::span<const std::string> fields, int firstLine, int) override {
    records[firstLine].assign(fields.begin(), fields.end());
    return true;
  }
  void Broken(int) override {}
};

}  // namespace

const std::vector<std::string>& ResultColumns() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const Column& c : kColumns) all.push_back(c.name);
    return all;
  }();
  return names;
}

std::vector<RecordRow> RowsOfResults(std::string_view bytes, const std::string& source,
                                     const std::string& school, std::vector<tst::ReadNote>& notes) {
  std::vector<tst::ResultRecord> records;
  tst::ReadResults(bytes, source, records, notes);
  FieldsByLine lines;
  tst::ReadCsvRecords(bytes, lines);
  const std::vector<std::string> formatOne(std::begin(tst::kResultsColumns),
                                           std::end(tst::kResultsColumns));
  // The header the records stand under: the file's first line when it is
  // one, else the columns of format 1 (a file whose header was lost). A
  // first line of format 1's names with more after them is the header with
  // the first record run on after it (its line end lost).
  std::vector<std::string> header = formatOne;
  const auto first = lines.records.find(1);
  const bool lineOneIsHeader =
      first != lines.records.end() && !first->second.empty() && first->second[0] == "format";
  bool joined = false;
  if (lineOneIsHeader) {
    header = first->second;
    joined = header.size() > formatOne.size() &&
             std::equal(formatOne.begin(), formatOne.end() - 1, header.begin()) &&
             header[formatOne.size() - 1].rfind("keys", 0) == 0 &&
             header[formatOne.size() - 1] != "keys";
    if (joined) header = formatOne;
  }
  const std::string headerLine = Joined(header);

  std::vector<RecordRow> rows;
  rows.reserve(records.size());
  for (const tst::ResultRecord& record : records) {
    const auto found = lines.records.find(record.line);
    if (found == lines.records.end()) continue;
    std::vector<std::string> fields = found->second;
    if (record.line == 1 && joined) {
      // The first record on the header's line, its line end lost: what
      // follows the header's last name is the record.
      const size_t n = formatOne.size();
      if (fields.size() < n) continue;
      fields[n - 1].erase(0, 4);
      fields.erase(fields.begin(), fields.begin() + static_cast<long>(n - 1));
    }
    RecordRow row;
    row.line = Joined(fields);
    row.key = Sha256Hex(row.line);
    row.school = school;
    row.source = source;
    row.lineNo = record.line;
    row.header = headerLine;
    for (const std::string& column : ResultColumns())
      for (size_t i = 0; i < header.size() && i < fields.size(); ++i)
        if (header[i] == column) row.fields.emplace_back(column, fields[i]);
    rows.push_back(std::move(row));
  }
  return rows;
}

void StoredReader::Add(StoredRecord& record) {
  if (record.source != source_ || record.school != school_ || record.header != header_) {
    ReadGathered();
    source_ = record.source;
    school_ = record.school;
    header_ = record.header;
  }
  if (text_.empty()) {
    text_ = header_ >= 0 && header_ < static_cast<int>(headers_.size())
                ? headers_[static_cast<size_t>(header_)]
                : Joined(std::vector<std::string>(std::begin(tst::kResultsColumns),
                                                  std::end(tst::kResultsColumns)));
    text_ += '\n';
    textLines_ = 2;
  }
  startLines_.push_back(textLines_);
  lineNos_.push_back(record.lineNo);
  text_ += record.line;
  text_ += '\n';
  for (char c : record.line) textLines_ += c == '\n';
  ++textLines_;
}

void StoredReader::ReadGathered() {
  if (text_.empty()) return;
  const size_t before = batches.size();
  std::vector<tst::ReadNote> readNotes;
  tst::ReadResultsBatches(text_, source_, batches, readNotes);
  const std::string_view source = tst::SharedText(source_);
  for (size_t b = before; b < batches.size(); ++b)
    for (tst::ResultRecord& r : batches[b]) {
      // Back to the file and line it came from.
      size_t at = 0, high = startLines_.size();
      while (at < high) {
        const size_t mid = (at + high) / 2;
        if (startLines_[mid] < r.line)
          at = mid + 1;
        else
          high = mid;
      }
      if (at < startLines_.size()) r.line = lineNos_[at];
      r.source = source;
    }
  batchSchools.resize(batches.size(), school_);
  for (tst::ReadNote& n : readNotes) notes.push_back(std::move(n));
  text_.clear();
  startLines_.clear();
  lineNos_.clear();
}

void StoredReader::Finish() {
  ReadGathered();
}

}  // namespace district
