// The report's records fetched from the district's database.
#include <cstdio>

#include "district_db.h"
#include "district_rows.h"
#include "district_source.h"
#include "teacher/i18n.h"

namespace tst {

// Gives 2 for a URL that can't be read, 1 when the database fails and 0 otherwise, and writes to
// the output parameters only after every fetch has succeeded, so a failed call leaves them as they
// were.
int RecordsFromDatabase(const std::string& text, const std::string& sha, const std::string& school,
                        std::vector<std::vector<ResultRecord>>& batches, BatchSchools& schoolOf,
                        std::map<std::string, std::unique_ptr<Roster>>& rosters,
                        std::vector<ReadNote>& notes) {
  district::DatabaseUrl url;
  std::string problem;
  if (!district::ReadDatabaseUrl(text, url, problem)) {
    std::fprintf(stderr, "khosob-tst report: %s\n", problem.c_str());
    return 2;
  }
  std::unique_ptr<district::Database> db = district::Database::Open(url, problem);
  std::vector<std::string> headers;
  bool ok = db != nullptr && db->EnsureSchema(problem);
  std::unique_ptr<district::StoredReader> reader;
  if (ok) {
    // The headers come first; the reader needs them for every record.
    ok = db->Records(
        sha, school, headers,
        [&](district::StoredRecord& record) {
          // Made at the first record, when the headers are there to copy from; with no records it
          // stays null, which is tested below.
          if (reader == nullptr) reader = std::make_unique<district::StoredReader>(headers);
          reader->Add(record);
        },
        problem);
  }
  std::vector<std::pair<std::string, std::string>> stored;
  if (ok) ok = db->Rosters(stored, problem);
  if (!ok) {
    std::fprintf(stderr, "khosob-tst report: %s: %s\n", url.shown.c_str(), problem.c_str());
    return 1;
  }
  // This `school` is the roster's own and hides the parameter: rosters are taken in whichever
  // school was asked for.
  for (const auto& [school, bytes] : stored) {
    auto roster = std::make_unique<Roster>();
    std::vector<ReadNote> ignored;  // said when it was uploaded
    ReadRoster(bytes, school, *roster, ignored);
    rosters[school] = std::move(roster);
  }
  // No records is no failure: the rosters are filled and the batches stay as given.
  if (reader == nullptr) return 0;
  reader->Finish();
  batches = std::move(reader->batches);
  // Batch b and batchSchools[b] belong together by index.
  for (size_t b = 0; b < batches.size(); ++b) schoolOf.Add(batches[b], reader->batchSchools[b]);
  for (ReadNote& note : reader->notes) notes.push_back(std::move(note));
  return 0;
}

}  // namespace tst
