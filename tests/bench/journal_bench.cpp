// For scripts/bench.sh: the cost of the attempt's journal per answer. Writes
// the journal of a test of 50 questions whole (new file, flushed, renamed
// over the last) as often as a candidate changes an answer, and a clock
// line as the countdown does; prints the median and the worst of each in
// milliseconds, and the same bytes written without flush or rename as the
// yardstick.
//
//   journal_bench FOLDER [TIMES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classroom/attempt_journal.h"

namespace {

AttemptJournal Fifty() {
  AttemptJournal j;
  j.testFile = j.testName = "MAIN.TST";
  j.testSha256 = std::string(64, 'a');
  j.folder = "/home/student/khosob";
  j.computer = "LAB-07";
  j.user = "student";
  j.studentId = "M301234567";
  j.started = "2026-01-05T09:00:12+07:00";
  j.bankSize = 50;
  for (int l = 1; l <= 50; ++l) j.positions.push_back({l, "21345", l % 5});
  j.limitMinutes = 60;
  j.leftMs = 3600000;
  j.answers = std::string(50, '2');
  j.keys = std::string(50, '1');
  return j;
}

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void Print(const char* what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%s %.3f %.3f\n", what, v[v.size() / 2], v.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: journal_bench FOLDER [TIMES]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const int times = argc > 2 ? std::atoi(argv[2]) : 200;
  const std::string path = folder + "/attempt-bench.jnl";
  AttemptJournal j = Fifty();
  std::vector<double> whole, clock, plain;
  for (int i = 0; i < times; ++i) {
    j.positions[static_cast<size_t>(i % 50)].given = i % 5 + 1;
    j.usedMs += 1000;
    const std::string bytes = JournalBytes(j);
    auto t0 = std::chrono::steady_clock::now();
    if (!WriteJournalFile(path, bytes)) return 1;
    auto t1 = std::chrono::steady_clock::now();
    AppendJournalLine(path, JournalClockLine(j.usedMs, j.leftMs, i));
    auto t2 = std::chrono::steady_clock::now();
    std::ofstream(folder + "/plain-bench.jnl", std::ios::binary) << bytes;
    auto t3 = std::chrono::steady_clock::now();
    whole.push_back(Ms(t1 - t0));
    clock.push_back(Ms(t2 - t1));
    plain.push_back(Ms(t3 - t2));
  }
  RemoveJournalFile(path);
  std::filesystem::remove(path + ".lock");
  std::filesystem::remove(folder + "/plain-bench.jnl");
  Print("whole", whole);
  Print("clock", clock);
  Print("plain", plain);
  return 0;
}
