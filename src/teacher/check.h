// khosob-tst check: reads a test file as the program reads it and names
// everything that would surprise the teacher who wrote it, with what the
// program will do and how to mend it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "teacher/loaded_test.h"

namespace tst {

struct Finding {
  int line = 0;  // of the file, from 1; 0 for the file as a whole (its name)
  std::string message;
};

struct CheckReport {
  bool readable = false;
  std::string error;
  bool help = false;              // the help file: pages, not questions
  bool empty = false;             // the program finds the test empty
  int questions = 0;              // what the program shows
  std::vector<Finding> findings;  // in the order of their lines
  // What the settings beside the test make of it, for the teacher to know:
  // printed with the findings but not counted among them.
  std::vector<Finding> notes;
};

// The findings of a test already read.
CheckReport CheckLoaded(const LoadedTest& test, bool help);
// Reads `path` and checks it, with the KHOSOB.INI beside it; HELP.TXT (in any
// case) is checked as the help file.
CheckReport CheckTestFile(const std::string& path);

// "FILE:LINE: message" for each finding, then the summary line.
void PrintReport(const std::string& path, const CheckReport& report, std::FILE* out);

}  // namespace tst
