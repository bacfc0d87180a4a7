/*
 * Reads extra time for single students from a CSV roster and applies it to a test's limit.
 * ReadRosterFile supplies the bytes; ExtraTimeInRoster looks up one student and ExtraTimesOfRoster
 * lists all usable rows, both through EachRow, which finds the two columns by their header names.
 * ParseExtraTime turns a cell into either added minutes or a factor, and OwnLimitMinutes works out
 * the student's limit from it. A missing file, column or usable cell yields no extra time rather
 * than an error.
 */
#include "classroom/extra_time.h"

#include <cstdio>
#include <vector>

#include "classroom/ascii_case.h"
#include "platform/files.h"

namespace {

constexpr size_t kMostRosterBytes = 4u << 20;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The '\r' is dropped at the end only, which takes care of files with CRLF line ends.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The fields of one CSV record from `at` (RFC 4180 quotes, a quoted field may
// hold line ends); `at` moves past its line end.
std::vector<std::string> NextRecord(std::string_view text, size_t& at) {
  // Starts with one empty field, so a blank line gives a single empty field and never an empty
  // list.
  std::vector<std::string> fields(1);
  bool quoted = false;
  while (at < text.size()) {
    const char c = text[at++];
    if (quoted) {
      if (c != '"') {
        // Inside quotes, commas and line ends are plain text; a doubled quote stands for one, so
        // "a,""b""" in quotes reads as a,"b".
        fields.back().push_back(c);
      } else if (at < text.size() && text[at] == '"') {
        fields.back().push_back('"');
        ++at;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c == '\n') {
      break;
    } else {
      fields.back().push_back(c);
    }
  }
  for (std::string& f : fields) f = std::string(Trim(f));
  return fields;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Keeps the last digit, so "000" becomes "0" and not an empty text.
std::string_view WithoutLeadingZeros(std::string_view s) {
  while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
  return s;
}

// Numbers match without their leading zeros, as a spreadsheet may drop them: "00123" is "123", but
// "A01" is not "A1". Comparing text instead of values sets no bound on the length.
bool SameStudent(std::string_view a, std::string_view b) {
  if (a == b) return true;
  return AllDigits(a) && AllDigits(b) && WithoutLeadingZeros(a) == WithoutLeadingZeros(b);
}

}  // namespace

std::optional<ExtraTime> ParseExtraTime(std::string_view cell) {
  cell = Trim(cell);
  if (cell.empty()) return std::nullopt;
  ExtraTime extra;
  if (cell.front() == '+') {
    const std::string_view digits = cell.substr(1);
    // Three digits at most, checked before std::stoi so that it cannot throw on a number too
    // large.
    if (!AllDigits(digits) || digits.size() > 3) return std::nullopt;
    const int minutes = std::stoi(std::string(digits));
    if (minutes < 1 || minutes > 600) return std::nullopt;
    extra.addMinutes = minutes;
    return extra;
  }
  // A factor: digits, and at most two decimals after a point (or a comma,
  // as a Thai or European spreadsheet may write it).
  const size_t point = cell.find_first_of(".,");
  const std::string_view whole = cell.substr(0, point);
  const std::string_view part = point == std::string_view::npos ? "" : cell.substr(point + 1);
  // An empty whole part fails AllDigits, so whole[0] below always exists. ".5", "10" and "1." are
  // all refused.
  if (!AllDigits(whole) || whole.size() > 1 || part.size() > 2 ||
      (point != std::string_view::npos && !AllDigits(part)))
    return std::nullopt;
  int hundredths = (whole[0] - '0') * 100;
  // A single decimal counts as tenths: "1.5" gives 100 + 50 = 150, and "1.25" gives 100 + 20 + 5 =
  // 125.
  if (!part.empty()) hundredths += (part[0] - '0') * 10 + (part.size() > 1 ? part[1] - '0' : 0);
  if (hundredths < 100 || hundredths > 400) return std::nullopt;
  extra.factorHundredths = hundredths;
  return extra;
}

namespace {

// Calls `row(id, cell)` for each row of the roster until it returns true.
template <typename Row>
void EachRow(std::string_view bytes, Row row) {
  // A UTF-8 byte order mark would otherwise stick to the first header name and hide that column.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  size_t at = 0;
  const std::vector<std::string> header = NextRecord(bytes, at);
  int idColumn = -1, extraColumn = -1;
  for (size_t i = 0; i < header.size(); ++i) {
    if (SameTextNoCase(header[i], "student_id")) idColumn = static_cast<int>(i);
    if (SameTextNoCase(header[i], "extra_time")) extraColumn = static_cast<int>(i);
  }
  if (idColumn < 0 || extraColumn < 0) return;
  const size_t idAt = static_cast<size_t>(idColumn), extraAt = static_cast<size_t>(extraColumn);
  while (at < bytes.size()) {
    const std::vector<std::string> fields = NextRecord(bytes, at);
    // Blank lines and rows without an id are passed over; a row too short for the extra column
    // still reaches `row`, with an empty cell.
    if (idAt >= fields.size() || fields[idAt].empty()) continue;
    if (row(fields[idAt], extraAt < fields.size() ? fields[extraAt] : std::string())) return;
  }
}

}  // namespace

std::optional<ExtraTime> ExtraTimeInRoster(std::string_view bytes, std::string_view studentId) {
  std::optional<ExtraTime> found;
  if (studentId.empty()) return found;
  EachRow(bytes, [&](const std::string& id, const std::string& cell) {
    if (!SameStudent(id, studentId)) return false;
    // The first row of the student decides, even when its cell cannot be read; later rows with the
    // same id are not tried.
    found = ParseExtraTime(cell);
    return true;
  });
  return found;
}

std::vector<std::pair<std::string, std::string>> ExtraTimesOfRoster(std::string_view bytes) {
  std::vector<std::pair<std::string, std::string>> rows;
  EachRow(bytes, [&](const std::string& id, const std::string& cell) {
    if (ParseExtraTime(cell)) rows.emplace_back(id, std::string(Trim(cell)));
    // Returning false keeps EachRow going to the end, so an id listed twice appears twice.
    return false;
  });
  return rows;
}

int OwnLimitMinutes(int limitMinutes, const ExtraTime& extra, int mostMinutes) {
  if (limitMinutes <= 0) return limitMinutes;
  // Adding 99 rounds a part of a minute up in the student's favour: 45 minutes at 125 give (5625 +
  // 99) / 100 = 57. The added minutes come after the factor and are not multiplied.
  long minutes = (static_cast<long>(limitMinutes) * extra.factorHundredths + 99) / 100;
  minutes += extra.addMinutes;
  return static_cast<int>(minutes > mostMinutes ? mostMinutes : minutes);
}

std::string ReadRosterFile() {
  const std::string path = ResolveName("ROSTER.CSV");
  std::FILE* fp = std::fopen(path.c_str(), "rb");
  if (fp == nullptr) return {};
  std::string bytes;
  char chunk[8192];
  size_t got;
  while (bytes.size() < kMostRosterBytes && (got = std::fread(chunk, 1, sizeof chunk, fp)) > 0)
    bytes.append(chunk, got);
  std::fclose(fp);
  // The last chunk can carry the text past the bound, so the surplus is cut off.
  if (bytes.size() > kMostRosterBytes) bytes.resize(kMostRosterBytes);
  return bytes;
}
