// Reading a filled answer sheet from a scan or a photograph.
//
// The reader finds the four corner marks (the largest nearly square dark
// blobs at the picture's corners, of a size that fits their distance apart),
// maps the sheet's millimetres onto the picture through them (which undoes
// rotation and perspective alike), and measures how dark the inside of
// every circle is against the paper around it. It decides nothing it cannot
// tell: a row is an answer only when one circle is clearly filled and every
// other clearly empty.
#pragma once

#include <string>
#include <vector>

#include "paper/gray_image.h"
#include "paper/homography.h"

namespace paper {

// What is printed on the sheet that the reader must know: how many versions
// the print made and how many circles each row has.
struct SheetShape {
  int versions = 1;
  std::vector<int> circles;  // per row of the sheet, from row 1
};

// Darkness of a circle's inside: 0 the paper, 1 black. At or above kFilled
// a circle is filled; below kEmpty it is empty; between, the reader cannot
// tell a light mark from an erased one.
inline constexpr double kFilled = 0.45;
inline constexpr double kEmpty = 0.22;

enum class RowState {
  kBlank,     // no circle filled
  kOne,       // exactly one filled, the others clearly empty
  kTwoMarks,  // more than one filled
  kUnclear,   // a mark too light to tell from an erasure
};

struct RowReading {
  RowState state = RowState::kBlank;
  int choice = 0;                // with kOne: the circle, from 1
  std::vector<double> darkness;  // per circle
};

enum class IdState {
  kRead,
  kEmpty,    // no digit filled at all
  kUnclear,  // a column with two marks or a light one, or a digit after an empty column
};

struct SheetReading {
  bool marksFound = false;
  std::string whyNotFound;  // in English, for Tr
  Point marks[4];           // the corner marks' centres in pixels
  Homography toImage;       // millimetres to pixels
  std::string studentId;    // the digits read
  IdState idState = IdState::kEmpty;
  std::vector<RowReading> idColumns;
  RowReading version;  // choice 1 = ก
  std::vector<RowReading> rows;
};

// Reads the sheet in `image`. Without the marks (marksFound false) nothing
// else is filled in.
SheetReading ReadSheet(const GrayImage& image, const SheetShape& shape);

// How a row of darknesses reads (the rule above).
RowReading JudgeRow(const std::vector<double>& darkness);

}  // namespace paper
