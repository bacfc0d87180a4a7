// The test loader on any bytes: a test file and the help file, read from a
// file on disk as the program reads them.
#pragma once

#include <algorithm>
#include <array>

#include "fuzz_support.h"
#include "testengine/testfile.h"

namespace fuzzsupport {

struct LoadOutcome {
  bool empty = false;
  int16_t count = 0;
  std::array<int, 7> keyTally{};  // how many questions have each key, kNoKey first
};

inline LoadOutcome LoadAs(const char* name) {
  TextFile f;
  Assign(f, name);
  testEmpty = false;
  int16_t count = 0;
  LoadTest(f, LenString<120>(name), count);
  LoadOutcome out;
  out.empty = testEmpty;
  out.count = count;
  if (testEmpty) return out;
  FUZZ_CHECK(count >= 1 && count <= kMaxQuestions);
  for (int q = 1; q <= count; ++q) {
    const KeyNumber key = testKeys[q];
    FUZZ_CHECK(key == kNoKey || (key >= 1 && key <= 5));
    FUZZ_CHECK(key ==
               (testQuestions[q].Key.empty() ? kNoKey : KeyNumberOf(testQuestions[q].Key[0])));
    ++out.keyTally[key == kNoKey ? 0 : key];
  }
  return out;
}

// The same bytes as a test (shuffled) and as the help file (in file order):
// the same questions come out, only their order may differ.
inline int FuzzTestLoader(const uint8_t* data, size_t size) {
  InputHost machine;
  ScratchFolder scratch;
  WriteInputFile("FUZZ.TST", Bytes(data, size));
  WriteInputFile("HELP.TXT", Bytes(data, size));
  const LoadOutcome test = LoadAs("FUZZ.TST");
  const LoadOutcome help = LoadAs("HELP.TXT");
  FUZZ_CHECK(test.empty == help.empty);
  if (!test.empty) {
    FUZZ_CHECK(test.count == help.count);
    FUZZ_CHECK(test.keyTally == help.keyTally);
  }
  return 0;
}

}  // namespace fuzzsupport
