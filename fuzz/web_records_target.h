// A results file of any bytes chosen on the teacher's page: the tests its
// records name are listed, and the file kept to each of them holds nothing
// but whole lines of the file, in their order, and nothing of a file that
// holds no record.
#pragma once

#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "hosts/web/page_records.h"

namespace fuzzsupport {

// True when every line of `kept` is, in order, a line of `bytes`.
inline bool LinesOf(std::string_view kept, std::string_view bytes) {
  size_t at = 0;
  for (size_t start = 0; start < kept.size();) {
    size_t end = kept.find('\n', start);
    end = end == std::string_view::npos ? kept.size() : end + 1;
    const std::string_view line = kept.substr(start, end - start);
    for (;;) {
      if (at >= bytes.size()) return false;
      size_t next = bytes.find('\n', at);
      next = next == std::string_view::npos ? bytes.size() : next + 1;
      const bool same = bytes.substr(at, next - at) == line;
      at = next;
      if (same) break;
    }
    start = end;
  }
  return true;
}

inline int FuzzWebRecords(const uint8_t* data, size_t size) {
  const std::string_view bytes = Bytes(data, size);
  const std::vector<teacherpage::RecordedTest> tests = teacherpage::TestsRecorded(bytes);
  teacherpage::TestsRecordedJson(tests);
  if (tests.empty()) {
    FUZZ_CHECK(teacherpage::KeepRecordsOf(bytes, "T.TST", std::string(64, 'a')) == bytes);
    return 0;
  }
  for (const teacherpage::RecordedTest& t : tests) {
    const std::string kept = teacherpage::KeepRecordsOf(bytes, t.file, t.sha);
    FUZZ_CHECK(LinesOf(kept, bytes));
  }
  return 0;
}

}  // namespace fuzzsupport
