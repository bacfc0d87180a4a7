// The class roster a teacher keeps in a spreadsheet, saved as CSV:
// student_id,name,class (UTF-8, with or without a byte-order mark, or
// TIS-620 / Windows-874 as a Thai spreadsheet saves "CSV"; with or without
// that header line).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "teacher/report/records.h"

namespace tst {

// True for a student number of digits alone (not empty).
bool AllDigits(std::string_view s);

struct RosterEntry {
  std::string id;  // as the roster writes it
  std::string name;
  std::string className;
};

struct Roster {
  std::unordered_map<std::string, RosterEntry> byId;
  std::vector<const RosterEntry*> order;  // the entries in the roster's order
  bool fromTis620 = false;                // the file was read as TIS-620
  bool given = false;                     // a roster was read
  // The entry of a student number, or nullptr. A number of digits only is
  // found without its leading zeros too, as a spreadsheet may drop them.
  const RosterEntry* Find(std::string_view studentId) const;
  Roster() = default;
  Roster(const Roster&) = delete;  // `order` points into `byId`
  Roster& operator=(const Roster&) = delete;
};

// Reads the roster's bytes into `roster`; a line it cannot use goes into
// `notes` with its line.
void ReadRoster(std::string_view bytes, const std::string& source, Roster& roster,
                std::vector<ReadNote>& notes);

}  // namespace tst
