// What lies beside a results folder, as the report finds it: the results
// files named (folders opened), the KHOSOB.INI where the program ran, the
// test file of a record's content. The upload to a district's database
// finds them the same way.
#pragma once

#include <string>
#include <vector>

#include "classroom/settings_reader.h"
#include "teacher/report/records.h"

namespace tst {

std::vector<std::string> ResultsFilesNamed(const std::vector<std::string>& named,
                                           std::vector<ReadNote>& notes);
ClassroomSettings SettingsBesideResults(const std::vector<std::string>& results);
// "" when no test of this name and content lies beside the results.
std::string TestBesideResults(const std::string& name, const std::string& sha,
                              const std::vector<std::string>& results);

}  // namespace tst
