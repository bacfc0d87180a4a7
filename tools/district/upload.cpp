// khosob-tst upload --to postgresql://USER@HOST/DB [--school NAME] [--roster ROSTER.csv]
//                   RESULTS...
//
// The records of results files (and folders of them) into the district's
// database, each record once however often it is uploaded: the rows go in
// by COPY in transactions of many at a time, each whole or not at all, and
// a record already there (the same line's bytes) is not added again. The
// test file a record names goes in once by its content, found beside the
// results as the report finds it.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "beside.h"
#include "district_db.h"
#include "district_options.h"
#include "district_rows.h"
#include "streams.h"
#include "teacher/i18n.h"
#include "teacher/message_format.h"
#include "verbs.h"

namespace tst {

namespace {

using teacher::Fmt;
using teacher::Tr;

// Rows sent in one transaction: large enough for COPY's speed, small
// enough that a crash loses little work.
constexpr size_t kRowsPerTransaction = 20000;

const char* UploadUsage() {
  return Tr(
      "usage: khosob-tst upload --to postgresql://USER@HOST/DATABASE [--school NAME]\n"
      "                         [--roster ROSTER.csv] RESULTS...\n"
      "RESULTS are results files (RESULTS/<computer>.csv) or folders of them; the school is\n"
      "--school, else school = of the KHOSOB.INI beside the results. The password comes from\n"
      "~/.pgpass, PGPASSFILE or PGPASSWORD, never from the command line. --roster keeps the\n"
      "school's roster for the absent of a report by school.\n");
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "khosob-tst upload: %s\n%s", message.c_str(), UploadUsage());
  return 2;
}

}  // namespace

int RunUpload(const std::vector<std::string>& args) {
  district::CommandOptions o;
  std::string problem;
  if (!district::ReadCommandOptions(args, {"--to", "--school", "--roster"}, {}, o, problem))
    return UsageError(problem);
  if (o.values["--to"].empty()) return UsageError(Tr("--to names the database"));
  if (o.rest.empty()) return UsageError(Tr("name the results files or their folders"));
  district::DatabaseUrl url;
  if (!district::ReadDatabaseUrl(o.values["--to"], url, problem)) return UsageError(problem);

  // Each results folder's school, before anything is sent: a record without
  // its school would be lost among the district's.
  std::vector<std::string> schools;
  for (const std::string& named : o.rest) {
    std::string school = o.values["--school"];
    if (school.empty()) school = SettingsBesideResults({named}).school;
    if (school.empty()) {
      std::fprintf(stderr, "%s\n",
                   Fmt(Tr("khosob-tst upload: %s: no school is named; give --school NAME or "
                          "school = in the KHOSOB.INI beside the results"),
                       named.c_str())
                       .c_str());
      return 2;
    }
    schools.push_back(school);
  }
  // A roster is one school's: the absent of that school in a report by
  // school.
  std::string roster;
  if (!o.values["--roster"].empty()) {
    for (const std::string& school : schools)
      if (school != schools.front())
        return UsageError(Tr("--roster is one school's: name the results of that school only"));
    std::string error;
    if (!ReadInput(o.values["--roster"], roster, error)) {
      std::fprintf(stderr, "%s: %s\n", o.values["--roster"].c_str(), error.c_str());
      return 2;
    }
  }

  std::unique_ptr<district::Database> db = district::Database::Open(url, problem);
  if (db == nullptr || !db->EnsureSchema(problem)) {
    std::fprintf(stderr, "khosob-tst upload: %s: %s\n", url.shown.c_str(), problem.c_str());
    return 1;
  }
  if (!o.values["--roster"].empty() &&
      !db->ReplaceRoster(schools.front(), ShownName(o.values["--roster"]), roster, problem)) {
    std::fprintf(stderr, "khosob-tst upload: %s: %s\n", url.shown.c_str(), problem.c_str());
    return 1;
  }
  std::vector<ReadNote> notes;
  std::vector<district::RecordRow> batch;
  std::set<std::string> testsKnown;
  int64_t added = 0, read = 0;
  bool failed = false;
  auto send = [&]() {
    int64_t now = 0;
    if (!db->AddRecords(batch, now, problem)) {
      std::fprintf(stderr, "khosob-tst upload: %s: %s\n", url.shown.c_str(), problem.c_str());
      return false;
    }
    added += now;
    batch.clear();
    return true;
  };
  for (size_t n = 0; n < o.rest.size() && !failed; ++n) {
    for (const std::string& file : ResultsFilesNamed({o.rest[n]}, notes)) {
      std::string bytes, error;
      if (!ReadInput(file, bytes, error)) {
        notes.push_back({ShownName(file), 0, error});
        failed = true;
        continue;
      }
      if (TellUtf16(file, bytes)) {
        failed = true;
        continue;
      }
      std::vector<district::RecordRow> rows =
          district::RowsOfResults(bytes, ShownName(file), schools[n], notes);
      read += static_cast<int64_t>(rows.size());
      for (district::RecordRow& row : rows) {
        // The test file of each content once, when it lies beside the results.
        std::string sha, name;
        for (const auto& [column, value] : row.fields) {
          if (column == "test_sha256") sha = value;
          if (column == "test_file") name = value;
        }
        if (testsKnown.insert(sha).second) {
          bool has = false;
          if (!db->HasTest(sha, has, problem)) {
            std::fprintf(stderr, "khosob-tst upload: %s: %s\n", url.shown.c_str(), problem.c_str());
            return 1;
          }
          const std::string found = has ? "" : TestBesideResults(name, sha, {o.rest[n]});
          std::string test;
          if (!found.empty() && ReadInput(found, test, error) &&
              !db->AddTest(sha, name, test, problem)) {
            std::fprintf(stderr, "khosob-tst upload: %s: %s\n", url.shown.c_str(), problem.c_str());
            return 1;
          }
        }
        batch.push_back(std::move(row));
        if (batch.size() >= kRowsPerTransaction && !send()) return 1;
      }
    }
  }
  if (!send()) return 1;
  for (const ReadNote& note : notes) std::fprintf(stderr, "%s\n", NoteText(note).c_str());
  std::printf("%s\n", Fmt(Tr("khosob-tst upload: %lld records read, %lld added, %lld there "
                             "already"),
                          static_cast<long long>(read), static_cast<long long>(added),
                          static_cast<long long>(read - added))
                          .c_str());
  return failed ? 1 : 0;
}

}  // namespace tst
