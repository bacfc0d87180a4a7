// The report's records from a district's database rather than from files,
// and the table of schools beside it. Without PostgreSQL in the build the
// database is refused with a message.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "teacher/report/records.h"
#include "teacher/report/report.h"
#include "teacher/report/versions.h"

namespace tst {

// The school of each record of the batches a district's records were read
// into: each batch holds one school's, so a record's school is its batch's.
class BatchSchools {
 public:
  void Add(const std::vector<ResultRecord>& batch, const std::string& school);
  // The school of a record of those batches; "" for another.
  const std::string& Of(const ResultRecord* record) const;

 private:
  struct Range {
    const ResultRecord *first, *end;
    std::string school;
  };
  mutable std::vector<Range> ranges_;
  mutable bool sorted_ = true;
};

// The records of the test of content `sha` (of one school, or all when
// `school` is ""), as the report's reader reads them; each record's school
// in `schoolOf`. 0, or the exit code after saying why on standard error.
int RecordsFromDatabase(const std::string& url, const std::string& sha, const std::string& school,
                        std::vector<std::vector<ResultRecord>>& batches, BatchSchools& schoolOf,
                        std::map<std::string, std::unique_ptr<Roster>>& rosters,
                        std::vector<ReadNote>& notes);

// `rosters` gets each school's roster as it uploaded it.
// The table of schools (candidates, absent by the school's roster where it
// uploaded one, else by --roster, mean, SD, grades) and each item's p in
// each school, under the report; scored again by `rescore` as the report is.
void PrintBySchool(const TestFileGroups& tests, const ReportedVersion& version,
                   const std::vector<int>& answersOffered, const BatchSchools& schoolOf,
                   const std::map<std::string, std::unique_ptr<Roster>>& rosters,
                   const Roster& roster, const ReportFacts& facts, const Rescore* rescore,
                   std::FILE* out);

}  // namespace tst
