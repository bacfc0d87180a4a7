// The check of KHOSOB.INI: every line of the settings file that the program
// leaves out, with what to write instead, then what is in force.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "classroom/settings_reader.h"

namespace tst {

// The settings file `path` of the text `text` read as the program reads it,
// and what keeps its results folder from taking records (found from the
// folder of `path`, where the program runs) among its problems.
SettingsReading CheckSettingsText(const std::string& path, std::string_view text);

// How many records wait in the pending folders of the program run beside
// the settings file `path`, in one line on `out`; nothing when none wait.
void PrintPending(const std::string& path, std::FILE* out);

// "FILE:LINE: message" for each problem, then the settings in force.
void PrintSettingsReport(const std::string& path, const SettingsReading& reading, std::FILE* out);

}  // namespace tst
