// Thai word boundaries in the browser: its own word breaker (Intl.Segmenter,
// with the dictionary of Thai words that browsers carry). A browser without
// one breaks Thai only at blanks, as the portable form does.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "teacher/thai_words.h"

// clang-format off
// Writes 1 into starts[i] where a word begins at code point i of the UTF-32
// text; 0 when the browser has no word breaker.
EM_JS(int, kp_thai_word_starts, (const char32_t* text, int length, uint8_t* starts), {
  if (typeof Intl === "undefined" || !Intl.Segmenter) return 0;
  let s = "";
  const indexOf = [];  // UTF-16 index -> code point index
  for (let i = 0; i < length; i++) {
    indexOf[s.length] = i;
    s += String.fromCodePoint(HEAPU32[(text >> 2) + i]);
  }
  indexOf[s.length] = length;
  for (const part of new Intl.Segmenter("th", { granularity: "word" }).segment(s)) {
    const at = indexOf[part.index];
    if (at > 0 && at < length) HEAPU8[starts + at] = 1;
  }
  return 1;
});
EM_JS(int, kp_has_word_breaker, (), {
  return typeof Intl !== "undefined" && Intl.Segmenter ? 1 : 0;
});
// clang-format on

namespace tst {

std::vector<bool> ThaiWordStarts(std::u32string_view text) {
  std::vector<bool> starts(text.size() + 1, false);
  if (text.empty()) return starts;
  std::u32string copy(text);
  std::vector<uint8_t> marks(text.size() + 1, 0);
  kp_thai_word_starts(copy.data(), static_cast<int>(copy.size()), marks.data());
  for (size_t i = 0; i < marks.size(); ++i) starts[i] = marks[i] != 0;
  return starts;
}

bool ThaiWordListFound() {
  return kp_has_word_breaker() != 0;
}

}  // namespace tst
