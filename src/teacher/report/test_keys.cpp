/*
 * Takes the keys out of a test file and scores records of that test by them where the recorded
 * keys differ. KeysOfTestFile reads the bank through the engine's globals and so replaces what
 * they held. ScoreByTestKeys fits the keys to each record with KeysForRecord and changes the
 * batches in place.
 */
#include "teacher/report/test_keys.h"

#include <algorithm>

#include "platform/files.h"
#include "teacher/i18n.h"
#include "teacher/message_format.h"
#include "testengine/questionbank.h"
#include "testengine/results.h"
#include "testengine/testfile.h"

namespace tst {

std::string KeysOfTestFile(const std::string& path) {
  TextFile f;
  Assign(f, path);
  // A read error must not end the tool as it ends the program.
  const bool checking = IOChecking;
  IOChecking = false;
  testEmpty = false;
  testBankSize = 0;
  ReadBank(f, nullptr);
  // The result is fetched while checking is still off, and only then is the caller's setting put
  // back.
  const int io = IOResult();
  IOChecking = checking;
  if (io != 0 || testEmpty) return {};
  // One character per question, '-' for a key out of range, so place i always stands for question
  // i + 1.
  std::string keys;
  for (int r = 1; r <= testBankSize && r <= kMaxBank; ++r)
    keys +=
        bankKeys[r] >= 1 && bankKeys[r] <= kMaxAnswers ? static_cast<char>('0' + bankKeys[r]) : '-';
  return keys;
}

std::string KeysForRecord(const std::string& testKeys, size_t places) {
  if (places == testKeys.size()) return testKeys;
  // A bank larger than kMaxQuestions is matched by its first kMaxQuestions keys; for any other
  // difference in length the result is empty.
  if (testKeys.size() > kMaxQuestions && places == static_cast<size_t>(kMaxQuestions))
    return testKeys.substr(0, kMaxQuestions);
  return {};
}

void ScoreByTestKeys(std::vector<std::vector<ResultRecord>>& batches, const std::string& sha,
                     const std::string& testKeys, std::vector<ReadNote>& notes) {
  // Without this, empty keys would fit no record that has places, and those of this test would be
  // left out.
  if (testKeys.empty()) return;
  for (std::vector<ResultRecord>& batch : batches) {
    std::erase_if(batch, [&](ResultRecord& r) {
      if (r.testSha256 != sha) return false;
      const std::string keys = KeysForRecord(testKeys, r.keys.size());
      if (keys.empty()) {
        notes.push_back(
            {std::string(r.source), r.line,
             teacher::Format(teacher::Tr("%d questions where the test file has %d; "
                                         "left out"),
                             static_cast<int>(r.keys.size()), static_cast<int>(testKeys.size()))});
        return true;
      }
      if (r.keys == keys) return false;
      int right = 0;
      for (size_t i = 0; i < keys.size(); ++i)
        if (r.answers[i] == keys[i] && keys[i] != '-') ++right;
      notes.push_back(
          {std::string(r.source), r.line,
           teacher::Format(teacher::Tr("keys that are not the test file's: scored by the test "
                                       "file's keys, %d right where the record says %d"),
                           right, r.right)});
      r.keys = SharedText(keys);
      r.right = right;
      // The number of questions stays as recorded; only the right answers, and the percent and
      // band that follow from them, are new.
      r.percent = PercentOf(static_cast<int16_t>(right), static_cast<int16_t>(r.questions));
      r.band = BandOf(static_cast<int16_t>(r.percent));
      return false;
    });
  }
}

}  // namespace tst
