/*
 * Turns answers and keys, held in the order shown, into strings in file order through testOrigin.
 */
#include "testengine/result_columns.h"

#include "testengine/questionpage.h"
#include "testengine/testfile.h"

namespace {

char Place(int number) {
  return number >= 1 && number <= kMaxAnswers ? static_cast<char>('0' + number) : '-';
}

}  // namespace

ResultColumns BuildResultColumns(int count) {
  ResultColumns columns;
  columns.answers.assign(static_cast<size_t>(count), '-');
  columns.keys.assign(static_cast<size_t>(count), '-');
  // With testOrigin[1] = 3, the first answer shown lands at index 2; a skipped origin leaves its
  // dash.
  for (int l = 1; l <= count; ++l) {
    const int record = testOrigin[l];
    if (record < 1 || record > count) continue;
    columns.answers[static_cast<size_t>(record - 1)] = Place(givenAnswers[l]);
    columns.keys[static_cast<size_t>(record - 1)] = Place(testKeys[l]);
  }
  return columns;
}
