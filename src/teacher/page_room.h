// How much of a test line the question page shows, in character cells.
//
// Question text starts at x = 18 and answer lines at x = 42; the frame's
// inner line stands at x = 636, so a line keeps to x = 626, a margin like the
// one on the left. A cell is 8 pixels; marks above and below a letter take no
// cell of their own.
#pragma once

#include <cstdint>
#include <string_view>

namespace tst {

constexpr int kQuestionTextX = 18;
constexpr int kAnswerTextX = 42;
constexpr int kLineRightX = 626;
constexpr int kQuestionCells = (kLineRightX - kQuestionTextX) / 8;  // 76
constexpr int kAnswerCells = (kLineRightX - kAnswerTextX) / 8;      // 73

// A line of 120 bytes is followed by its line end, which the loader reads as
// one more, blank line: a line the tool writes keeps below that.
constexpr int kWrittenLineBytes = 119;

// The cells a display-code text takes on the screen, without the blanks at
// its end (they show nothing).
int CellsOf(std::string_view codes);

}  // namespace tst
