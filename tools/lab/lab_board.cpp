/*
 * Keeps the room's state in memory under one mutex and writes it out as JSON. A student number is
 * first claimed for a seat, and that ownership decides later claims until Settle moves it; tests
 * at work are added by Started and taken away by a hand-in, a refusal or a settled move. Changes
 * to what the board shows raise version_, so a caller can compare versions instead of whole
 * boards. The public methods take the lock themselves and must not call one another.
 */
#include "lab_board.h"

#include <cstdio>

#include "classroom/sha256.h"

namespace lab {

namespace {

// The record lines told apart by their hashes: a record sent again, or
// found twice in a file, is one row.
constexpr size_t kMaxLinesKnown = 100000;

// Adds at the end and drops the oldest: with kMaxListed at 100, the 101st item pushes out the
// first.
template <typename T>
void Keep(std::deque<T>& list, T item) {
  list.push_back(std::move(item));
  if (list.size() > kMaxListed) list.pop_front();
}

}  // namespace

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The offset is cut off, not applied, and a text without a T comes back whole.
std::string TimeOfDay(const std::string& iso) {
  const size_t t = iso.find('T');
  return t == std::string::npos ? iso : iso.substr(t + 1, 8);
}

// The caller must hold mutex_. An unknown seat is added here, or nullptr given when kMaxSeats is
// reached. The pointer stays good while other seats are added, since a std::map doesn't move its
// elements.
Board::Seat* Board::SeatOf(const std::string& seat) {
  const auto known = seats_.find(seat);
  if (known != seats_.end()) return &known->second;
  if (seats_.size() >= kMaxSeats) return nullptr;
  return &seats_[seat];
}

// Only looks: unlike SeatOf, it doesn't use up a place for the seat.
bool Board::HasRoomFor(const std::string& seat) {
  std::lock_guard lock(mutex_);
  return seats_.count(seat) != 0 || seats_.size() < kMaxSeats;
}

Board::Claim Board::ClaimStudent(const std::string& seat, const std::string& studentId,
                                 const std::string& what, const std::string& now,
                                 std::string& ownerSeat) {
  std::lock_guard lock(mutex_);
  Seat* s = SeatOf(seat);
  if (s == nullptr) return Claim::kFull;
  ownerSeat = seat;
  // The empty number is never entered in owners_, so many seats can use it without a clash.
  if (studentId.empty()) return Claim::kTaken;
  const auto owner = owners_.find(studentId);
  if (owner != owners_.end()) {
    ownerSeat = owner->second;
    if (owner->second == seat) return Claim::kTaken;
    // The number stays with its first owner, and each further try from another seat is listed
    // again.
    Keep(clashes_, Clash{studentId, owner->second, seat, what, now});
    ++version_;
    return Claim::kOtherSeat;
  }
  // Tested after the owner, so a seat with its 40 numbers can still use those it has.
  if (s->students.size() >= kMaxStudentsPerSeat) return Claim::kFull;
  s->students.insert(studentId);
  owners_[studentId] = seat;
  return Claim::kTaken;
}

bool Board::Settle(const std::string& studentId, const std::string& seat) {
  std::lock_guard lock(mutex_);
  Seat* s = SeatOf(seat);
  if (s == nullptr ||
      (s->students.count(studentId) == 0 && s->students.size() >= kMaxStudentsPerSeat))
    return false;
  const auto owner = owners_.find(studentId);
  // Owners are entered only for seats that SeatOf has given, and seats are never removed, so the
  // lookup by the old owner finds an existing seat.
  if (owner != owners_.end() && owner->second != seat) {
    // The candidate left that seat: its test there is no longer at work.
    Seat& left = seats_[owner->second];
    left.students.erase(studentId);
    std::erase_if(left.working,
                  [&studentId](const WorkingRow& w) { return w.studentId == studentId; });
  }
  s->students.insert(studentId);
  owners_[studentId] = seat;
  // All clashes of this number go, whichever seats they name.
  std::erase_if(clashes_, [&studentId](const Clash& c) { return c.studentId == studentId; });
  ++version_;
  return true;
}

void Board::Started(const StartedNote& note, const std::string& now) {
  std::lock_guard lock(mutex_);
  Seat* s = SeatOf(note.seat);
  if (s == nullptr) return;
  // A page begins one test at a time: a test begun again replaces the one
  // not handed in.
  s->working.assign(1, WorkingRow{note.studentId, note.testFile, now});
  ++version_;
}

void Board::HandedIn(const HandIn& record) {
  std::lock_guard lock(mutex_);
  Seat* s = SeatOf(record.seat);
  if (s == nullptr) return;
  const std::string hash = Sha256Hex(record.line);
  // A line already known leaves without raising version_, as nothing on the board changes.
  if (lines_.count(hash) != 0) return;
  if (lines_.size() < kMaxLinesKnown) lines_.insert(hash);
  // Counted before the row limit is looked at: after 3001 different records the count is 3001 and
  // the rows are 3000.
  ++handedIn_;
  if (records_.size() < kMaxRecordRows) {
    RecordRow row;
    row.seat = record.seat;
    row.studentId = record.studentId;
    row.testFile = record.testFile;
    row.started = TimeOfDay(record.started);
    row.handedIn = TimeOfDay(record.ended);
    row.right = record.right;
    row.questions = record.questions;
    row.percent = record.percent;
    row.seconds = record.seconds;
    records_.push_back(std::move(row));
  }
  // The seat's test of this candidate is handed in.
  std::erase_if(s->working, [&record](const WorkingRow& w) {
    // Both must match: an older record arriving late leaves the candidate's next test at work.
    return w.studentId == record.studentId && w.testFile == record.testFile;
  });
  ++version_;
}

void Board::Refused(const std::string& seat, const std::string& studentId,
                    const std::string& testFile, const std::string& reason,
                    const std::string& now) {
  std::lock_guard lock(mutex_);
  Keep(refused_, RefusedHandIn{seat, studentId, testFile, reason, now});
  // The candidate has ended that test: refused, it is no longer at work.
  const auto known = seats_.find(seat);
  // Looked up with find, not SeatOf, so that a refusal from an unknown seat is listed without
  // taking one of the kMaxSeats places.
  if (known != seats_.end())
    std::erase_if(known->second.working, [&](const WorkingRow& w) {
      return w.studentId == studentId && w.testFile == testFile;
    });
  ++version_;
}

uint64_t Board::Version() {
  std::lock_guard lock(mutex_);
  return version_;
}

// `filesJson` and `reportsJson` go in unescaped, so each must already be a complete JSON value.
std::string Board::Json(const std::string& filesJson, const std::string& reportsJson) {
  std::lock_guard lock(mutex_);
  size_t working = 0;
  std::string rows;
  // Shared by both loops below, so the comma between the last record and the first test at work
  // comes out right.
  const auto add = [&rows](const std::string& row) { rows += (rows.empty() ? "" : ",") + row; };
  for (const RecordRow& r : records_)
    add("{\"seat\":" + JsonString(r.seat) + ",\"student\":" + JsonString(r.studentId) +
        ",\"test\":" + JsonString(r.testFile) + ",\"started\":" + JsonString(r.started) +
        ",\"handedIn\":" + JsonString(r.handedIn) + ",\"right\":" + std::to_string(r.right) +
        ",\"questions\":" + std::to_string(r.questions) + ",\"percent\":" +
        std::to_string(r.percent) + ",\"seconds\":" + std::to_string(r.seconds) + "}");
  for (const auto& [seat, s] : seats_) {
    for (const WorkingRow& w : s.working) {
      ++working;
      // A row at work has an empty handedIn and no marks, percent or seconds.
      add("{\"seat\":" + JsonString(seat) + ",\"student\":" + JsonString(w.studentId) +
          ",\"test\":" + JsonString(w.testFile) + ",\"started\":" + JsonString(w.started) +
          ",\"handedIn\":\"\"}");
    }
  }
  std::string clashes;
  for (const Clash& c : clashes_)
    clashes += (clashes.empty() ? "" : ",") + std::string("{\"student\":") +
               JsonString(c.studentId) + ",\"owner\":" + JsonString(c.ownerSeat) +
               ",\"seat\":" + JsonString(c.otherSeat) + ",\"what\":" + JsonString(c.what) +
               ",\"time\":" + JsonString(c.time) + "}";
  std::string refused;
  for (const RefusedHandIn& r : refused_)
    refused += (refused.empty() ? "" : ",") + std::string("{\"seat\":") + JsonString(r.seat) +
               ",\"student\":" + JsonString(r.studentId) + ",\"test\":" + JsonString(r.testFile) +
               ",\"reason\":" + JsonString(r.reason) + ",\"time\":" + JsonString(r.time) + "}";
  return "{\"version\":" + std::to_string(version_) + ",\"working\":" + std::to_string(working) +
         ",\"handedIn\":" + std::to_string(handedIn_) + ",\"seats\":[" + rows + "],\"clashes\":[" +
         clashes + "],\"refused\":[" + refused + "],\"files\":" + filesJson +
         ",\"reports\":" + reportsJson + "}";
}

}  // namespace lab
