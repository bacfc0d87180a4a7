// This build has no PostgreSQL: the district's verbs say so.
#include <cstdio>

#include "district_source.h"
#include "teacher/i18n.h"
#include "verbs.h"

namespace tst {

namespace {

int Absent(const char* verb) {
  std::fprintf(stderr, teacher::Tr("khosob-tst %s: this build has no PostgreSQL\n"), verb);
  return 2;
}

}  // namespace

int RecordsFromDatabase(const std::string&, const std::string&, const std::string&,
                        std::vector<std::vector<ResultRecord>>&, BatchSchools&,
                        std::map<std::string, std::unique_ptr<Roster>>&, std::vector<ReadNote>&) {
  return Absent("report");
}

int RunUpload(const std::vector<std::string>&) {
  return Absent("upload");
}

}  // namespace tst
