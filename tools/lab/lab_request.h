// What a candidate's page sends to the lab server, read from the bytes of a
// request body: a record handed in, and the short note that a test began.
//
// Both come as an HTML form (application/x-www-form-urlencoded): `token`
// (the page token the server gave), `seat` (the computer's name in the
// room), and `record` (one results line, as the program writes it) or
// `test` and `student` (the note). Nothing here touches a file or the
// network; the server checks the test against the ones it serves.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classroom/records.h"

namespace lab {

// The largest record line taken, its line end included.
inline constexpr size_t kMaxRecordBytes = 64 * 1024;
// The largest request body taken: a record and the form around it.
inline constexpr size_t kMaxBodyBytes = 3 * kMaxRecordBytes + 1024;
// The longest seat name.
inline constexpr size_t kMaxSeatLength = 32;

// The longest student number: the program's field takes ten letters or
// digits.
inline constexpr size_t kMaxStudentIdLength = 10;

// The fields of a form body; nullopt when it is not one (a bad %-escape, a
// field without '=', a field named twice).
std::optional<std::map<std::string, std::string>> ParseForm(std::string_view body);

// True when `seat` is a name the records writer keeps as it is: 1 to 32
// ASCII letters, digits, '-' and '_'. Anything else (a path, a dot, a blank)
// is refused, never cleaned into another seat's name.
bool SeatIsClean(std::string_view seat);

// True when `id` is a student number the program's field can give: at most
// ten ASCII letters and digits ("" when none was asked for). Anything else
// (a formula for a spreadsheet, a line end) did not come from the program.
bool StudentIdIsClean(std::string_view id);

// The percent and the band of the results screen, as the program works them
// out from the right answers.
int ScorePercent(int right, int questions);
int ScoreBand(int percent);

// The columns of a record line (CR LF at its end); nullopt unless it is
// exactly one line of the results format as the program writes it: 19
// fields, quoted only where a field needs it.
std::optional<std::vector<std::string>> SplitRecordLine(std::string_view line);

// "2026-01-05T09:00:12+07:00" as a local time with its offset; nullopt for
// anything else.
std::optional<LocalTime> ParseIsoLocalTime(std::string_view text);

// A record handed in: the record, and its line exactly as the records
// writer writes that record (RecordLine(record) == line).
struct HandIn {
  std::string token;
  std::string seat;
  ResultRecord record;
  std::string line;
  std::string started, ended;
  std::string studentId;
  std::string testFile;
  std::string testSha256;
  int questions = 0, right = 0, percent = 0;
  long seconds = 0;
};

// The note that a test began on a seat.
struct StartedNote {
  std::string token;
  std::string seat;
  std::string testFile;
  std::string studentId;
};

// Either what was read, or why not, in one line of English for the log and
// the page.
template <typename T>
struct Parsed {
  std::optional<T> value;
  std::string refusal;
};

Parsed<HandIn> ParseHandIn(std::string_view body);

// Whether a teacher's page is in Thai, by the browser's Accept-Language:
// English only when the browser puts it before Thai.
bool ThaiWanted(const std::string& acceptLanguage);
Parsed<StartedNote> ParseStartedNote(std::string_view body);

}  // namespace lab
