// Thai word boundaries from Windows' own, Uniscribe's ScriptBreak: the
// places where a line may break inside Thai text are where its words begin.
// A Windows that finds none (no Thai word breaking installed, or wine) falls
// back to blanks, as the other builds without a word list do.
#include <windows.h>
// usp10.h needs the types of windows.h before it.
#include <usp10.h>

#include <string>

#include "teacher/thai_words.h"

namespace tst {

namespace {

// The soft breaks Uniscribe finds in `text`, by UTF-16 unit; empty when it
// cannot say.
std::vector<bool> SoftBreaks(const std::wstring& text) {
  std::vector<bool> breaks;
  if (text.empty() || text.size() > 1u << 20) return breaks;
  const int length = static_cast<int>(text.size());
  std::vector<SCRIPT_ITEM> items(text.size() + 1);
  int count = 0;
  if (::ScriptItemize(text.c_str(), length, static_cast<int>(items.size()) - 1, nullptr, nullptr,
                      items.data(), &count) != S_OK)
    return breaks;
  std::vector<SCRIPT_LOGATTR> attributes(text.size());
  for (int i = 0; i < count; ++i) {
    const int start = items[i].iCharPos, end = items[i + 1].iCharPos;
    if (::ScriptBreak(text.c_str() + start, end - start, &items[i].a, attributes.data() + start) !=
        S_OK)
      return breaks;
  }
  breaks.resize(text.size());
  for (size_t i = 0; i < text.size(); ++i) breaks[i] = attributes[i].fSoftBreak != 0;
  return breaks;
}

bool IsThai(char32_t ch) {
  return ch >= 0x0E01 && ch <= 0x0E5B;
}

// Whether this Windows breaks Thai into words at all: "ภาษาไทย" is two.
bool BreaksThaiWords() {
  static const bool breaks = [] {
    const std::vector<bool> found = SoftBreaks(L"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22");
    return found.size() == 7 && found[4];
  }();
  return breaks;
}

}  // namespace

std::vector<bool> ThaiWordStarts(std::u32string_view text) {
  std::vector<bool> starts(text.size() + 1, false);
  if (text.empty() || !BreaksThaiWords()) return starts;
  // Thai lies within the first plane: one UTF-16 unit per character, and the
  // others keep their places by a stand-in of the same width.
  std::wstring wide;
  wide.reserve(text.size());
  for (char32_t ch : text) wide.push_back(ch < 0x10000 ? static_cast<wchar_t>(ch) : L'?');
  const std::vector<bool> breaks = SoftBreaks(wide);
  if (breaks.size() != text.size()) return starts;
  for (size_t i = 1; i < text.size(); ++i)
    starts[i] = breaks[i] && IsThai(text[i]) && IsThai(text[i - 1]);
  return starts;
}

bool ThaiWordListFound() {
  return BreaksThaiWords();
}

const char* ThaiWordsMissingNote() {
  return "Windows gives no Thai word breaks here: Thai text is broken only at blanks";
}

}  // namespace tst
