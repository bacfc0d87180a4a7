// khosob-tst check KHOSOB.INI: reads the settings file as the program reads
// it and names every line that the program leaves out, with what to write
// instead, then what is in force.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "classroom/settings_reader.h"

namespace tst {

// "FILE:LINE: message" for each problem, then the settings in force.
void PrintSettingsReport(const std::string& path, const SettingsReading& reading, std::FILE* out);

// Checks one settings file: 0 nothing found, 1 something found, 2 unreadable.
int CheckSettingsFile(const std::string& path);

// The check command over test files and settings files alike, each by its
// own rules: the worst outcome of them all (2, then 1, then 0).
int RunCheckFiles(const std::vector<std::string>& files);

}  // namespace tst
