// The reader of KHOSOB.INI: the teacher's settings as text.
//
// The file is UTF-8 (a byte-order mark at its start is allowed; UTF-16 with
// its byte-order mark, as some Windows editors save it, is read too, and so
// is a file in TIS-620 / Windows-874, Notepad's "ANSI" on a Thai Windows,
// when it is not UTF-8 and reads as such), one
// `key = value` per line, lines ending in LF or CR LF; a line whose first
// character other than a blank is `#` is a comment, and so is a blank line.
// Keys are matched without regard to case; blanks around keys and values do
// not count. Thai is allowed in comments and in a folder's name.
//
// The reader never fails: an unknown key, a line that is not `key = value`
// and a bad value are left out (the defaults stand) and noted as problems,
// each with its line and what to write instead, for `khosob-tst check`. The
// program itself ignores the problems, so that no setting can stop a
// candidate. Only the standard library is used: the reader builds for the
// browser too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "classroom/settings.h"

struct SettingsProblem {
  int line = 0;         // of the file, from 1
  std::string message;  // what is wrong and what to write instead, in English
  // The message's English printf format and the text in its %s, for the
  // teacher's tools to give it in the teacher's language; none for a
  // message made elsewhere.
  const char* format = nullptr;
  std::string argument;
  bool hasArgument = false;
};

struct SettingsReading {
  ClassroomSettings settings;
  std::vector<SettingsProblem> problems;  // in the order of their lines
  bool utf16 = false;                     // the file was UTF-16, read as such
  bool tis620 = false;                    // the file was TIS-620, read as such
  int resultsLine = 0;                    // the line of the results = in force, if any
};

// Reads the text of a settings file.
SettingsReading ReadSettingsText(std::string_view text);

// The name of the settings file in the current folder.
inline constexpr std::string_view kSettingsFileName = "KHOSOB.INI";
// True when `path`'s own name (its folders aside) is KHOSOB.INI in any case.
bool IsSettingsFileName(std::string_view path);
// Reads KHOSOB.INI (its name in any case) from the current folder: the
// defaults when there is none or it cannot be read. `found` tells whether a
// file was read.
SettingsReading ReadSettingsFile(bool* found = nullptr);
// Start-up: reads KHOSOB.INI once and puts its settings in force.
void LoadClassroomSettings();
