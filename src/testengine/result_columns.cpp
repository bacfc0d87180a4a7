#include "testengine/result_columns.h"

#include "testengine/questionpage.h"
#include "testengine/testfile.h"

namespace {

char Place(int number) {
  return number >= 1 && number <= kMaxAnswers ? static_cast<char>('0' + number) : '-';
}

}  // namespace

ResultColumns BuildResultColumns(int count) {
  // One place per record the loader read, in the file's order and at the
  // answer places the file gives; with a draw, a dot for each record the
  // session did not show.
  ResultColumns columns;
  const int records = testBankSize < 0 ? 0 : testBankSize;
  columns.answers.assign(static_cast<size_t>(records), '.');
  for (int l = 1; l <= count && l <= kMaxQuestions; ++l) {
    const int record = testOrigin[l];
    if (record < 1 || record > records) continue;
    columns.answers[static_cast<size_t>(record - 1)] = Place(FileAnswerPlace(l, givenAnswers[l]));
  }
  for (int r = 1; r <= records && r <= kMaxBank; ++r) columns.keys += Place(bankKeys[r]);
  return columns;
}
