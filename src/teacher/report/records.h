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

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// Such a text as a record holds it: only where it is kept (a district's
// records are a million), read as the text itself.
class Shared {
 public:
  Shared() = default;
  Shared(std::string_view text);  // keeps it in the pool (SharedText)
  Shared(const std::string& text) : Shared(std::string_view(text)) {}
  Shared(const char* text) : Shared(std::string_view(text)) {}
  operator std::string_view() const { return view(); }
  std::string_view view() const {
    return number_ != 0 ? std::string_view(*Text(number_)) : std::string_view();
  }
  const char* data() const { return view().data(); }
  size_t size() const { return view().size(); }
  bool empty() const { return view().empty(); }
  char operator[](size_t i) const { return view()[i]; }
  auto begin() const { return view().begin(); }
  auto end() const { return view().end(); }
  std::string_view substr(size_t at, size_t n = std::string_view::npos) const {
    return view().substr(at, n);
  }
  friend bool operator==(const Shared& a, const Shared& b) {
    return a.number_ == b.number_ || a.view() == b.view();
  }
  friend bool operator==(const Shared& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const Shared& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const Shared& a, const char* b) { return a.view() == b; }
  // The order of the texts (the browser's library has no <=> for them).
  friend bool operator<(const Shared& a, const Shared& b) { return a.view() < b.view(); }
  friend bool operator<(const Shared& a, std::string_view b) { return a.view() < b; }
  friend bool operator<(std::string_view a, const Shared& b) { return a < b.view(); }

 private:
  static const std::string* Text(uint32_t number);
  uint32_t number_ = 0;  // 0 none, else the pool's number for the text
};

// A block of memory that the records read together share (so that a
// district's records are not a million allocations), let go of with the
// last record that holds it. One pointer: a million records each hold one.
class SharedBlock {
 public:
  SharedBlock() = default;
  static SharedBlock Make(size_t size);  // `size` bytes, uninitialised
  SharedBlock(const SharedBlock& other) noexcept : head_(other.head_) {
    if (head_ != nullptr) head_->holders.fetch_add(1, std::memory_order_relaxed);
  }
  SharedBlock(SharedBlock&& other) noexcept : head_(other.head_) { other.head_ = nullptr; }
  SharedBlock& operator=(SharedBlock other) noexcept {
    std::swap(head_, other.head_);
    return *this;
  }
  ~SharedBlock() { Release(); }
  char* data() const { return head_ != nullptr ? reinterpret_cast<char*>(head_ + 1) : nullptr; }
  bool empty() const { return head_ == nullptr; }
  // How many hold the block (0 for none).
  size_t holders() const {
    return head_ != nullptr ? head_->holders.load(std::memory_order_relaxed) : 0;
  }

 private:
  struct alignas(std::max_align_t) Head {
    std::atomic<size_t> holders{1};
  };
  void Release() noexcept;
  Head* head_ = nullptr;
};

// A district's records are a million: the numbers are held in the fewest
// bytes that the reader lets them take.
struct ResultRecord {
  Shared source;          // the file it came from, as a message names it
  int line = 0;           // the line it begins on, from 1 (the header is line 1)
  int startedOffset = 0;  // the local time's offset from UTC, in seconds
  Shared keys;            // '1' to '5' the key, '-' a question without one
  int64_t started = 0;    // seconds since 1970-01-01 UTC
  int64_t ended = 0;
  int endedOffset = 0;
  int32_t seconds = 0;  // at most a day
  // Format 2 (0 in a record of format 1): the time lost between a cut and
  // the resume, and the time the candidate was away from the test.
  int32_t lostSeconds = 0, leftSeconds = 0;
  // questions at most 1000, right at most questions, percent 0 to 100,
  // band 1 to 5; format 2: how often the attempt was resumed after a cut
  // and how often the candidate left the test.
  int16_t questions = 0, right = 0, percent = 0, band = 0;
  int16_t resumed = 0, left = 0;
  Shared computer, user;        // a room has few of each
  Shared testFile, testSha256;  // the hash in small hex letters
  std::string_view studentId;   // in `block`, beside the answers
  // One place per question of the file, in the file's order: '1' to '5'
  // the answer chosen, '-' none, '.' a question the session did not draw.
  // In a block of memory that the records read together share (so that a
  // district's records are not a million allocations); `block` keeps it.
  std::string_view answers;
  SharedBlock block;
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
// `done`, when given, is told of each piece of `bytes` once it is read,
// so that the caller may let go of its memory.
void ReadResultsBatchesCut(std::string_view bytes, const std::string& source,
                           const std::vector<size_t>& cuts,
                           std::vector<std::vector<ResultRecord>>& batches,
                           std::vector<ReadNote>& notes,
                           const std::function<void(std::string_view)>* done = nullptr);
// The same as a stream: in pieces of a few megabytes, one core's at a
// time each, `done` told of each piece read (the records hold nothing of
// the bytes). A piece whose end falls inside a record spanning lines
// makes the file read whole, as ReadResultsBatches does.
void ReadResultsStream(std::string_view bytes, const std::string& source,
                       std::vector<std::vector<ResultRecord>>& batches,
                       std::vector<ReadNote>& notes,
                       const std::function<void(std::string_view)>& done);

// "2026-01-05T09:00:12+07:00" as seconds since 1970-01-01 UTC; false for
// anything else.
bool ParseTimestamp(std::string_view text, int64_t& utcSeconds);
bool ParseTimestamp(std::string_view text, int64_t& utcSeconds, int& offsetSeconds);
// Local time as "2026-01-05 09:00".
std::string LocalTime(int64_t utcSeconds, int offsetSeconds);

}  // namespace tst
