// Wrapping text into the lines of a test at word boundaries, Thai ones too
// (thai_words.h), so that a line is never broken inside a word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/displaycode.h"

namespace tst {

// One character of the text (or one \xNN escape) with its display code and
// its column in the source line, counted as the encoder counts them.
struct TextUnit {
  char32_t ch = 0;
  uint8_t code = 0;
  int column = 0;
};

// Splits UTF-8 text into units; false with `err` (line 1) at the first
// character that has no display code.
bool ToUnits(std::string_view utf8, std::vector<TextUnit>& units, displaycode::EncodeError& err);

// starts[i] is true where a line may begin before unit i: after a blank, or
// between two Thai letters where one word ends and the next begins.
std::vector<bool> LineStarts(const std::vector<TextUnit>& units);

struct WrapShape {
  std::string firstPrefix;             // display code put before the first line
  std::string restPrefix;              // and before every further line
  bool firstMayLookLikeAnswer = true;  // the first line is line 1 or an answer line itself
  int firstCells = 76;                 // the room of the first line, prefix included
  int restCells = 76;                  // and of every further line
  int bytes = 119;                     // the most bytes of a line, prefix included
};

// Wraps the units into lines of display code, each as long as fits. A blank
// where a line is broken stays at the end of the line. A line that could be
// taken for an answer line (a label and a full stop at its start) gets one
// blank before it. False with `failColumn` at a word too long for any line.
bool Wrap(const std::vector<TextUnit>& units, const WrapShape& shape,
          std::vector<std::string>& lines, int& failColumn);

// Two lines of one text read back as one: true when the break between them
// stands for nothing, not for a blank. That is so where both sides are Thai
// letters and either a Thai word runs across the break (the word list finds
// no word boundary there) or the line before was full: the first word
// after the break would not have fitted on it (`cells` cells, `bytes` bytes,
// as Wrap fills a line), so the break was made for room between two words
// of one Thai phrase. `lineBefore` is the whole line in the display code,
// `textAfter` the text of the next line without its indent.
bool BreakJoinsWithoutBlank(std::string_view lineBefore, std::string_view textAfter, int cells,
                            int bytes);

}  // namespace tst
