// What the check finds in a test: findings, each on its line, and the
// report that gathers them. The check (check.h), the test's name
// (test_name.h) and the settings beside it (check_under_settings.h) each add
// their own.
#pragma once

#include <string>
#include <vector>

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

}  // namespace tst
