// The test loader on any bytes: a test file and the help file, read from a
// file on disk as the program reads them.
#pragma once

#include <algorithm>
#include <array>

#include "classroom/settings.h"
#include "fuzz_support.h"
#include "testengine/answer_order.h"
#include "testengine/questionpage.h"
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

// The text of the answer line of `r` labelled `label` (a number), if any.
inline const LenString<kLineBytes>* AnswerLabelled(const QuestionRecord& r, int label) {
  for (int k = 2; k <= kTextLines; ++k)
    if (IsAnswerLine(r.Lines[k]) && KeyNumberOf(r.Lines[k][0]) == label) return &r.Lines[k];
  return nullptr;
}

// The bytes as a bank with a draw of `draw` and shuffled answers: each shown
// question is its record with only answer texts moved, and its key still
// names the text the file's key named.
inline void LoadDrawnAndShuffled(int draw) {
  ClassroomSettings settings;
  settings.drawQuestions = draw;
  settings.shuffleAnswers = true;
  UseSettings(settings);
  TextFile f;
  Assign(f, "FUZZ.TST");
  testEmpty = false;
  int16_t count = 0;
  LoadTest(f, LenString<120>("FUZZ.TST"), count);
  UseSettings(ClassroomSettings{});
  if (testEmpty) return;
  FUZZ_CHECK(testBankSize >= 1 && testBankSize <= kMaxBank);
  FUZZ_CHECK(count == std::min<int>(draw, testBankSize));
  bool drawn[kMaxBank + 1] = {};
  for (int l = 1; l <= count; ++l) {
    const int origin = testOrigin[l];
    FUZZ_CHECK(origin >= 1 && origin <= testBankSize && !drawn[origin]);
    drawn[origin] = true;
    const QuestionRecord& file = BankRecord(origin);
    const QuestionRecord& shown = testQuestions[l];
    if (AnswerOrderOf(file, bankKeepsOrder[origin]) != AnswerOrder::kMayShuffle) {
      // A question that keeps its order is shown as the file has it.
      for (int k = 1; k <= kTextLines; ++k) FUZZ_CHECK(shown.Lines[k] == file.Lines[k]);
      for (int s = 0; s <= kMaxAnswers; ++s) FUZZ_CHECK(testAnswerOrigin[l][s] == s);
      FUZZ_CHECK(testKeys[l] == bankKeys[origin]);
      continue;
    }
    for (int k = 1; k <= kTextLines; ++k) {
      if (k == 1 || !IsAnswerLine(file.Lines[k])) {
        FUZZ_CHECK(shown.Lines[k] == file.Lines[k]);
        continue;
      }
      const int label = KeyNumberOf(shown.Lines[k][0]);
      FUZZ_CHECK(shown.Lines[k][0] == file.Lines[k][0] && shown.Lines[k][1] == '.');
      const LenString<kLineBytes>* from = AnswerLabelled(file, testAnswerOrigin[l][label]);
      FUZZ_CHECK(from != nullptr && from->view().substr(2) == shown.Lines[k].view().substr(2));
    }
    const KeyNumber key = testKeys[l];
    if (key >= 1 && key <= kMaxAnswers && AnswerLabelled(file, bankKeys[origin]))
      FUZZ_CHECK(testAnswerOrigin[l][key] == bankKeys[origin]);
    else
      FUZZ_CHECK(key == bankKeys[origin]);
  }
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
  LoadDrawnAndShuffled(1 + static_cast<int>(size % kMaxQuestions));
  return 0;
}

}  // namespace fuzzsupport
