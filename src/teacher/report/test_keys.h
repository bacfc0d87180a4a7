// The keys of a test file as its records write them, and records scored by
// them: a report made with the test beside it takes the test's own keys,
// never what a record says they are.
#pragma once

#include <string>
#include <vector>

#include "teacher/report/records.h"

namespace tst {

// One place per record of the file, in its order, as a question bank is
// read (up to 1,000): '1' to '5' the key, '-' none. "" when the file cannot
// be read or holds no question. Reads through the program's own loader.
std::string KeysOfTestFile(const std::string& path);

// The test's keys as a record of it holds them: all of them, or the first
// 50 of a larger file (a session without a draw reads no more); "" when a
// record of `places` questions cannot be of this test.
std::string KeysForRecord(const std::string& testKeys, size_t places);

// Gives every record of content `sha` the test's keys: a record whose keys
// differ has its right answers, percent and band worked out again from its
// answers, with a note; one that cannot be of the test (another number of
// questions) is left out, with a note.
void ScoreByTestKeys(std::vector<std::vector<ResultRecord>>& batches, const std::string& sha,
                     const std::string& testKeys, std::vector<ReadNote>& notes);

}  // namespace tst
