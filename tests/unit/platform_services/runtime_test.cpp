/*
 * Checks the runtime services of the platform layer: parsing and printing numbers, upper-casing,
 * random numbers, clock, heap and command line. Much of this works on state that outlives a single
 * call, namely RandSeed, the attached host, the heap count and the stored command line. Tests
 * therefore set that state first, or measure against a starting value. FakeHost supplies a clock
 * that the test fills in.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "fake_host.h"
#include "platform/dos.h"
#include "platform/system.h"

namespace {

TEST(Val, ReadsDecimalNumbersAndPointsAtTheFirstBadCharacter) {
  struct Case {
    const char* text;
    int16_t value;
    int code;
  };
  // Codes count characters from 1, and 0 means success. Overflow is reported at the digit that
  // leaves the 16-bit range: the fifth for 32768, the sixth for -32769 because the sign counts.
  // Text that ends too early gives one past its end, so three spaces give 4.
  const Case cases[] = {
      {"0", 0, 0},     {"3", 3, 0},         {"123", 123, 0},
      {"  42", 42, 0}, {"+7", 7, 0},        {"-15", -15, 0},
      {"0007", 7, 0},  {"32767", 32767, 0}, {"-32768", -32768, 0},
      {"32768", 0, 5}, {"-32769", 0, 6},    {"99999999999999999999", 0, 5},
      {"", 0, 1},      {"   ", 0, 4},       {"-", 0, 2},
      {"12 ", 0, 3},   {"1a", 0, 2},        {"x", 0, 1},
      {"--1", 0, 2},   {"4.5", 0, 2},       {"$10", 0, 1},
  };
  for (const Case& c : cases) {
    // Starting from 99 shows that Val writes both results, even on failure, when the value becomes
    // 0.
    int16_t value = 99;
    int code = 99;
    Val(c.text, value, code);
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(code, c.code) << '"' << c.text << '"';
  }
}

TEST(Str, WritesPlainDecimal) {
  EXPECT_EQ(Str(0), "0");
  EXPECT_EQ(Str(1234), "1234");
  EXPECT_EQ(Str(-56), "-56");
  // LONG_MIN has no positive counterpart, so negating it before printing would overflow.
  EXPECT_EQ(Str(LONG_MIN), std::to_string(LONG_MIN));
}

TEST(UpCase, ChangesOnlyTheAsciiLetters) {
  EXPECT_EQ(UpCase('a'), 'A');
  EXPECT_EQ(UpCase('z'), 'Z');
  EXPECT_EQ(UpCase('r'), 'R');
  // Includes the direct neighbours of both letter ranges: @ and [, ` and {.
  for (char c : std::string("AZ09 @[`{~")) EXPECT_EQ(UpCase(c), c);
  for (int b = 0x80; b < 0x100; ++b) EXPECT_EQ(UpCase(static_cast<char>(b)), static_cast<char>(b));
}

TEST(Random, FollowsTheClassicGenerator) {
  // The well-known first numbers of the old run time's Random(100) from seed 0.
  RandSeed = 0;
  std::vector<int> got;
  for (int i = 0; i < 8; ++i) got.push_back(Random(100));
  // Each call steps the seed to seed * 134775813 + 1 and scales it by the range, keeping the high
  // 32 bits. The second number is 134775814 * 100 / 2^32 = 3.
  EXPECT_EQ(got, (std::vector<int>{0, 3, 86, 20, 27, 67, 31, 16}));
  RandSeed = 0;
  Random(10);
  EXPECT_EQ(RandSeed, 1u);
  Random(10);
  EXPECT_EQ(RandSeed, 134775814u);
}

TEST(Random, StaysInRange) {
  RandSeed = 0xDEADBEEF;
  for (int n : {1, 2, 7, 50, 32767, INT_MAX}) {
    for (int i = 0; i < 200; ++i) {
      const int r = Random(n);
      EXPECT_GE(r, 0);
      EXPECT_LT(r, n);
    }
  }
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-3), 0);
}

TEST(Random, RandomizeSeedsFromTheTimeOfDay) {
  FakeHost host;
  AttachHost(&host);
  host.clock.hour = 9;
  host.clock.minute = 30;
  host.clock.second = 15;
  host.clock.hundredths = 42;
  Randomize();
  // One byte per field, with the hour on top.
  EXPECT_EQ(RandSeed, (9u << 24) | (30u << 16) | (15u << 8) | 42u);
}

TEST(DateAndTime, ComeFromTheHostsClock) {
  FakeHost host;
  AttachHost(&host);
  host.clock = {2026, 3, 14, 6, 23, 59, 58, 99};
  uint16_t year, month, day, dayOfWeek, hour, minute, second, hundredths;
  GetDate(year, month, day, dayOfWeek);
  GetTime(hour, minute, second, hundredths);
  EXPECT_EQ(year, 2026);
  EXPECT_EQ(month, 3);
  EXPECT_EQ(day, 14);
  EXPECT_EQ(dayOfWeek, 6);
  EXPECT_EQ(hour, 23);
  EXPECT_EQ(minute, 59);
  EXPECT_EQ(second, 58);
  EXPECT_EQ(hundredths, 99);
}

TEST(Heap, CountsTheBytesInUse) {
  const size_t before = HeapInUse();
  void* a = GetMem(18);
  void* b = GetMem(0);
  // An empty block still has its own address but adds nothing to the count.
  EXPECT_NE(a, b);
  EXPECT_EQ(HeapInUse(), before + 18);
  FreeMem(a, 18);
  FreeMem(b, 0);
  // Freeing null must not take 5 off the count.
  FreeMem(nullptr, 5);
  EXPECT_EQ(HeapInUse(), before);
}

TEST(Heap, FreeingABlockTwiceStopsTheProgram) {
  FakeHost host;
  AttachHost(&host);
  // The exit happens in a child process, so the test run itself goes on.
  EXPECT_EXIT(
      {
        void* p = GetMem(4);
        FreeMem(p, 4);
        FreeMem(p, 4);
      },
      ::testing::ExitedWithCode(204), "shutdown 204");
}

TEST(CommandLine, GivesTheParameters) {
  const char* argv[] = {"khosob", "3", "extra"};
  SetCommandLine(3, argv);
  EXPECT_EQ(ParamCount(), 2);
  EXPECT_EQ(ParamStr(0), "khosob");
  EXPECT_EQ(ParamStr(1), "3");
  EXPECT_EQ(ParamStr(2), "extra");
  EXPECT_EQ(ParamStr(3), "");
  EXPECT_EQ(ParamStr(-1), "");

  // The array still holds "3" at index 1; the count alone must hide it.
  SetCommandLine(1, argv);
  EXPECT_EQ(ParamCount(), 0);
  EXPECT_EQ(ParamStr(1), "");
}

}  // namespace
