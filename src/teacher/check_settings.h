// The check of KHOSOB.INI: every line of the settings file that the program
// leaves out, with what to write instead, then what is in force.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "classroom/settings_reader.h"

namespace tst {

// "FILE:LINE: message" for each problem, then the settings in force.
void PrintSettingsReport(const std::string& path, const SettingsReading& reading, std::FILE* out);

}  // namespace tst
