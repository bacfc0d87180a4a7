#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <cstdio>
#include <string>

#include "teacher/thai_words.h"

namespace tst {

namespace {

// The word list, loaded once; null when it cannot be found, and then Thai is
// broken only at blanks.
ThBrk* WordBreaker() {
  static ThBrk* breaker = [] {
    ThBrk* b = th_brk_new(nullptr);
    if (b == nullptr)
      std::fputs(
          "khosob-tst: libthai's word list was not found: Thai text is broken only at "
          "blanks\n",
          stderr);
    return b;
  }();
  return breaker;
}

}  // namespace

std::vector<bool> ThaiWordStarts(const std::vector<TextUnit>& units) {
  std::vector<bool> starts(units.size() + 1, false);
  ThBrk* breaker = WordBreaker();
  if (breaker == nullptr || units.empty()) return starts;
  std::wstring text;
  for (const TextUnit& u : units) text.push_back(static_cast<wchar_t>(u.ch));
  std::vector<int> positions(units.size() + 1);
  const int n = th_brk_wc_find_breaks(breaker, text.c_str(), positions.data(), positions.size());
  for (int i = 0; i < n; ++i)
    if (positions[i] > 0 && positions[i] < static_cast<int>(units.size()))
      starts[positions[i]] = true;
  return starts;
}

}  // namespace tst
