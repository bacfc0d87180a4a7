#include "testengine/bank_draw.h"

#include <algorithm>

#include "platform/system.h"
#include "testengine/questionbank.h"

int DrawFromBank(int bankSize, int n) {
  bankSize = std::clamp(bankSize, 0, static_cast<int>(kMaxBank));
  n = std::clamp(n, 0, static_cast<int>(kMaxQuestions));
  const int count = std::min(n, bankSize);
  // The first `count` steps of a Fisher-Yates shuffle: every set of records
  // is as likely as every other, and no record can come twice.
  int16_t records[kMaxBank + 1];
  for (int r = 1; r <= bankSize; ++r) records[r] = static_cast<int16_t>(r);
  if (count < bankSize) {
    for (int l = 1; l <= count; ++l) {
      const int pick = l + Random(bankSize - l + 1);
      std::swap(records[l], records[pick]);
    }
  }
  std::sort(records + 1, records + 1 + count);
  for (int l = 1; l <= count; ++l) testOrigin[l] = records[l];
  return count;
}
