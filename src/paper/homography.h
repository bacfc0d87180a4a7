// A plane's projective map (a homography): how the sheet's millimetres land
// on the pixels of a photograph taken from any angle.
#pragma once

#include "paper/sheet_layout.h"

namespace paper {

struct Homography {
  double h[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// The map that takes from[i] to to[i] for the four points; false when three
// of them lie on one line (no such map).
bool HomographyOf(const Point from[4], const Point to[4], Homography& map);

Point Apply(const Homography& map, Point p);

}  // namespace paper
