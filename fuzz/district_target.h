// The district's readers on any bytes: the database URL (never taken with
// a password), the command line's words, and a results file as the rows
// the database keeps, which read back give every record the report reads
// of the file, with its line.
#pragma once

#include <string>
#include <vector>

#include "district_options.h"
#include "district_rows.h"
#include "district_url.h"
#include "fuzz_support.h"

namespace fuzzsupport {

inline int FuzzDistrict(const uint8_t* data, size_t size) {
  const std::string_view bytes = Bytes(data, size);
  district::DatabaseUrl url;
  std::string problem;
  if (district::ReadDatabaseUrl(bytes, url, problem)) {
    const std::string_view rest = bytes.substr(bytes.find("//") + 2);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const size_t at = authority.rfind('@');
    FUZZ_CHECK(at == std::string_view::npos ||
               authority.substr(0, at).find(':') == std::string_view::npos);
    FUZZ_CHECK(url.text == bytes);
  }
  std::vector<std::string> words;
  std::string word;
  for (char c : bytes) {
    if (c == '\n') {
      words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  district::CommandOptions options;
  district::ReadCommandOptions(words, {"--to", "--school"}, {"--by-school"}, options, problem);

  std::vector<tst::ResultRecord> direct;
  std::vector<tst::ReadNote> notes;
  tst::ReadResults(bytes, "R.csv", direct, notes);
  const std::vector<district::RecordRow> rows =
      district::RowsOfResults(bytes, "R.csv", "school", notes);
  FUZZ_CHECK(rows.size() <= direct.size());
  if (rows.empty()) return 0;
  district::StoredReader reader({rows.front().header});
  for (const district::RecordRow& row : rows) {
    district::StoredRecord stored{row.school, row.source, row.lineNo, 0, row.line};
    reader.Add(stored);
  }
  reader.Finish();
  size_t back = 0;
  for (const auto& batch : reader.batches) back += batch.size();
  FUZZ_CHECK(reader.batchSchools.size() == reader.batches.size());
  FUZZ_CHECK(back <= rows.size());
  return 0;
}

}  // namespace fuzzsupport
