// Thai word boundaries from libthai's word list.
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <string>

#include "teacher/thai_words.h"

namespace tst {

namespace {

// The word list, loaded once; null when it cannot be found.
ThBrk* WordBreaker() {
  static ThBrk* breaker = th_brk_new(nullptr);
  return breaker;
}

}  // namespace

std::vector<bool> ThaiWordStarts(std::u32string_view text) {
  std::vector<bool> starts(text.size() + 1, false);
  ThBrk* breaker = WordBreaker();
  if (breaker == nullptr || text.empty()) return starts;
  std::wstring wide(text.begin(), text.end());
  std::vector<int> positions(text.size() + 1);
  const int n = th_brk_wc_find_breaks(breaker, wide.c_str(), positions.data(), positions.size());
  for (int i = 0; i < n; ++i)
    if (positions[i] > 0 && positions[i] < static_cast<int>(text.size()))
      starts[positions[i]] = true;
  return starts;
}

bool ThaiWordListFound() {
  return WordBreaker() != nullptr;
}

const char* ThaiWordsMissingNote() {
  return "libthai's word list was not found: Thai text is broken only at blanks";
}

}  // namespace tst
