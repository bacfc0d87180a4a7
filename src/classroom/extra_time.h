// More time for one candidate: the column `extra_time` of the class roster
// (ROSTER.CSV beside the tests, the teacher's spreadsheet saved as CSV with
// a header line naming its columns, `student_id` among them). A value is a
// factor of the time limit (`1.5`: half as long again, from 1 to 4 with at
// most two decimals) or minutes added (`+15`, from 1 to 600); empty gives
// the limit of KHOSOB.INI. It counts only with a time limit and a student
// number (student-id = yes).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ExtraTime {
  int factorHundredths = 100;  // 150 for 1.5
  int addMinutes = 0;          // 15 for +15
};

// The value of one roster cell, or nullopt for an empty or unreadable one.
std::optional<ExtraTime> ParseExtraTime(std::string_view cell);

// The extra time the roster's bytes give `studentId`: its row by the
// student_id column (a number of digits alone found without its leading
// zeros too, as a spreadsheet may drop them), nullopt without a header that
// names student_id and extra_time, without the row, or with an empty cell.
std::optional<ExtraTime> ExtraTimeInRoster(std::string_view rosterBytes,
                                           std::string_view studentId);

// Every row of the roster with a readable extra_time: its student number
// and the cell as written, in the roster's order (empty without the header's
// two columns). A lab server sends its pages these two columns alone: the
// names of the class stay on the teacher's computer.
std::vector<std::pair<std::string, std::string>> ExtraTimesOfRoster(std::string_view rosterBytes);

// The candidate's own limit in minutes: the limit stretched by a factor
// (rounded up to a whole minute) or with the minutes added, at most
// `mostMinutes`.
int OwnLimitMinutes(int limitMinutes, const ExtraTime& extra, int mostMinutes);

// The bytes of ROSTER.CSV in the current folder (its name in any case), ""
// when there is none; at most 4 MB are read.
std::string ReadRosterFile();
