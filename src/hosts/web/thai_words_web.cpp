// Thai word starts in the browser: its own word breaker (Intl.Segmenter,
// with the dictionary of Thai words that browsers carry). Without one, Thai
// is broken only at blanks.
#include <emscripten.h>

#include "teacher/thai_words.h"

// clang-format off
// Writes 1 into starts[i] where a word begins before code point i of the
// UTF-32 text; 0 when the browser has no word breaker.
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
// clang-format on

namespace tst {

std::vector<bool> ThaiWordStarts(const std::vector<TextUnit>& units) {
  std::vector<bool> starts(units.size() + 1, false);
  if (units.empty()) return starts;
  std::u32string text;
  for (const TextUnit& u : units) text.push_back(u.ch);
  std::vector<uint8_t> marks(units.size() + 1, 0);
  kp_thai_word_starts(text.data(), static_cast<int>(text.size()), marks.data());
  for (size_t i = 0; i < marks.size(); ++i) starts[i] = marks[i] != 0;
  return starts;
}

}  // namespace tst
