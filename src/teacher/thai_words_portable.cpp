// Thai word boundaries where there is no word list (the browser build):
// none, so that Thai is broken only at blanks.
#include "teacher/thai_words.h"

namespace tst {

std::vector<bool> ThaiWordStarts(std::u32string_view text) {
  return std::vector<bool>(text.size() + 1, false);
}

bool ThaiWordListFound() {
  return false;
}

const char* ThaiWordsMissingNote() {
  return "this build has no Thai word list: Thai text is broken only at blanks";
}

}  // namespace tst
