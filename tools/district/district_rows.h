// The records of a results file as rows for the district's database, and
// back: each record's line is kept as the report's own reader reads it, so
// that a report from the database is the report from the files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "district_db.h"
#include "teacher/report/records.h"

namespace district {

// The rows of the records that the report would read in `bytes` (a results
// file, UTF-8). A record's line is its fields as CSV, quoted where they need
// it, so that the same record has the same key however its file quoted it.
std::vector<RecordRow> RowsOfResults(std::string_view bytes, const std::string& source,
                                     const std::string& school, std::vector<tst::ReadNote>& notes);

// Gathers the records fetched from the database, file by file, into the
// report's batches: each file's lines under its header, read by the
// report's reader, each record named by the file and line it came from.
// `batchSchools` gets the school of each batch (a batch is one school's).
class StoredReader {
 public:
  explicit StoredReader(std::vector<std::string> headers) : headers_(std::move(headers)) {}
  void Add(StoredRecord& record);
  // The last file's records; then `batches` and `batchSchools` are whole.
  void Finish();
  std::vector<std::vector<tst::ResultRecord>> batches;
  std::vector<std::string> batchSchools;
  std::vector<tst::ReadNote> notes;

 private:
  void ReadGathered();
  std::vector<std::string> headers_;
  std::string source_, school_, text_;
  int header_ = -1;
  std::vector<int> lineNos_;     // each gathered record's line in its file
  std::vector<int> startLines_;  // and where it begins in `text_`
  int textLines_ = 1;
};

}  // namespace district
