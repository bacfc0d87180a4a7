// The room as the board shows it: one row per seat, from the notes that a
// test began and the records handed in, kept in memory while the server runs.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "lab_request.h"

namespace lab {

struct SeatRow {
  std::string studentId;
  std::string testFile;
  std::string started;   // HH:MM:SS
  std::string handedIn;  // HH:MM:SS, "" while working
  int right = 0, questions = 0, percent = 0;
  long seconds = 0;
};

class Board {
 public:
  // `clock` gives the server's local time of day as HH:MM:SS.
  void Started(const StartedNote& note, const std::string& now);
  void HandedIn(const HandIn& record);
  // The board as JSON: {"version":N,"working":N,"handedIn":N,"seats":[...]},
  // with `files` (the results files to download) and `reports` (the reports
  // the records give) added as given.
  std::string Json(const std::string& filesJson, const std::string& reportsJson);
  uint64_t Version();

 private:
  std::mutex mutex_;
  uint64_t version_ = 0;
  std::map<std::string, SeatRow> seats_;
};

// `text` as a JSON string, quotes included.
std::string JsonString(const std::string& text);
// The time of day of an ISO time (2026-01-05T09:00:12+07:00 -> 09:00:12).
std::string TimeOfDay(const std::string& iso);

}  // namespace lab
