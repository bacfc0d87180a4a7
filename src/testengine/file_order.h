// A session's answers told in the order and the answer places of the test
// file: what the results record keeps, whatever the session shuffled or
// drew.
#pragma once

#include <string>

// The place in the file (1 to 5) of the answer shown at place `shown` of
// position l; `shown` itself when it is no answer place (0: unanswered).
int FileAnswerPlace(int position, int shown);

// One character per record of the file (1 to testBankSize), in file order:
// '1' to '5' the file place of the answer given (from givenAnswers), '-' no
// answer, '.' a record that the session did not draw. `count` is the number
// of questions the session showed (positions 1 to count).
std::string AnswersInFileOrder(int count);
// The same for the keys: '1' to '5', '-' for a record whose key line names
// no answer; every record of the file has one, drawn or not.
std::string KeysInFileOrder();
