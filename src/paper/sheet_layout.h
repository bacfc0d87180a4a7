// The answer sheet's layout: where every mark stands, in millimetres from
// the centre of the top-left corner mark (x to the right, y down). The
// printer draws by it and the reader looks by it; README's table of the
// sheet is this file in words.
#pragma once

#include <string>

namespace paper {

struct Point {
  double x = 0, y = 0;
};

// The page: A4, the top-left corner mark's centre 15 mm from its left and
// top edges.
inline constexpr double kPageWidth = 210, kPageHeight = 297;
inline constexpr double kOriginX = 15, kOriginY = 15;

// The corner marks: filled squares, their centres at the corners of a
// 180 x 267 mm rectangle.
inline constexpr double kMarkSide = 10;
inline constexpr double kMarkSpanX = 180, kMarkSpanY = 267;
enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };
Point MarkCentre(Corner corner);

// Every circle has this radius; a mark counts by what lies inside
// kInnerRadius of its centre, clear of the printed ring.
inline constexpr double kCircleRadius = 2.4;
inline constexpr double kInnerRadius = 1.45;

// The version: one row of circles, ก ข ค ...
inline constexpr int kMaxVersions = 8;
Point VersionCircle(int version);  // 0 to kMaxVersions - 1

// The student number: kIdDigits columns of the digits 0 to 9, filled from
// the left; the columns after the number stay empty.
inline constexpr int kIdDigits = 10;
Point IdCircle(int column, int digit);  // column 0 to kIdDigits - 1
// The box above each column where the digit is written by hand.
Point IdBox(int column);

// The questions: three columns of kRowsPerColumn rows, one row per question
// in the sheet's order, as many circles as the question has answers.
inline constexpr int kMaxRows = 50;
inline constexpr int kRowsPerColumn = 17;
inline constexpr int kMaxCircles = 5;
Point AnswerCircle(int row, int place);  // row 1 to kMaxRows, place 1 to kMaxCircles
// Where the row's number ends (right-aligned there).
Point RowNumberEnd(int row);

// The version's name on the sheet and in VERSIONS.csv: ก, ข, ค, ...
std::string VersionName(int version);
// The version of a name, or -1.
int VersionOfName(const std::string& name);

}  // namespace paper
