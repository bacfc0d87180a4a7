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

// The records of the test of content `sha` (of one school, or all when
// `school` is ""), as the report's reader reads them; each record's school
// in `schoolOf`. 0, or the exit code after saying why on standard error.
int RecordsFromDatabase(const std::string& url, const std::string& sha, const std::string& school,
                        std::vector<std::vector<ResultRecord>>& batches,
                        std::map<const ResultRecord*, std::string>& schoolOf,
                        std::map<std::string, std::unique_ptr<Roster>>& rosters,
                        std::vector<ReadNote>& notes);

// `rosters` gets each school's roster as it uploaded it.
// The table of schools (candidates, absent by the school's roster where it
// uploaded one, else by --roster, mean, SD, grades) and each item's p in
// each school, under the report.
void PrintBySchool(const TestFileGroups& tests, const ReportedVersion& version,
                   const std::vector<int>& answersOffered,
                   const std::map<const ResultRecord*, std::string>& schoolOf,
                   const std::map<std::string, std::unique_ptr<Roster>>& rosters,
                   const Roster& roster, const ReportFacts& facts, std::FILE* out);

}  // namespace tst
