// A read sheet as a results record, the same record a session on the
// screen writes, so that one report covers paper and screen alike.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "classroom/records.h"
#include "paper/sheet_reader.h"
#include "paper/versions_file.h"

namespace paper {

// What the reader could not tell. The sheet's own doubts have row 0.
enum class Doubt {
  kMarksNotFound,   // no record at all
  kVersionUnclear,  // no record: the version decides every answer
  kIdUnclear,       // the record without a student number
  kIdEmpty,         // the same
  kIdNotOnRoster,   // the same; `detail` the number read
  kTwoMarks,        // the row left blank
  kTooLight,        // the row left blank
};

struct Finding {
  Doubt doubt = Doubt::kMarksNotFound;
  int row = 0;       // the sheet's row, from 1
  int question = 0;  // the file's question of that row
  std::string detail;
};

// The test a sheet answers.
struct PaperTest {
  VersionsFile orders;
  std::string keys;      // per record of the file, '1' to '5' or '-'
  std::string testFile;  // the name the record gives
};

struct ScoredSheet {
  bool recorded = false;  // `record` holds the sheet's record
  ResultRecord record;
  int version = -1;
  std::vector<Finding> findings;
};

// The record of one sheet: `computer` "paper", `user` the image's name,
// answers in the file's order ('-' for a row left blank or named among the
// findings, '.' for a question of the file that this version did not ask).
// `onRoster` (when given) tells whether a student number is the roster's.
ScoredSheet ScoreSheet(const SheetReading& reading, const PaperTest& test,
                       const std::string& imageName, const LocalTime& when,
                       const std::function<bool(const std::string&)>& onRoster = {});

// The shape of the sheets of a print: the circles of each row of every
// version (the versions' sheets differ only in order: the shape of the
// widest row at each place).
SheetShape ShapeOf(const VersionsFile& orders);

}  // namespace paper
