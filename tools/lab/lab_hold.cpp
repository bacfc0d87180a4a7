#include "lab_hold.h"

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
  if (waiting_.size() >= kMaxSeats && waiting_.find(key) == waiting_.end()) return;
  waiting_[key] = student;
}

bool Hold::Release() {
  std::lock_guard lock(mutex_);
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
    out += (out.size() > 1 ? "," : "") + std::string("{\"seat\":") + JsonString(seat) +
           ",\"count\":" + std::to_string(m.count) + ",\"seconds\":" + std::to_string(m.seconds) +
           ",\"away\":" + (m.away ? "true" : "false") + "}";
  }
  return out + "]";
}

}  // namespace lab
