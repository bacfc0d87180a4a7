// The room as the board shows it, kept in memory while the server runs: one
// row for each record handed in and one for each seat at work, the student
// numbers and the seats they began on, the clashes between them, and the
// hand-ins the server refused. Everything it keeps is bounded: a room's
// seats, a few candidates in turn on each, the latest refusals.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "lab_request.h"

namespace lab {

// The most seats a server takes: a school's computer rooms, not a city.
inline constexpr size_t kMaxSeats = 300;
// The most records the board keeps a row for; the counts go on beyond.
inline constexpr size_t kMaxRecordRows = 3000;
// The most student numbers a seat may begin tests with in one run of the
// server (candidates in turn on one computer).
inline constexpr size_t kMaxStudentsPerSeat = 40;
// The clashes and refused hand-ins listed, the latest ones.
inline constexpr size_t kMaxListed = 100;

struct RecordRow {
  std::string seat;
  std::string studentId;
  std::string testFile;
  std::string started;   // HH:MM:SS
  std::string handedIn;  // HH:MM:SS
  int right = 0, questions = 0, percent = 0;
  long seconds = 0;
};

struct WorkingRow {
  std::string studentId;
  std::string testFile;
  std::string started;  // HH:MM:SS
};

// A student number that a seat tried to use while another seat holds it.
struct Clash {
  std::string studentId;
  std::string ownerSeat;  // where the number began
  std::string otherSeat;  // where it came from again
  std::string what;       // "note" or "record"
  std::string time;       // HH:MM:SS
};

struct RefusedHandIn {
  std::string seat;
  std::string studentId;
  std::string testFile;
  std::string reason;
  std::string time;  // HH:MM:SS
};

class Board {
 public:
  enum class Claim {
    kTaken,      // the number is this seat's (now or from before)
    kOtherSeat,  // another seat began with it: a clash, listed
    kFull,       // the server takes no more seats, or the seat no more numbers
  };
  // Whether `seat` may use `studentId` ("" always may); a number no seat has
  // yet becomes this seat's. `ownerSeat` gets the seat that holds it.
  Claim ClaimStudent(const std::string& seat, const std::string& studentId, const std::string& what,
                     const std::string& now, std::string& ownerSeat);
  // The teacher settles a clash: `studentId` is `seat`'s from now on (the
  // candidate moved to another computer), its clashes leave the list.
  // False when the server takes no more seats or numbers of that seat.
  bool Settle(const std::string& studentId, const std::string& seat);
  // True when `seat` is known or there is room for one more.
  bool HasRoomFor(const std::string& seat);

  // The note that a test began on a seat, at `now` (HH:MM:SS).
  void Started(const StartedNote& note, const std::string& now);
  // A record written (or found written): one row, however often it comes.
  void HandedIn(const HandIn& record);
  // A hand-in the server refused, with its reason.
  void Refused(const std::string& seat, const std::string& studentId, const std::string& testFile,
               const std::string& reason, const std::string& now);

  // The board as JSON: {"version":N,"working":N,"handedIn":N,"seats":[...] (one row per record,
  // then one per test at work), "clashes":[...],"refused":[...]}, with `files` (the results files
  // to download) and `reports` (the reports the records give) added as given.
  std::string Json(const std::string& filesJson, const std::string& reportsJson);
  uint64_t Version();

 private:
  struct Seat {
    std::vector<WorkingRow> working;  // tests begun and not handed in
    std::set<std::string> students;   // the numbers it began with
  };
  Seat* SeatOf(const std::string& seat);

  std::mutex mutex_;
  uint64_t version_ = 0;
  std::map<std::string, Seat> seats_;
  std::map<std::string, std::string> owners_;  // student number -> seat
  std::vector<RecordRow> records_;
  std::set<std::string> lines_;  // the record lines counted, each once
  size_t handedIn_ = 0;
  std::deque<Clash> clashes_;
  std::deque<RefusedHandIn> refused_;
};

// `text` as a JSON string, quotes included.
std::string JsonString(const std::string& text);
// The time of day of an ISO time (2026-01-05T09:00:12+07:00 -> 09:00:12).
std::string TimeOfDay(const std::string& iso);

}  // namespace lab
