// The district's database: one connection through libpq, the schema the
// records and tests live in, and the bulk moves in and out of it. Only this
// folder knows libpq.
//
// The schema "khosob", made on first use:
//   khosob.tests    one row per test file's content: sha256, name, bytes
//   khosob.headers  the header lines of the results files the records came with
//   khosob.rosters  one row per school: the roster it uploaded, as its file
//   khosob.records  one row per record: the key (the SHA-256 of its line),
//                   the school, the file and line it came from, the line's
//                   bytes, and each column of the results format
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "district_url.h"

namespace district {

// A record as it goes into the database.
struct RecordRow {
  std::string key;     // the SHA-256 of `line`, hex
  std::string school;  // as the KHOSOB.INI or --school names it
  std::string source;  // the results file, as the report names it
  int lineNo = 0;      // the line it begins on there
  std::string header;  // the header line of its file
  std::string line;    // the record's line, without its line end
  // The field of each column of khosob.records' results part by the header's
  // names; an empty optional where the header has no such column.
  std::vector<std::pair<std::string, std::string>> fields;
};

// A record as it comes out of the database, for the report's own reader.
struct StoredRecord {
  std::string school, source;
  int lineNo = 0;
  int header = 0;  // an index into the headers fetched with it
  std::string line;
};

class Database {
 public:
  ~Database();
  // A connection, or null with the reason in `problem`.
  static std::unique_ptr<Database> Open(const DatabaseUrl& url, std::string& problem);
  // Makes the schema when it is not there yet.
  bool EnsureSchema(std::string& problem);
  // True when a test of this content is stored.
  bool HasTest(const std::string& sha, bool& has, std::string& problem);
  bool AddTest(const std::string& sha, const std::string& name, const std::string& bytes,
               std::string& problem);
  // The rows in one transaction: all of them there afterwards, or none
  // added. `added` says how many were new (the others were there already).
  bool AddRecords(const std::vector<RecordRow>& rows, int64_t& added, std::string& problem);
  // The records of a test's content, of one school or of all, in the order
  // of their files' names and their lines; `headers` the header lines they
  // refer to. `each` is called for every record as it arrives.
  template <typename Each>
  bool Records(const std::string& sha, const std::string& school, std::vector<std::string>& headers,
               Each each, std::string& problem);
  // A school's roster (the file's bytes) in place of the one it had.
  bool ReplaceRoster(const std::string& school, const std::string& name, const std::string& bytes,
                     std::string& problem);
  // Every school's roster: school, then the file's bytes.
  bool Rosters(std::vector<std::pair<std::string, std::string>>& rosters, std::string& problem);
  // The number of records stored (for tests and the bench).
  bool CountRecords(int64_t& count, std::string& problem);

 private:
  Database() = default;
  bool ForEachRecord(const std::string& sha, const std::string& school,
                     std::vector<std::string>& headers, void (*each)(void*, StoredRecord&),
                     void* context, std::string& problem);
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

template <typename Each>
bool Database::Records(const std::string& sha, const std::string& school,
                       std::vector<std::string>& headers, Each each, std::string& problem) {
  return ForEachRecord(
      sha, school, headers,
      [](void* context, StoredRecord& record) { (*static_cast<Each*>(context))(record); }, &each,
      problem);
}

// The columns of khosob.records that hold the results format's fields, by
// the names of its header.
const std::vector<std::string>& ResultColumns();

}  // namespace district
