/*
 * Keeps what the board shows of the room in two maps, each behind its own mutex and keyed by the
 * upper-cased seat, so that "a1" and "A1" are one entry. Hold takes waiting seats only until
 * Release drops the flag and empties its list; LeftMarks replaces a seat's mark with each new
 * report. ExtraTimesForPage stands apart and reads the roster afresh on each call.
 */
#include "lab_hold.h"

#include <fstream>
#include <iterator>

#include "classroom/extra_time.h"
#include "classroom/records.h"
#include "lab_board.h"

namespace lab {

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

void Hold::Waiting(const std::string& seat, const std::string& student) {
  if (!Held()) return;
  std::lock_guard lock(mutex_);
  const std::string key = Upper(seat);
  // A full list turns away new seats without a word, but a seat already in it can still change its
  // student number.
  if (waiting_.size() >= kMaxSeats && waiting_.find(key) == waiting_.end()) return;
  waiting_[key] = student;
}

bool Hold::Release() {
  std::lock_guard lock(mutex_);
  // exchange returns the old value as it clears the flag, so of several starts only one gets true.
  const bool was = held_.exchange(false);
  waiting_.clear();
  return was;
}

std::string Hold::Json() const {
  std::lock_guard lock(mutex_);
  std::string out = std::string("{\"held\":") + (Held() ? "true" : "false") + ",\"waiting\":[";
  bool first = true;
  for (const auto& [seat, student] : waiting_) {
    out += (first ? "" : ",") + std::string("{\"seat\":") + JsonString(seat) +
           ",\"student\":" + JsonString(student) + "}";
    first = false;
  }
  return out + "]}";
}

void LeftMarks::Note(const std::string& seat, int count, long seconds, bool away) {
  std::lock_guard lock(mutex_);
  const std::string key = Upper(seat);
  if (marks_.size() >= Hold::kMaxSeats && marks_.find(key) == marks_.end()) return;
  marks_[key] = {count, seconds, away};
}

void LeftMarks::Clear(const std::string& seat) {
  std::lock_guard lock(mutex_);
  marks_.erase(Upper(seat));
}

std::string LeftMarks::Json() const {
  std::lock_guard lock(mutex_);
  std::string out = "[";
  for (const auto& [seat, m] : marks_) {
    // A size above 1 means that something follows the opening bracket, so a comma is due.
    out += (out.size() > 1 ? "," : "") + std::string("{\"seat\":") + JsonString(seat) +
           ",\"count\":" + std::to_string(m.count) + ",\"seconds\":" + std::to_string(m.seconds) +
           ",\"away\":" + (m.away ? "true" : "false") + "}";
  }
  return out + "]";
}

std::string ExtraTimesForPage(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  constexpr uintmax_t kMostRosterBytes = 4u << 20;
  std::error_code ec;
  // With ec, a folder that cannot be opened gives an empty range, and the result is "".
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    std::error_code fileEc;
    // A file whose size cannot be read is skipped too: file_size then returns the largest
    // uintmax_t, which is over the limit.
    if (Upper(e.path().filename().string()) != "ROSTER.CSV" || !e.is_regular_file(fileEc) ||
        e.file_size(fileEc) > kMostRosterBytes)
      continue;
    std::ifstream in(e.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string out;
    for (const auto& [id, cell] : ExtraTimesOfRoster(bytes))
      out += CsvField(id) + "," + CsvField(cell) + "\r\n";
    // The first roster that fits ends the search, even when none of its rows gives extra time.
    return out.empty() ? out : "student_id,extra_time\r\n" + out;
  }
  return {};
}

}  // namespace lab
