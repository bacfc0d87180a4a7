// The teacher's page's report part reads the results files chosen as
// khosob-tst report reads them: which tests their records name (for the
// choice of the test to report on), and a file without the records of the
// other tests (what the report is then run on).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace teacherpage {

struct RecordedTest {
  std::string file;  // as the records name it
  std::string sha;   // the content's SHA-256, in small hex letters
  int records = 0;
  std::string keys;  // as recorded: those of its record with the most places
};

// The tests named by the records of one results file, in the order of their
// first record; a name in any case is one test.
std::vector<RecordedTest> TestsRecorded(std::string_view bytes);

// `bytes` without the records of every test but `file` (in any case) of
// content `sha`: the header, the records of that test and every line that is
// no record (a damaged one, which the report then names) stay as they are.
// A file the reader finds no line of is given back whole.
std::string KeepRecordsOf(std::string_view bytes, std::string_view file, std::string_view sha);

// TestsRecorded as JSON: [{"file", "sha", "records", "keys"}].
std::string TestsRecordedJson(const std::vector<RecordedTest>& tests);

}  // namespace teacherpage
