// Filled polygons: the inside by the even-odd rule, then the outline.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graph.h"
#include "platform/graph_device.h"

using namespace graphdevice;

namespace {

// Fills the pixels whose centres (the integer points themselves) lie inside
// the polygon or on its edges, one row at a time. A row meets an edge when
// it lies in [lower end, upper end): a vertex between two edges is counted
// once, and horizontal edges not at all. Pixels on an edge are covered again
// by the outline, which is why the fill never shows outside it.
void FillInside(int numPoints, const PointType* points, int colour) {
  int top = points[0].y, bottom = points[0].y;
  for (int i = 1; i < numPoints; ++i) {
    top = std::min<int>(top, points[i].y);
    bottom = std::max<int>(bottom, points[i].y);
  }
  // Only the rows that can show.
  const ScreenRect area = DrawArea();
  top = std::max(top, area.y1 - device.viewport.y1);
  bottom = std::min(bottom, area.y2 - device.viewport.y1);

  std::vector<double> crossings;
  crossings.reserve(numPoints);
  for (int y = top; y <= bottom; ++y) {
    crossings.clear();
    for (int i = 0; i < numPoints; ++i) {
      const PointType& a = points[i];
      const PointType& b = points[(i + 1) % numPoints];
      if (a.y == b.y) continue;
      const int low = std::min(a.y, b.y), high = std::max(a.y, b.y);
      if (y < low || y >= high) continue;
      crossings.push_back(a.x + static_cast<double>(y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const int from = static_cast<int>(std::ceil(crossings[i]));
      const int to = static_cast<int>(std::floor(crossings[i + 1]));
      if (from <= to) FillSpan(y, from, to, colour);
    }
  }
}

}  // namespace

void FillPoly(int numPoints, const PointType* points) {
  if (points == nullptr || numPoints < 1) return;
  if (numPoints >= 3) FillInside(numPoints, points, FillColour());
  for (int i = 0; i < numPoints; ++i) {
    const PointType& a = points[i];
    const PointType& b = points[(i + 1) % numPoints];
    Line(a.x, a.y, b.x, b.y);
  }
}
