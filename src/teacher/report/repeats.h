// A candidate counts once in a test's report: of two records of one student
// number the first (the session that began first) counts, and a record
// that stands twice byte for byte (delivered twice after a crash, whatever
// its student number) counts once.
#pragma once

#include <vector>

#include "teacher/report/records.h"

namespace tst {

struct Repeat {
  const ResultRecord* left = nullptr;  // the record left out
  const ResultRecord* kept = nullptr;  // the one that counts
  bool identical = false;              // the very same record twice
};

// The records that count, in their order, and the ones left out (in the
// order of the class list). `classOrder`, when given, gets the records that
// count in the class list's order (ClassOrder).
std::vector<const ResultRecord*> FirstOfEach(
    const std::vector<const ResultRecord*>& records, std::vector<Repeat>& repeats,
    std::vector<const ResultRecord*>* classOrder = nullptr);

// True when two records hold the same fields (the same line of a results
// file, as the program wrote it).
bool SameRecord(const ResultRecord& a, const ResultRecord& b);

}  // namespace tst
