// Where one Thai word ends and the next begins. Thai writes no blanks
// between its words; natively libthai's word list finds the boundaries
// (thai_words_libthai.cpp); on Windows, Windows' own word breaking
// (thai_words_win32.cpp). The browser build has no word list
// (thai_words_portable.cpp): there Thai is broken only at blanks, as it is
// wherever the word list or the word breaking cannot be found.
#pragma once

#include <string_view>
#include <vector>

namespace tst {

// starts[i], for i from 0 to text.size(), is true where a word of the word
// list begins at text[i]; all false without the word list.
std::vector<bool> ThaiWordStarts(std::u32string_view text);

// False when the word boundaries fall back to blanks alone.
bool ThaiWordListFound();

// What the teacher is told when they do: which rule breaks the Thai text
// (English, for teacher::Tr).
const char* ThaiWordsMissingNote();

}  // namespace tst
