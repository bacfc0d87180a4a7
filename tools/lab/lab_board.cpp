#include "lab_board.h"

#include <cstdio>

namespace lab {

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

std::string TimeOfDay(const std::string& iso) {
  const size_t t = iso.find('T');
  return t == std::string::npos ? iso : iso.substr(t + 1, 8);
}

void Board::Started(const StartedNote& note, const std::string& now) {
  std::lock_guard lock(mutex_);
  SeatRow& row = seats_[note.seat];
  row = SeatRow{};
  row.studentId = note.studentId;
  row.testFile = note.testFile;
  row.started = now;
  ++version_;
}

void Board::HandedIn(const HandIn& record) {
  std::lock_guard lock(mutex_);
  SeatRow& row = seats_[record.seat];
  row.studentId = record.studentId;
  row.testFile = record.testFile;
  row.started = TimeOfDay(record.started);
  row.handedIn = TimeOfDay(record.ended);
  row.right = record.right;
  row.questions = record.questions;
  row.percent = record.percent;
  row.seconds = record.seconds;
  ++version_;
}

uint64_t Board::Version() {
  std::lock_guard lock(mutex_);
  return version_;
}

std::string Board::Json(const std::string& filesJson, const std::string& reportsJson) {
  std::lock_guard lock(mutex_);
  int working = 0, handed = 0;
  std::string seats;
  for (const auto& [seat, row] : seats_) {
    (row.handedIn.empty() ? working : handed)++;
    if (!seats.empty()) seats += ",";
    seats += "{\"seat\":" + JsonString(seat) + ",\"student\":" + JsonString(row.studentId) +
             ",\"test\":" + JsonString(row.testFile) + ",\"started\":" + JsonString(row.started) +
             ",\"handedIn\":" + JsonString(row.handedIn);
    if (!row.handedIn.empty()) {
      seats += ",\"right\":" + std::to_string(row.right) +
               ",\"questions\":" + std::to_string(row.questions) +
               ",\"percent\":" + std::to_string(row.percent) +
               ",\"seconds\":" + std::to_string(row.seconds);
    }
    seats += "}";
  }
  return "{\"version\":" + std::to_string(version_) + ",\"working\":" + std::to_string(working) +
         ",\"handedIn\":" + std::to_string(handed) + ",\"seats\":[" + seats +
         "],\"files\":" + filesJson + ",\"reports\":" + reportsJson + "}";
}

}  // namespace lab
