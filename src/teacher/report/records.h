// The results records that khosob appends to RESULTS/<computer>.csv, read
// back for the teacher's report.
//
// A results file is UTF-8 (a byte-order mark at its start is skipped; a
// file that an editor saved again as UTF-16 is read as what it stands for),
// CSV as RFC 4180 quotes it, with the header line first; a first record
// that runs on after the header on its line is read, and said. A damaged record (too
// few fields, cut short, a field that cannot be what its column holds) is
// left out with its line; the records after it are read as usual, even when
// the damage left a quote open across line ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tst {

// The header line of a results file, field by field.
inline constexpr const char* kResultsColumns[] = {
    "format",     "started",   "ended",       "computer",  "user",
    "student_id", "test_file", "test_sha256", "questions", "right",
    "percent",    "band",      "seconds",     "answers",   "keys"};
inline constexpr int kResultsColumnCount = 15;
// Format 2 appends these to the fifteen of format 1; a file of either
// format is read, and a record of either in a file of the other.
inline constexpr const char* kResultsColumns2[] = {"resumed", "lost_seconds", "left",
                                                   "left_seconds"};
inline constexpr int kResultsColumnCount2 = 19;
// The latest format of the records this tool reads.
inline constexpr int kResultsFormat = 2;
// The `resumed` of an attempt cut short and never handed in.
inline constexpr int kNotHandedIn = -1;

// A text that many records share (the file, the test, its keys), kept once
// for the whole run.
std::string_view SharedText(std::string_view text);

struct ResultRecord {
  std::string_view source;  // shared: the file it came from, as a message names it
  int line = 0;             // the line it begins on, from 1 (the header is line 1)
  int64_t started = 0;      // seconds since 1970-01-01 UTC
  int64_t ended = 0;
  int startedOffset = 0;  // the local time's offset from UTC, in seconds
  int endedOffset = 0;
  std::string computer, user, studentId;
  std::string_view testFile, testSha256;  // shared; the hash in small hex letters
  int questions = 0, right = 0, percent = 0, band = 0;
  int64_t seconds = 0;
  // One place per question of the file, in the file's order: '1' to '5'
  // the answer chosen, '-' none, '.' a question the session did not draw.
  // In a block of memory that the records read together share (so that a
  // district's records are not a million allocations); `block` keeps it.
  std::string_view answers;
  std::shared_ptr<const char[]> block;
  std::string_view keys;  // shared; '1' to '5' the key, '-' a question without one
  // Format 2 (0 in a record of format 1): how often the attempt was resumed
  // after a cut and the time lost between, how often and how long the
  // candidate left the test.
  int resumed = 0;
  int64_t lostSeconds = 0;
  int left = 0;
  int64_t leftSeconds = 0;
};

// Something in a file that the report leaves out: line 0 stands for the
// whole file.
struct ReadNote {
  std::string source;
  int line = 0;
  std::string message;
};

// `text` with every control character (a line end, an escape that a
// terminal would act on) shown as '?': what the report prints of a file.
std::string Printable(std::string_view text);

// "FILE:LINE: message", or "FILE: message" for the whole file.
std::string NoteText(const ReadNote& note);

// Reads the records of one results file's bytes; appends to `records` and
// `notes`. A file of a later format is named in one note and gives no record.
// An attempt not handed in (a cut, then a new attempt) is no record: a note
// names it apart.
void ReadResults(std::string_view bytes, const std::string& source,
                 std::vector<ResultRecord>& records, std::vector<ReadNote>& notes);
// The same in batches, as a large file is read: in pieces at once, one
// batch each, in the order of the file.
void ReadResultsBatches(std::string_view bytes, const std::string& source,
                        std::vector<std::vector<ResultRecord>>& batches,
                        std::vector<ReadNote>& notes);
// The same with the pieces begun at `cuts` (byte offsets, each moved on to
// the next line's start): every way of cutting a file gives the batches
// and notes of reading it whole.
void ReadResultsBatchesCut(std::string_view bytes, const std::string& source,
                           const std::vector<size_t>& cuts,
                           std::vector<std::vector<ResultRecord>>& batches,
                           std::vector<ReadNote>& notes);

// "2026-01-05T09:00:12+07:00" as seconds since 1970-01-01 UTC; false for
// anything else.
bool ParseTimestamp(std::string_view text, int64_t& utcSeconds);
bool ParseTimestamp(std::string_view text, int64_t& utcSeconds, int& offsetSeconds);
// Local time as "2026-01-05 09:00".
std::string LocalTime(int64_t utcSeconds, int offsetSeconds);

}  // namespace tst
