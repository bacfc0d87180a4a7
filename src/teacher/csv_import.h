// khosob-tst from-csv: a spreadsheet of questions, saved as CSV with the
// columns question,answer1,...,answer5,key, as a test file. Each question
// is wrapped into the nine lines as from-aiken wraps it, and a question that
// cannot fit is named and left out by the same rule.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "teacher/aiken.h"

namespace tst {

// One record of a CSV text: its fields, and the line of the text it begins
// on (a quoted field may hold line ends).
struct CsvRow {
  int line = 0;
  std::vector<std::string> fields;
};

// The records of `text` (RFC 4180: fields in double quotes may hold commas,
// line ends and "" for a quote; lines end in LF or CRLF). False with `error`
// (naming the line) for a quoted field that never ends.
bool ReadCsvRows(std::string_view text, std::vector<CsvRow>& rows, std::string& error);

// The questions of a CSV text (UTF-8) whose first record names the columns
// question, answer1 to answer5 and key (in any order and case; answer3 to
// answer5 may be missing). The key is the answer's number (1 to 5), its
// letter (A to E, a to e) or its Thai label (ก ข ค ง จ), which labels the
// answers ก. to จ. in the test (CsvToTest then gives the whole test the
// style most keys are written in). A row that is not a
// question (no question, fewer than two answers, an answer after an empty
// one, a key naming no answer) is named in `leftOut`. False with `error` when
// the header is not there.
bool ParseCsvQuestions(std::string_view text, std::vector<AikenQuestion>& questions,
                       std::vector<LineNote>& leftOut, std::string& error);

// The whole CSV text (UTF-8) as a test file, as from-csv writes it; a
// picture named in a question ("@NAME") as AikenToTest lays it out.
std::string CsvToTest(std::string_view text, std::vector<LineNote>& leftOut,
                      std::vector<LineNote>& notes, int& written, std::string& error,
                      const std::string* pictureFolder = nullptr);

}  // namespace tst
