// The report behind the board's link: the teacher's report page on the
// records written so far.
#pragma once

#include <filesystem>
#include <vector>

#include "lab_folder.h"

namespace lab {

// The HTML report of the test the records hold most of, as its file is now
// in the folder (the records of other versions are counted apart, as the
// report does); a short page saying so when there is no record yet.
std::string ReportPage(const std::vector<std::filesystem::path>& resultsFiles, LabFolder& folder);

}  // namespace lab
