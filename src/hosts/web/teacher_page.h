// The teacher's page (สำหรับครู) asks the program's own code what it makes
// of the test being written: the findings of khosob-tst check, the question
// page as a candidate will see it, the encoded file. These are its calls,
// plain C++ over the checker; teacher_exports.cpp hands them to the page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace teacherpage {

struct Finding {
  int line = 0;  // of the text, from 1
  std::string message;
  bool note = false;  // a note of the settings, not something to mend
};

struct Checked {
  bool encoded = false;             // every character has its code
  std::string codes;                // the test in the display code (when encoded)
  std::vector<Finding> findings;    // in the order of the lines
  int questions = 0;                // what the program shows
  bool empty = false;               // the program finds the test empty
  std::vector<int> questionStarts;  // the line where each question read begins
};

// Checks `utf8`, the text of the page, as the test file `name` ("MYTEST.TST")
// with `settings` (the text of a KHOSOB.INI; empty for none) beside it, in
// the private folder `folder`. The questions read stay for Preview.
Checked Check(std::string_view utf8, std::string_view settings, const std::string& name,
              const std::string& folder);

// The question page of question `question` (from 1) of the last Check, as a
// candidate first sees it on the colour or the monochrome screen. False when
// there is no such question.
struct Picture {
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  bool mono = false;
  int background = 0;
};
bool Preview(int question, bool mono, Picture& picture);

// The findings and the rest as the page reads them: a JSON object.
std::string ToJson(const Checked& checked);

}  // namespace teacherpage
