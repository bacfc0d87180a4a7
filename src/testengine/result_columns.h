// The answers and keys of a finished session as the results record keeps
// them: one character per question of the test file, in the order of the
// file rather than the order the session showed them in.
#pragma once

#include <string>

struct ResultColumns {
  std::string answers;  // '1' to '5' for the place of the chosen answer, '-' for none
  std::string keys;     // the same for the keys, '-' for a question without a key
};

// The columns of the session just ended, over `count` questions, from
// givenAnswers, testKeys and testOrigin.
ResultColumns BuildResultColumns(int count);
