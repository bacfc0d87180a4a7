/*
 * Keeps each seat's latest journal and hands it over when an attempt moves: Move takes it out of
 * latest_, leaves it for the new seat and marks the old one, and each seat collects its part once.
 * One mutex covers all three containers, so a move is seen whole or not at all.
 */
#include "lab_attempts.h"

#include "classroom/attempt_journal.h"

namespace lab {

void Attempts::Note(const std::string& seat, std::string journal) {
  std::lock_guard lock(mutex_);
  if (journal.empty())
    latest_.erase(seat);
  else
    latest_[seat] = std::move(journal);
}

bool Attempts::Move(const std::string& from, const std::string& to, std::string& studentId) {
  std::lock_guard lock(mutex_);
  const auto it = latest_.find(from);
  if (from == to || it == latest_.end() || latest_.count(to) != 0) return false;
  AttemptJournal journal;
  // A journal that doesn't read whole is moved all the same; `studentId` then keeps what the
  // caller put in it.
  if (ReadJournal(it->second, journal) == JournalRead::kWhole) studentId = journal.studentId;
  movedTo_[to] = it->second;
  movedAway_.insert(from);
  latest_.erase(it);
  return true;
}

std::optional<std::string> Attempts::TakeMovedTo(const std::string& seat) {
  std::lock_guard lock(mutex_);
  const auto it = movedTo_.find(seat);
  if (it == movedTo_.end()) return std::nullopt;
  std::string journal = std::move(it->second);
  movedTo_.erase(it);
  return journal;
}

bool Attempts::TakeMovedAway(const std::string& seat) {
  std::lock_guard lock(mutex_);
  return movedAway_.erase(seat) != 0;
}

std::vector<std::string> Attempts::Seats() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> seats;
  for (const auto& [seat, journal] : latest_) seats.push_back(seat);
  return seats;
}

std::optional<std::string> JournalOfForm(const std::string& journal) {
  // "" passes as the ended attempt, distinct from nullopt.
  if (journal.empty()) return journal;
  if (journal.size() > kMaxJournalBytes) return std::nullopt;
  AttemptJournal read;
  if (ReadJournal(journal, read) != JournalRead::kWhole) return std::nullopt;
  return journal;
}

}  // namespace lab
