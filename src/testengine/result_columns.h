// The answers and keys of a finished session as the results record keeps
// them: one character per question of the test file, in the order of the
// file rather than the order the session showed them in.
#pragma once

#include <string>

struct ResultColumns {
  // '1' to '5' for the place in the file of the chosen answer, '-' for none,
  // '.' for a question of a bank that the session did not draw.
  std::string answers;
  std::string keys;  // the same for the keys, '-' for a question without a key
};

// The columns of the session just ended, which showed `count` questions:
// one place per record the loader read (testBankSize), from givenAnswers,
// testOrigin, testAnswerOrigin and bankKeys. The keys are the file's own,
// drawn or not.
ResultColumns BuildResultColumns(int count);
