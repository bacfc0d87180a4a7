// The reader of an attempt's journal on any bytes. Besides not crashing, it
// keeps its promises: a journal it calls whole is one the program can lay
// out (positions of different records of the bank, places a permutation,
// the question on the screen one of them, times in range), and writing that
// state again gives a journal read as the same state.
#pragma once

#include <string>

#include "classroom/attempt_journal.h"
#include "fuzz_support.h"

namespace fuzzsupport {

inline bool SameJournal(const AttemptJournal& a, const AttemptJournal& b) {
  if (a.positions.size() != b.positions.size()) return false;
  for (size_t i = 0; i < a.positions.size(); ++i) {
    const JournalPosition &p = a.positions[i], &q = b.positions[i];
    if (p.record != q.record || p.answerPlaces != q.answerPlaces || p.given != q.given)
      return false;
  }
  return a.testFile == b.testFile && a.testName == b.testName && a.testSha256 == b.testSha256 &&
         a.folder == b.folder && a.computer == b.computer && a.user == b.user &&
         a.studentId == b.studentId && a.started == b.started && a.startedUtc == b.startedUtc &&
         a.writtenUtc == b.writtenUtc && a.bankSize == b.bankSize && a.position == b.position &&
         a.usedMs == b.usedMs && a.limitMinutes == b.limitMinutes && a.leftMs == b.leftMs &&
         a.resumed == b.resumed && a.lostSeconds == b.lostSeconds && a.answers == b.answers &&
         a.keys == b.keys;
}

inline int FuzzAttemptJournal(const uint8_t* data, size_t size) {
  const std::string bytes(Bytes(data, size));
  AttemptJournal j;
  if (ReadJournal(bytes, j) != JournalRead::kWhole) return 0;
  const int count = static_cast<int>(j.positions.size());
  FUZZ_CHECK(count >= 1 && count <= 50);
  FUZZ_CHECK(j.position >= 1 && j.position <= count);
  FUZZ_CHECK(j.bankSize >= 1 && j.bankSize <= 1000);
  FUZZ_CHECK(!j.testName.empty() && j.testName.size() <= 120);
  FUZZ_CHECK(j.answers.size() == static_cast<size_t>(j.bankSize) &&
             j.keys.size() == j.answers.size());
  FUZZ_CHECK((j.limitMinutes == 0) == (j.leftMs < 0));
  FUZZ_CHECK(j.leftMs <= 600LL * 60 * 1000 && j.usedMs >= 0 && j.resumed >= 0);
  std::string seen(static_cast<size_t>(j.bankSize) + 1, '\0');
  for (const JournalPosition& p : j.positions) {
    FUZZ_CHECK(p.record >= 1 && p.record <= j.bankSize && !seen[static_cast<size_t>(p.record)]);
    seen[static_cast<size_t>(p.record)] = 1;
    FUZZ_CHECK(p.given >= 0 && p.given <= 5 && p.answerPlaces.size() == 5);
    int mask = 0;
    for (char c : p.answerPlaces) mask |= 1 << (c - '0');
    FUZZ_CHECK(mask == 0x3E);
  }
  AttemptJournal again;
  FUZZ_CHECK(ReadJournal(JournalBytes(j), again) == JournalRead::kWhole);
  FUZZ_CHECK(SameJournal(j, again));
  return 0;
}

}  // namespace fuzzsupport
