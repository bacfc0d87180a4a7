// The results record: one line for every finished session, appended to
// RESULTS/<computer>.csv so that a result outlasts the screen.
//
// The file is UTF-8 CSV as RFC 4180 quotes it (CR LF line ends), begun with
// a byte-order mark and the header line, and only ever appended to: each
// record is built whole, then written with one append under an exclusive
// lock and flushed to the disk before the program goes on. Many computers
// may write into one shared folder at once, even under the same host name:
// every record arrives whole. A record cut short by a power failure (no line
// end) is left as it is; the next writer puts a line end first, so that the
// damage stays on that one line.
//
// The writer uses the system's file calls itself, never the program's DOS
// file services: a failure here reaches no critical-error handler and no
// I/O result; it only comes back as false, for the results screen's notice.
#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"

// The columns of one record, in the order of the header.
struct ResultRecord {
  LocalTime started;
  LocalTime ended;
  std::string computer;   // the host name as it is
  std::string user;       // the login name
  std::string studentId;  // "" unless the program asked for it
  std::string testFile;   // as the header shows it
  std::string testSha256;
  int questions = 0;
  int right = 0;
  int percent = 0;
  int band = 5;
  long seconds = 0;
  std::string answers;  // one character per question, in the order of the file
  std::string keys;
};

// The first line of every results file, without its line end.
inline constexpr std::string_view kResultsHeader =
    "format,started,ended,computer,user,student_id,test_file,test_sha256,questions,right,"
    "percent,band,seconds,answers,keys";
// The value of the `format` column.
inline constexpr int kResultsFormat = 1;

// A field as RFC 4180 writes it: in double quotes (each one inside doubled)
// when it holds a comma, a double quote, a CR or an LF; else as it is.
std::string CsvField(std::string_view value);
// The record as one CSV line, ending in CR LF.
std::string RecordLine(const ResultRecord& record);
// A local time as ISO 8601 to the second with its offset: 2026-01-05T09:00:12+07:00.
std::string IsoLocalTime(const LocalTime& t);
// `t` moved back by `seconds` (the offset kept): the start of a session from
// its end and the elapsed time that the results screen shows.
LocalTime SecondsEarlier(const LocalTime& t, long seconds);

// The file name for a computer: its host name with every character but the
// ASCII letters, digits, '-' and '_' dropped (case kept), "computer" when
// nothing is left, and ".csv".
std::string ResultsFileName(std::string_view hostName);

// Appends `line` (a whole record with its line end) to the results file of
// `hostName` in `folder` (relative to the current folder, or absolute). The
// folder itself is made when it is missing (not the folders above it: a share
// that is not mounted must not turn into a local folder); an existing folder
// and an existing file of that name in any case are the ones used. `savedPath` receives the path
// written. False when the record could not be written whole and flushed; a
// part written before a failure is taken back.
bool AppendResultLine(const std::string& folder, std::string_view hostName, std::string_view line,
                      std::string* savedPath = nullptr);
