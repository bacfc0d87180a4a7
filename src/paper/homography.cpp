/*
 * Finds the projective map through four pairs of points by solving a linear system, and applies
 * such a map to single points.
 */
#include "paper/homography.h"

#include <cmath>
#include <utility>

namespace paper {

bool HomographyOf(const Point from[4], const Point to[4], Homography& map) {
  // Eight equations in h0..h7 (h8 = 1), solved by Gaussian elimination with
  // partial pivoting.
  double a[8][9] = {};
  // Each pair gives two rows, from u * (h6*x + h7*y + 1) = h0*x + h1*y + h2 and its twin for v.
  for (int i = 0; i < 4; ++i) {
    const double x = from[i].x, y = from[i].y, u = to[i].x, v = to[i].y;
    double* r = a[2 * i];
    r[0] = x, r[1] = y, r[2] = 1, r[6] = -u * x, r[7] = -u * y, r[8] = u;
    r = a[2 * i + 1];
    r[3] = x, r[4] = y, r[5] = 1, r[6] = -v * x, r[7] = -v * y, r[8] = v;
  }
  for (int c = 0; c < 8; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 8; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    if (std::fabs(a[pivot][c]) < 1e-12) return false;
    if (pivot != c) std::swap(a[pivot], a[c]);
    // Clearing the column above the pivot as well leaves a diagonal matrix, so no back
    // substitution is needed.
    for (int r = 0; r < 8; ++r) {
      if (r == c) continue;
      const double f = a[r][c] / a[c][c];
      for (int k = c; k < 9; ++k) a[r][k] -= f * a[c][k];
    }
  }
  for (int i = 0; i < 8; ++i) map.h[i] = a[i][8] / a[i][i];
  map.h[8] = 1;
  for (double v : map.h)
    if (!std::isfinite(v)) return false;
  return true;
}

Point Apply(const Homography& m, Point p) {
  const double w = m.h[6] * p.x + m.h[7] * p.y + m.h[8];
  // A point that maps to infinity gets far-off coordinates instead of a division by almost zero.
  if (std::fabs(w) < 1e-12) return {-1e9, -1e9};
  return {(m.h[0] * p.x + m.h[1] * p.y + m.h[2]) / w, (m.h[3] * p.x + m.h[4] * p.y + m.h[5]) / w};
}

}  // namespace paper
