// The attempts in progress on the seats, as their pages send them (the
// attempt's journal, every few seconds while a test runs): when a computer
// dies, the teacher moves its attempt to a spare seat on the board
// (ย้ายไปเครื่อง…), and that seat's page takes it up at its next start. Kept
// in memory while the server runs; a journal is the program's own file,
// read by its own reader before it is taken.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lab {

// The largest journal taken (a test of 50 questions writes some 2 KB).
inline constexpr size_t kMaxJournalBytes = 64 * 1024;

class Attempts {
 public:
  // The seat's latest journal; "" when its attempt ended (handed in).
  void Note(const std::string& seat, std::string journal);
  // Moves the attempt of `from` to `to`: false when `from` has none, or `to`
  // has an attempt of its own. `studentId` gets the attempt's number.
  bool Move(const std::string& from, const std::string& to, std::string& studentId);
  // What a seat's page finds at its start: the journal moved to it (given
  // once), or nothing.
  std::optional<std::string> TakeMovedTo(const std::string& seat);
  // True (once) when the seat's own attempt was moved away: its page forgets
  // its journal, so that one record arrives.
  bool TakeMovedAway(const std::string& seat);
  // The seats with an attempt in progress, by name.
  std::vector<std::string> Seats();

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> latest_, movedTo_;
  std::set<std::string> movedAway_;
};

// The journal of a page's form (`journal`), when it is one the program's
// reader reads whole, or "" (the attempt ended); nullopt for anything else.
std::optional<std::string> JournalOfForm(const std::string& journal);

}  // namespace lab
