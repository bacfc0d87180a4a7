// What the board shows of a fair test day: the test held until the teacher
// starts it (khosob-lab --hold), the seats that wait for it, and the seats
// whose candidates left the test (integrity = note), as their pages say.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace lab {

// The hold: while it holds, no test and no picture is served to anyone; the
// board's start releases it for every seat at once, for good.
class Hold {
 public:
  explicit Hold(bool held) : held_(held) {}
  bool Held() const { return held_.load(); }
  // A page waits: its seat and the student number its candidate gave ("" for
  // none). Only while held, at most kMaxSeats seats.
  void Waiting(const std::string& seat, const std::string& student);
  // The teacher starts the test: false when nothing was held.
  bool Release();
  // {"held":true,"waiting":[{"seat":"A1","student":"123"},...]}
  std::string Json() const;

  static constexpr size_t kMaxSeats = 500;

 private:
  std::atomic<bool> held_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> waiting_;  // seat (upper case) -> student number
};

// The seats whose candidates left the test, as their pages last said.
class LeftMarks {
 public:
  // The page of `seat` says: `count` times away, `seconds` in all, and
  // whether away now. Bounded like the hold's seats.
  void Note(const std::string& seat, int count, long seconds, bool away);
  // A new test of the seat begins: its mark is cleared.
  void Clear(const std::string& seat);
  // [{"seat":"A1","count":2,"seconds":41,"away":false},...]
  std::string Json() const;

 private:
  struct Mark {
    int count = 0;
    long seconds = 0;
    bool away = false;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Mark> marks_;
};

// The extra time of the folder's roster (ROSTER.CSV in any case) as the
// pages take it: student_id,extra_time and the rows that give some, CSV
// with CR LF; "" without a roster or without such rows. The names and
// classes of the roster are never sent.
std::string ExtraTimesForPage(const std::filesystem::path& folder);

}  // namespace lab
