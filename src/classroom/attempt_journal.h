// The journal of an attempt in progress: what a candidate has done so far,
// kept on this computer's own disk so that a power cut, a flat battery or a
// killed program costs no answer. The next start finds it and offers to go
// on where the candidate was.
//
// The journal is one small text file, written whole and sealed: a new file
// beside it, flushed to the disk, then renamed over it, so that a cut at any
// byte leaves either the old state or the new one. Between two such writes
// the countdown adds a sealed line of the clock once a second (one short
// append); a line cut short is ignored and the state before it stands.
//
// The reader takes any bytes: a file it cannot read whole is called
// unreadable, never guessed at.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where the questions and answers of one position of the attempt came from.
struct JournalPosition {
  int record = 0;            // the record of the file (from 1) shown at this position
  std::string answerPlaces;  // for each shown place 1 to 5, the file's place ("12345")
  int given = 0;             // the shown place chosen, 0 none
};

struct AttemptJournal {
  std::string testFile;    // UTF-8, as the record names it
  std::string testName;    // the name as the program holds it (display code)
  std::string testSha256;  // the test as it was loaded
  std::string folder;      // the program's folder, as the system names it
  std::string computer, user, studentId;
  std::string started;     // local time, ISO 8601 with its offset
  int64_t startedUtc = 0;  // the same in seconds since 1970 UTC
  int64_t writtenUtc = 0;  // when this state was written
  int bankSize = 0;        // the records the loader read
  std::vector<JournalPosition> positions;
  int position = 1;           // the question on the screen
  int64_t usedMs = 0;         // the time of the attempt so far, cuts not counted
  int limitMinutes = 0;       // 0: no limit
  int64_t leftMs = -1;        // with a limit, the time left; -1 without
  int resumed = 0;            // how often the attempt was resumed already
  int64_t lostSeconds = 0;    // the time between the cuts and the resumes so far
  std::string answers, keys;  // the record's columns of the answers so far
};

// The journal's bytes: the state, then its seal.
std::string JournalBytes(const AttemptJournal& journal);
// One line of the clock, appended between two writes of the whole state.
std::string JournalClockLine(int64_t usedMs, int64_t leftMs, int64_t writtenUtc);

enum class JournalRead {
  kWhole,       // `journal` holds the last whole state
  kUnreadable,  // not a journal, or damaged in its sealed part
};
JournalRead ReadJournal(std::string_view bytes, AttemptJournal& journal);

// The number of positions answered.
int AnsweredCount(const AttemptJournal& journal);

// --- Files ---------------------------------------------------------------------

// The folders a journal may live in, on this computer's own disk: the
// user's data folder ($XDG_DATA_HOME/khosob/journal, on Windows
// %LOCALAPPDATA%\khosob\journal), then the program's own "pending" folder.
std::vector<std::string> JournalFolders();
// The journal's file names for the program's folder `folder` on the
// computer `computer`, most often the first: the next ones are for a second
// program running in the same folder at the same time.
std::vector<std::string> JournalFileNames(std::string_view folder, std::string_view computer);
// The name of an attempt that a lab server moved to this seat from another
// (its page puts it in the program's "pending" folder before the start).
inline constexpr std::string_view kMovedJournalName = "attempt-moved.jnl";

// The lock that says a journal's attempt is alive in a program now: held
// from the attempt's start to its end, and let go by the system when the
// program dies, however it dies.
struct JournalLock {
  std::intptr_t handle = -1;
};
// Takes the lock of the journal at `path` (beside it, PATH.lock; its folder
// made when missing). False when another program holds it, or it cannot be
// had.
bool TakeJournalLock(const std::string& path, JournalLock& lock);
void ReleaseJournalLock(JournalLock& lock);
// True when a program holds the journal's lock now.
bool JournalInUse(const std::string& path);

// Writes `bytes` as the whole journal at `path`: into PATH.new, flushed,
// then renamed over PATH (the folder made when missing). False when it could
// not be written; the journal before it stands.
bool WriteJournalFile(const std::string& path, std::string_view bytes);
// Appends a clock line to the journal at `path` (not flushed: the next whole
// write is). False when it could not be written.
bool AppendJournalLine(const std::string& path, std::string_view line);
// Reads the journal at `path`; false when there is none or it cannot be read.
bool ReadJournalFile(const std::string& path, std::string& bytes);
// Removes the journal (and a new one left half written beside it) and, when
// `lock` is given and held, its lock file, then lets the lock go.
void RemoveJournalFile(const std::string& path, JournalLock* lock = nullptr);

// --- Times -----------------------------------------------------------------------

// Seconds since 1970 UTC of a local date and time with its offset.
int64_t UtcSecondsOf(int year, int month, int day, int hour, int minute, int second,
                     int utcOffsetMinutes);
