// The verbs of khosob-tst. Each takes the words after the verb, says on the
// terminal what it did and gives the exit code.
#pragma once

#include <string>
#include <vector>

namespace tst {

int RunEncode(const std::vector<std::string>& args);
int RunDecode(const std::vector<std::string>& args);
int RunCheckFiles(const std::vector<std::string>& files);
int RunFromAiken(const std::vector<std::string>& args);
int RunToAiken(const std::vector<std::string>& args);
int RunFromCsv(const std::vector<std::string>& args);
int RunToCsv(const std::vector<std::string>& args);
int RunReport(const std::vector<std::string>& args);
int RunUpload(const std::vector<std::string>& args);  // tools/district
int RunPrint(const std::vector<std::string>& args);   // tools/tst/paper.cpp
int RunScan(const std::vector<std::string>& args);    // tools/tst/paper.cpp

}  // namespace tst
