/*
 * Builds the text side of a results record, with no file access and no shared state. RecordLine
 * draws on IsoLocalTime for the two times and on CsvField for the free text, then joins the
 * columns into one line. SecondsEarlier and ResultsFileName stand apart from that path and work on
 * their arguments alone.
 */
#include "classroom/records.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string TwoDigits(int n) {
  char s[8];
  std::snprintf(s, sizeof s, "%02d", n);
  return s;
}

}  // namespace

std::string CsvField(std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string IsoLocalTime(const LocalTime& t) {
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", t.year, t.month, t.day);
  const int offset = t.utcOffsetMinutes;
  // The sign is taken off first, so that / and % give plain digits: -330 becomes 330, then 05 and
  // 30, written "-05:30".
  const int away = offset < 0 ? -offset : offset;
  return std::string(date) + "T" + TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" +
         TwoDigits(t.second) + (offset < 0 ? "-" : "+") + TwoDigits(away / 60) + ":" +
         TwoDigits(away % 60);
}

LocalTime SecondsEarlier(const LocalTime& t, long seconds) {
  using namespace std::chrono;
  const sys_days day = year{t.year} / month{static_cast<unsigned>(t.month)} /
                       std::chrono::day{static_cast<unsigned>(t.day)};
  const sys_seconds moment = day + hours{t.hour} + minutes{t.minute} +
                             std::chrono::seconds{t.second} - std::chrono::seconds{seconds};
  // floor goes to the earlier midnight even before 1970, so the clock part is never negative:
  // 00:00:10 less 25 seconds gives 23:59:45 on the day before.
  const sys_days newDay = floor<days>(moment);
  const year_month_day ymd{newDay};
  const hh_mm_ss<std::chrono::seconds> clock{moment - newDay};
  // The copy carries the UTC offset over; the sum runs on local clock time and never applies it.
  LocalTime out = t;
  out.year = static_cast<int>(ymd.year());
  out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  out.dayOfWeek = static_cast<int>(weekday{newDay}.c_encoding());
  out.hour = static_cast<int>(clock.hours().count());
  out.minute = static_cast<int>(clock.minutes().count());
  out.second = static_cast<int>(clock.seconds().count());
  out.hundredths = 0;
  return out;
}

std::string RecordLine(const ResultRecord& r) {
  // The order must match kResultsHeader, column for column.
  const std::string fields[] = {
      std::to_string(kResultsFormat),
      IsoLocalTime(r.started),
      IsoLocalTime(r.ended),
      CsvField(r.computer),
      CsvField(r.user),
      CsvField(r.studentId),
      CsvField(r.testFile),
      CsvField(r.testSha256),
      std::to_string(r.questions),
      std::to_string(r.right),
      std::to_string(r.percent),
      std::to_string(r.band),
      std::to_string(r.seconds),
      CsvField(r.answers),
      CsvField(r.keys),
      std::to_string(r.resumed),
      std::to_string(r.lostSeconds),
      std::to_string(r.left),
      std::to_string(r.leftSeconds),
  };
  std::string line;
  for (const std::string& field : fields) {
    // Comparing addresses finds the first field, so an empty first or later field still keeps its
    // comma.
    if (&field != fields) line += ',';
    line += field;
  }
  return line + std::string(kLineEnd);
}

std::string ResultsFileName(std::string_view hostName) {
  std::string name;
  for (char c : hostName) {
    // Explicit ranges keep the test independent of the locale; "PC.1" and "PC1" both give PC1.csv.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_')
      name += c;
  }
  if (name.empty()) name = "computer";
  return name + ".csv";
}
