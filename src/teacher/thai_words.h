// Where Thai words begin, for wrapping text at word boundaries: Thai writes
// no blanks between its words. Natively libthai's word list finds them
// (thai_words_libthai.cpp); in the browser, the browser's own word breaker
// (thai_words_web.cpp).
#pragma once

#include <vector>

#include "teacher/thaiwrap.h"

namespace tst {

// starts[i] (units.size() + 1 of them) is true where a word begins before
// unit i; all false when no word list is to be had.
std::vector<bool> ThaiWordStarts(const std::vector<TextUnit>& units);

}  // namespace tst
