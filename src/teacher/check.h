// khosob-tst check: reads a test file as the program reads it and names
// everything that would surprise the teacher who wrote it, with what the
// program will do and how to mend it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "classroom/settings.h"
#include "teacher/check_pictures.h"
#include "teacher/findings.h"
#include "teacher/loaded_test.h"

namespace tst {

// The findings of a test already read.
CheckReport CheckLoaded(const LoadedTest& test, bool help);
// Reads `path` and checks it, with the KHOSOB.INI beside it; HELP.TXT (in any
// case) is checked as the help file.
CheckReport CheckTestFile(const std::string& path);

// Adds to `report` (of `test`, read from `path`) what its pictures need:
// every picture line the page shows as text, and why (the help has none).
void AddPictureFindings(const std::string& path, const LoadedTest& test,
                        const ClassroomSettings& settings, CheckReport& report,
                        PictureMaker maker = PictureMaker::kTool);

// "FILE:LINE: message" for each finding, then the summary line.
void PrintReport(const std::string& path, const CheckReport& report, std::FILE* out);

}  // namespace tst
