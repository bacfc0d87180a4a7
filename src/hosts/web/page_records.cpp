/*
 * Tells which tests a results file has records of, and cuts the file down to the records of one.
 * TestsRecorded and KeepRecordsOf both parse with tst::ReadResults and compare with SameTest, so
 * an entry of the list selects the very records that were counted for it. KeepRecordsOf copies the
 * original bytes rather than writing records anew.
 */
#include "hosts/web/page_records.h"

#include <map>

#include "hosts/web/json_text.h"
#include "teacher/report/records.h"

namespace teacherpage {
namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool SameTest(std::string_view file, std::string_view sha, std::string_view otherFile,
              std::string_view otherSha) {
  // The name matches in any case but the hash exactly: a test edited under the same name counts as
  // another test.
  return sha == otherSha && Upper(file) == Upper(otherFile);
}

}  // namespace

std::vector<RecordedTest> TestsRecorded(std::string_view bytes) {
  std::vector<tst::ResultRecord> records;
  std::vector<tst::ReadNote> notes;
  tst::ReadResults(bytes, "results", records, notes);
  std::vector<RecordedTest> tests;
  for (const tst::ResultRecord& r : records) {
    // Looked up anew for each record, because push_back may move the vector's elements.
    RecordedTest* found = nullptr;
    for (RecordedTest& t : tests)
      if (SameTest(t.file, t.sha, r.testFile, r.testSha256)) found = &t;
    if (found == nullptr) {
      tests.push_back({std::string(r.testFile), std::string(r.testSha256), 0, {}});
      found = &tests.back();
    }
    ++found->records;
    // Strictly longer, so among keys of equal length the first record's stay.
    if (r.keys.size() > found->keys.size()) found->keys = std::string(r.keys);
  }
  return tests;
}

std::string KeepRecordsOf(std::string_view bytes, std::string_view file, std::string_view sha) {
  std::vector<tst::ResultRecord> records;
  std::vector<tst::ReadNote> notes;
  tst::ReadResults(bytes, "results", records, notes);
  // Where each record and each line the reader names begins, and whether
  // what begins there goes: a record of another test runs on over the
  // lines up to the next beginning (a quoted field may hold line ends).
  std::map<int, bool> goes;
  for (const tst::ResultRecord& r : records)
    goes[r.line] = !SameTest(r.testFile, r.testSha256, file, sha);
  // emplace leaves an existing entry alone, so where a record and a note name the same line, the
  // record decides.
  for (const tst::ReadNote& n : notes)
    if (n.line > 0) goes.emplace(n.line, false);
  std::string kept;
  kept.reserve(bytes.size());
  bool going = false;
  int line = 1;
  for (size_t start = 0; start < bytes.size(); ++line) {
    size_t end = bytes.find('\n', start);
    // The line end belongs to its line, so kept lines keep theirs unchanged.
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    if (const auto at = goes.find(line); at != goes.end()) going = at->second;
    if (!going) kept.append(bytes.substr(start, end - start));
    start = end;
  }
  return kept;
}

std::string TestsRecordedJson(const std::vector<RecordedTest>& tests) {
  std::string out = "[";
  for (size_t i = 0; i < tests.size(); ++i) {
    if (i) out += ',';
    out += "{\"file\":";
    AppendJsonString(out, tests[i].file);
    out += ",\"sha\":";
    AppendJsonString(out, tests[i].sha);
    out += ",\"records\":" + std::to_string(tests[i].records) + ",\"keys\":";
    AppendJsonString(out, tests[i].keys);
    out += '}';
  }
  return out + "]";
}

}  // namespace teacherpage
