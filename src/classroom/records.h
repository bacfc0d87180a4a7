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
// A record that cannot reach its folder (the share away, a lock held
// elsewhere past its time, a read-only or full disk) is kept on this
// computer in a pending file of the same form, and delivered into that
// folder, and no other, at the next start or hand-in that finds it
// writable: the pending folder holds one folder for each results folder
// (named by its absolute path), so that a later run in another folder, with
// other settings, leaves them where they are.
//
// The writer uses the system's file calls itself (record_io.h), never the program's DOS
// file services: a failure here reaches no critical-error handler and no
// I/O result; it only comes back as false, for the results screen's notice.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
  // How often the attempt was resumed after a cut, or kNotHandedIn for an
  // attempt cut short that the candidate chose not to go on with.
  int resumed = 0;
  long lostSeconds = 0;  // the time between the cuts and the resumes, not in `seconds`
  // How often and how long the candidate left the test.
  int left = 0;
  long leftSeconds = 0;
};
// The `resumed` of an attempt cut short and never handed in: the report
// lists it apart and scores it not.
inline constexpr int kNotHandedIn = -1;

// The first line of every results file, without its line end.
inline constexpr std::string_view kResultsHeader =
    "format,started,ended,computer,user,student_id,test_file,test_sha256,questions,right,"
    "percent,band,seconds,answers,keys,resumed,lost_seconds,left,left_seconds";
// The header of format 1, which files written before begin with: a header
// all the same wherever one is looked for.
inline constexpr std::string_view kResultsHeaderFormat1 =
    "format,started,ended,computer,user,student_id,test_file,test_sha256,questions,right,"
    "percent,band,seconds,answers,keys";
// The value of the `format` column: 2 adds the last four columns to the
// fifteen of format 1, whose meaning stays.
inline constexpr int kResultsFormat = 2;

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

// The results folder as the program found it when it started: the folder
// itself, or the folder above it when the results folder is still to be
// made, and the file system that one lay on. A record is written only into
// the same file system: a share that went away meanwhile must not turn into
// a folder of the local disk.
struct ResultsFolder {
  std::string path;          // as the settings give it
  bool found = false;        // the folder, or the one above it, was there
  std::uint64_t device = 0;  // the file system it was found on
};
ResultsFolder FindResultsFolder(const std::string& path);

// The folders where the records of this computer are kept when their folder
// cannot take them: "pending" in the current folder, then
// $XDG_DATA_HOME/khosob/pending (~/.local/share/khosob/pending; on Windows
// %LOCALAPPDATA%\khosob\pending).
std::vector<std::string> PendingFolders();

// The folder within `pendingFolder` that keeps the records meant for the
// results folder `resultsFolder`.
std::string KeptFolderFor(const std::string& pendingFolder, const std::string& resultsFolder);

// How a record is written: where it is kept when its folder cannot take it,
// how long a lock held by another computer is waited for, and how the wait
// passes.
struct RecordWriting {
  // The folders of records kept on this computer, tried in this order: the
  // program's own "pending" folder, then the user's data folder. Empty:
  // nothing is kept.
  std::vector<std::string> pendingFolders = PendingFolders();
  // A lock held elsewhere is waited for this long, then given up.
  int lockWaitMs = 10000;
  // Lets `ms` milliseconds pass between two tries for a lock: the program
  // waits through its own clock, so that the screen stays as it is; by
  // default the thread sleeps.
  std::function<void(int ms)> pause;
};

enum class RecordFate {
  kSaved,    // in the results folder
  kPending,  // kept on this computer, to be delivered later
  kLost,     // neither: only the screen shows the result
};
struct RecordOutcome {
  RecordFate fate = RecordFate::kLost;
  std::string path;  // the file written
};

// Writes one finished session's record into `folder` (the results file of
// the record's computer), and when that cannot be done (the folder away or
// on another file system, a lock not had in time, a read-only or full disk,
// a results file that is no regular file) into the pending file of the
// first pending folder that takes it (in the folder it keeps for `folder`:
// `path` names the file written). The one call of every program that
// keeps records.
RecordOutcome WriteRecord(const ResultRecord& record, const ResultsFolder& folder,
                          const RecordWriting& how = {});

// Moves the records kept on this computer for `folder` (and those of an
// older version, which noted no folder) into it: each pending file
// is appended whole to the results file of its name (under that file's
// lock) and only then cut back to its header, so that a failure between
// the two leaves a record twice but never loses it. Nothing moves while the folder cannot
// be written. The paths of the files changed (each results file written,
// then the pending file cut back) go to `written`.
// Returns the number of records still pending.
int DeliverPending(const ResultsFolder& folder, const RecordWriting& how = {},
                   std::vector<std::string>* written = nullptr);

// The number of records in the pending files of `pendingFolders`.
int CountPending(const std::vector<std::string>& pendingFolders = PendingFolders());

// Appends `line` (a whole record with its line end) to the results file of
// `hostName` in `folder` (relative to the current folder, or absolute). The
// folder itself is made when it is missing (not the folders above it: a share
// that is not mounted must not turn into a local folder); an existing folder
// and an existing file of that name in any case are the ones used. A results
// file that is a symbolic link, a pipe or anything but a regular file is
// refused. `savedPath` receives the path written. False when the record could
// not be written whole and flushed; a part written before a failure is taken
// back.
bool AppendResultLine(const std::string& folder, std::string_view hostName, std::string_view line,
                      std::string* savedPath = nullptr, const RecordWriting& how = {});
