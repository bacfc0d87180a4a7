// The generator is seeded once a run, from the clock and the computer's
// name: the question order is fair over many starts, and the answers of a
// test that keeps its question order still differ between starts and seats.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "classroom/settings.h"
#include "null_host.h"
#include "platform/system.h"
#include "screen/displaycode.h"
#include "testengine/testfile.h"

namespace fs = std::filesystem;

namespace {

// A computer whose clock and name a test sets; it adds no noise of its own,
// as the headless host does not.
class SeatHost : public NullHost {
 public:
  LocalTime Now() override { return clock; }
  std::string ComputerName() override { return name; }
  uint64_t StartNoise() override { return 0; }

  LocalTime clock;
  std::string name = "ROOM2-PC07";
};

// `seconds` after 2026-01-05 08:00:00, within that day.
LocalTime At(int seconds) {
  LocalTime t;
  t.hour = 8 + seconds / 3600;
  t.minute = seconds / 60 % 60;
  t.second = seconds % 60;
  return t;
}

}  // namespace

TEST(SessionSeed, EveryInputCounts) {
  const LocalTime base = At(0);
  const uint32_t seed = SessionSeed(base, "PC01", 0);
  EXPECT_EQ(SessionSeed(base, "PC01", 0), seed) << "the same start gives the same seed";
  struct Case {
    const char* what;
    LocalTime t;
    std::string name;
    uint64_t noise;
  } cases[] = {
      {"a second later", At(1), "PC01", 0},
      {"an hour later", At(3600), "PC01", 0},
      {"the next day",
       [] {
         LocalTime t = At(0);
         t.day = 6;
         return t;
       }(),
       "PC01", 0},
      {"a hundredth later",
       [] {
         LocalTime t = At(0);
         t.hundredths = 1;
         return t;
       }(),
       "PC01", 0},
      {"the seat beside", base, "PC02", 0},
      {"a name one letter longer", base, "PC01 ", 0},
      {"no name", base, "", 0},
      {"another process", base, "PC01", 1},
  };
  std::set<uint32_t> seeds{seed};
  for (const auto& c : cases)
    EXPECT_TRUE(seeds.insert(SessionSeed(c.t, c.name, c.noise)).second) << c.what;
}

// Over many starts, one a second, of a test of five questions: every one of
// the 120 orders comes up, none much more often than the others (a
// chi-square bound), and the file's own order about as often as any other.
TEST(SessionSeed, TheQuestionOrderIsFairOverManyStarts) {
  SeatHost host;
  AttachHost(&host);
  constexpr int kQuestions = 5;
  constexpr int kStarts = 12000;
  std::map<std::string, int> seen;
  int firstLast = 0;
  for (int start = 0; start < kStarts; ++start) {
    host.clock = At(start);
    RandomizeForSession();
    for (int l = 1; l <= kQuestions; ++l) {
      testQuestions[l].Lines[1].Assign(std::string(1, static_cast<char>('a' + l - 1)));
      testKeys[l] = static_cast<KeyNumber>(l);
      testOrigin[l] = static_cast<int16_t>(l);
    }
    ShuffleQuestions(kQuestions);
    std::string order;
    for (int l = 1; l <= kQuestions; ++l) {
      order += testQuestions[l].Lines[1].str();
      ASSERT_EQ(testKeys[l], order.back() - 'a' + 1) << "the key travels with its question";
      ASSERT_EQ(testOrigin[l], order.back() - 'a' + 1);
    }
    ++seen[order];
    if (order.back() == 'a') ++firstLast;
  }
  ASSERT_EQ(seen.size(), 120u) << "every order of five questions comes up";
  const double expected = static_cast<double>(kStarts) / 120;
  double chiSquare = 0;
  for (const auto& [order, n] : seen) chiSquare += (n - expected) * (n - expected) / expected;
  // 119 degrees of freedom: 119 on average, above 180 one time in 5000.
  EXPECT_LT(chiSquare, 180.0);
  EXPECT_NEAR(seen["abcde"], expected, 0.4 * expected) << "the file's own order";
  EXPECT_NEAR(firstLast, kStarts / kQuestions, 0.1 * kStarts / kQuestions)
      << "the first question comes last";
}

// `shuffle-answers = yes` with the questions in the file's order: four starts
// at four times give more than one answer order, two seats at one time
// differ, and a start is the same again at the same time on the same seat.
TEST(SessionSeed, AnswersDifferBetweenStartsAndSeats) {
  SeatHost host;
  AttachHost(&host);
  const fs::path dir = fs::temp_directory_path() / ("khosob-seed-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string test;
  for (int q = 1; q <= 3; ++q) {
    for (const char* line : {"Q", "A. one", "B. two", "C. three", "D. four", "", "", "", "", "B"})
      test += std::string(line) + "\r\n";
  }
  std::ofstream(dir / "T.TST", std::ios::binary) << test;
  auto answersAt = [&](int seconds, const std::string& seat) {
    host.clock = At(seconds);
    host.name = seat;
    RandomizeForSession();
    TextFile f;
    Assign(f, (dir / "T.TST").string());
    testEmpty = false;
    int16_t count = 0;
    LoadTest(f, LenString<120>("T.TST"), count);
    EXPECT_EQ(count, 3);
    std::string order;
    for (int l = 1; l <= count; ++l) {
      EXPECT_EQ(testOrigin[l], l) << "the questions keep the file's order";
      for (int s = 2; s <= 5; ++s) order += testQuestions[l].Lines[s].view().substr(3, 2);
      order += '|';
    }
    return order;
  };
  const std::string inFileOrder = "ontwthfo|ontwthfo|ontwthfo|";

  ClassroomSettings settings;
  settings.shuffleQuestions = false;
  UseSettings(settings);
  for (int seconds : {0, 1, 60, 3600})
    EXPECT_EQ(answersAt(seconds, "PC01"), inFileOrder) << "shuffle-answers = no moves nothing";

  settings.shuffleAnswers = true;
  UseSettings(settings);
  std::set<std::string> orders;
  for (int seconds : {0, 1, 60, 3600}) orders.insert(answersAt(seconds, "PC01"));
  EXPECT_GE(orders.size(), 2u) << "four starts, one answer order";
  EXPECT_NE(answersAt(0, "PC01"), answersAt(0, "PC02")) << "two seats, one answer order";
  EXPECT_EQ(answersAt(0, "PC01"), answersAt(0, "PC01")) << "the same start, another order";

  UseSettings(ClassroomSettings{});
  fs::remove_all(dir);
}
