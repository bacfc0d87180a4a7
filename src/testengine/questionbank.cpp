/*
 * Defines the arrays that the loader, shuffle and question screens share, and turns a key line's
 * first byte into an answer number.
 */
#include "testengine/questionbank.h"

QuestionRecord testQuestions[kMaxQuestions + 1];
KeyNumber testKeys[kMaxQuestions + 1];
int16_t testOrigin[kMaxQuestions + 1];
int8_t testAnswerOrigin[kMaxQuestions + 1][kMaxAnswers + 1];
int16_t testBankSize = 0;
KeyNumber bankKeys[kMaxBank + 1];
bool bankKeepsOrder[kMaxBank + 1];

KeyNumber KeyNumberOf(uint8_t b) {
  static constexpr uint8_t kDisplayKeys[] = {0xA1, 0xA2, 0xA3, 0xA5, 0xA6};
  if (b >= '1' && b <= '5') return b - '0';
  if (b >= 'A' && b <= 'E') return b - 'A' + 1;
  if (b >= 'a' && b <= 'e') return b - 'a' + 1;
  // The table skips 0xA4, so subtraction would miscount: 0xA5 sits at index 3 and gives 4, while
  // 0xA4 gives kNoKey.
  for (int i = 0; i < 5; ++i)
    if (b == kDisplayKeys[i]) return i + 1;
  return kNoKey;
}
