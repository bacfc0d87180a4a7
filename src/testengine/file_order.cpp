/*
 * Turns a session's answers back into the numbering of the file: testOrigin gives the record
 * behind a position, and testAnswerOrigin the place its shown answer had there.
 */
#include "testengine/file_order.h"

#include "testengine/questionpage.h"
#include "testengine/testfile.h"

namespace {

char PlaceChar(int place) {
  return place >= 1 && place <= kMaxAnswers ? static_cast<char>('0' + place) : '-';
}

}  // namespace

int FileAnswerPlace(int position, int shown) {
  if (position < 1 || position > kMaxQuestions || shown < 1 || shown > kMaxAnswers) return shown;
  return testAnswerOrigin[position][shown];
}

std::string AnswersInFileOrder(int count) {
  const int records = testBankSize < 0 ? 0 : testBankSize;
  std::string out(static_cast<size_t>(records), '.');
  for (int l = 1; l <= count && l <= kMaxQuestions; ++l) {
    const int record = testOrigin[l];
    if (record < 1 || record > records) continue;
    // If position 1 came from record 3 and its shown answer 2 stood at place 4 in the file, the
    // third character becomes '4'.
    out[static_cast<size_t>(record - 1)] = PlaceChar(FileAnswerPlace(l, givenAnswers[l]));
  }
  return out;
}

// Reads bankKeys, not testKeys, whose numbers MoveAnswerTexts changes.
std::string KeysInFileOrder() {
  std::string out;
  for (int r = 1; r <= testBankSize && r <= kMaxBank; ++r) out += PlaceChar(bankKeys[r]);
  return out;
}
