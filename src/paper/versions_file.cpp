/*
 * Writes the versions as comma-separated lines and reads them back with every line checked against
 * those before it. Seed, digest and question count are repeated on each line, so lines from
 * different prints mixed into one file are noticed. The reader builds the versions strictly in
 * order, always adding to the last one, and stops at the first line that does not fit. ScoreSheet
 * uses the rows and question numbers as indexes, which is what the range and order checks here
 * protect.
 */
#include "paper/versions_file.h"

#include <charconv>

#include "paper/messages.h"
#include "paper/sheet_layout.h"

namespace paper {

namespace {

// Empty fields are kept: "a,,b" gives three and an empty line one. The views point into the
// caller's text and last only as long as it does.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

// 64 bits wide on every build (a long is 32 in the browser and on Windows).
bool Number(std::string_view s, long long lo, long long hi, long long& value) {
  // Ten characters are enough for the largest seed, 4294967295, and far below what would overflow
  // 64 bits.
  if (s.empty() || s.size() > 10) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole field must be used up, so "12x" fails although 12 was parsed. The value may have
  // been written even when the answer is false.
  return ec == std::errc() && end == s.data() + s.size() && value >= lo && value <= hi;
}

}  // namespace

std::string VersionsText(const VersionsFile& file) {
  std::string out(kVersionsHeader);
  out += "\r\n";
  for (const VersionOrder& v : file.versions)
    for (size_t r = 0; r < v.rows.size(); ++r) {
      std::string answers;
      // One digit per answer without a separator, so a place in the file must stay below 10. The
      // reader takes 1 to kMaxCircles.
      for (int a : v.rows[r].answers) answers += static_cast<char>('0' + a);
      out += v.name + ',' + std::to_string(v.seed) + ',' + file.testSha256 + ',' +
             std::to_string(file.questions) + ',' + std::to_string(r + 1) + ',' +
             std::to_string(v.rows[r].question) + ',' + answers + "\r\n";
    }
  return out;
}

bool ReadVersions(std::string_view text, VersionsFile& file, std::string& why, int* whyLine) {
  // Emptied first, so nothing of an earlier read remains. After a failure it may hold the lines
  // accepted so far, so the result must be checked before it is used.
  file = {};
  if (whyLine) *whyLine = 0;
  // Spreadsheet programs may put a UTF-8 byte order mark in front, and the header comparison would
  // fail on it.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t pos = 0;
  int lineNumber = 0;
  bool header = false;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line without a line end is read as well; pos then lands past the end and the loop
    // stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines are passed over but have been counted, so whyLine agrees with what an editor
    // shows.
    if (line.empty()) continue;
    if (!header) {
      if (line != kVersionsHeader) {
        why = TeacherMessage("it does not begin with the header line of a versions file");
        return false;
      }
      header = true;
      continue;
    }
    // Reports a fault of one line. The failures that return without it leave whyLine at 0, the
    // whole file.
    const auto bad = [&](const char* what) {
      why = what;
      if (whyLine) *whyLine = lineNumber;
      return false;
    };
    const std::vector<std::string_view> f = Split(line);
    if (f.size() != 7) return bad(TeacherMessage("not seven fields"));
    const int version = VersionOfName(std::string(f[0]));
    if (version < 0) return bad(TeacherMessage("no version name"));
    long long seed = 0, questions = 0, row = 0, question = 0;
    if (!Number(f[1], 0, 4294967295LL, seed)) return bad(TeacherMessage("no seed"));
    if (f[2].size() != 64) return bad(TeacherMessage("no digest of the test file"));
    if (!Number(f[3], 1, 1000, questions)) return bad(TeacherMessage("no count of questions"));
    if (file.versions.empty()) {
      file.testSha256 = std::string(f[2]);
      file.questions = static_cast<int>(questions);
    } else if (file.testSha256 != f[2] || file.questions != questions) {
      return bad(TeacherMessage("another test file than the lines before"));
    }
    // A line either opens the next version or continues the last. With two versions read, the
    // second may go on and the third may begin; the first may not come back and the fourth may not
    // come early.
    if (version == static_cast<int>(file.versions.size())) {
      file.versions.push_back({std::string(f[0]), static_cast<uint32_t>(seed), {}});
    } else if (version != static_cast<int>(file.versions.size()) - 1) {
      return bad(TeacherMessage("the versions are not in the order ก, ข, ..."));
    }
    VersionOrder& v = file.versions.back();
    if (v.seed != static_cast<uint32_t>(seed))
      return bad(TeacherMessage("another seed than the version's"));
    // Rows must come as 1, 2, 3 without a gap, because their position in the vector is later taken
    // as the row on the sheet.
    if (!Number(f[4], 1, kMaxRows, row) || row != static_cast<long long>(v.rows.size()) + 1)
      return bad(TeacherMessage("the rows of a version are not numbered 1, 2, ..."));
    if (!Number(f[5], 1, questions, question))
      return bad(TeacherMessage("no question of the file"));
    VersionRow r;
    r.question = static_cast<int>(question);
    // Marks the places already used in this row: "3124" passes, "3314" is refused at the second 3.
    // An empty field passes as a row without circles.
    bool seen[kMaxCircles + 1] = {};
    if (f[6].size() > static_cast<size_t>(kMaxCircles))
      return bad(TeacherMessage("more than five answers"));
    for (char c : f[6]) {
      const int a = c - '0';
      if (a < 1 || a > kMaxCircles || seen[a])
        return bad(TeacherMessage("the answers are not an order of their places"));
      seen[a] = true;
      r.answers.push_back(a);
    }
    // Two rows asking the same question would write to the same character of the record's answers,
    // and the later would replace the earlier.
    for (const VersionRow& other : v.rows)
      if (other.question == r.question)
        return bad(TeacherMessage("a question twice in one version"));
    v.rows.push_back(std::move(r));
  }
  // Catches an empty text as well as a header with no lines after it.
  if (!header || file.versions.empty()) {
    why = TeacherMessage("it holds no version");
    return false;
  }
  return true;
}

}  // namespace paper
