/*
 * Works from picture to answers in one direction: dark pixels are gathered into blobs, four blobs
 * are taken as corner marks, the marks give a map from millimetres to pixels, and every circle is
 * then sampled through that map. A SheetReading is filled along the way and later steps read what
 * earlier ones left in it. The map must therefore be settled, including the trial of a sheet lying
 * upside down, before the student number and the answer rows are measured. The thresholds are
 * applied in JudgeRow alone, which scoring calls again on fewer circles.
 */
#include "paper/sheet_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "paper/messages.h"

namespace paper {

namespace {

// A blob while its pixels are being added. The bounds are inclusive, so a width is maxX - minX +
// 1, and centre() divides by area, so it needs at least one pixel.
struct Blob {
  long area = 0;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  double sumX = 0, sumY = 0;
  Point centre() const { return {sumX / area, sumY / area}; }
};

// Dark pixels against their neighbourhood (a window an eighth of the
// picture's shorter side wide), so that a shadow across a photograph does
// not turn the paper dark.
std::vector<uint8_t> DarkPixels(const GrayImage& image) {
  const int w = image.width, h = image.height;
  // A summed-area table: the entry at (x, y) is the total of all pixels above and to the left of
  // it. The extra row and column of zeros let a window that touches the top or left edge be looked
  // up like any other.
  std::vector<uint64_t> sum(static_cast<size_t>(w + 1) * (h + 1), 0);
  for (int y = 0; y < h; ++y) {
    uint64_t row = 0;
    for (int x = 0; x < w; ++x) {
      row += image.at(x, y);
      sum[static_cast<size_t>(y + 1) * (w + 1) + x + 1] =
          sum[static_cast<size_t>(y) * (w + 1) + x + 1] + row;
    }
  }
  // With a picture of 1600 by 1200 this is 75, a window 151 pixels wide. The floor of 8 keeps the
  // window at 17 pixels in a small picture.
  const int half = std::max(8, std::min(w, h) / 16);
  std::vector<uint8_t> dark(static_cast<size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y) {
    const int y0 = std::max(0, y - half), y1 = std::min(h, y + half + 1);
    for (int x = 0; x < w; ++x) {
      const int x0 = std::max(0, x - half), x1 = std::min(w, x + half + 1);
      // Four look-ups give the window's total whatever its size. The running difference may wrap
      // below zero before the last term is added, which unsigned arithmetic undoes.
      const uint64_t s = sum[static_cast<size_t>(y1) * (w + 1) + x1] -
                         sum[static_cast<size_t>(y0) * (w + 1) + x1] -
                         sum[static_cast<size_t>(y1) * (w + 1) + x0] +
                         sum[static_cast<size_t>(y0) * (w + 1) + x0];
      // Counts the pixels of the window as clipped at the picture's edge, so the mean stays right
      // there. The comparison below is multiplied out to stay in integers: with a mean of 200, a
      // pixel under 120 is dark. In a window that is black throughout both sides are 0 and nothing
      // is dark.
      const uint64_t n = static_cast<uint64_t>(x1 - x0) * (y1 - y0);
      // Darker than 60 % of the neighbourhood's mean.
      dark[static_cast<size_t>(y) * w + x] = image.at(x, y) * n * 10 < s * 6;
    }
  }
  return dark;
}

// The blobs of dark pixels (4-connected) that could be a corner mark: nearly
// square, mostly filled, clear of the picture's edge.
std::vector<Blob> SquareBlobs(const GrayImage& image) {
  const int w = image.width, h = image.height;
  std::vector<uint8_t> dark = DarkPixels(image);
  std::vector<Blob> found;
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (!dark[start]) continue;
    Blob b;
    b.minX = b.maxX = start % w;
    b.minY = b.maxY = start / w;
    // A pixel is cleared when it is pushed, not when it is popped. Otherwise two neighbours could
    // both push it and it would count twice in the area and the sums.
    dark[start] = 0;
    stack.push_back(start);
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      const int x = p % w, y = p / w;
      ++b.area;
      // Pixel 0 covers 0 to 1, so its centre lies at 0.5. Sample takes the same half off again;
      // the two must agree.
      b.sumX += x + 0.5;
      b.sumY += y + 0.5;
      b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
      b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
      // The tests on x keep the fill from running off one end of a row into the next, since p - 1
      // and p + 1 are neighbours in memory there too.
      if (x > 0 && dark[p - 1]) dark[p - 1] = 0, stack.push_back(p - 1);
      if (x + 1 < w && dark[p + 1]) dark[p + 1] = 0, stack.push_back(p + 1);
      if (y > 0 && dark[p - w]) dark[p - w] = 0, stack.push_back(p - w);
      if (y + 1 < h && dark[p + w]) dark[p + w] = 0, stack.push_back(p + w);
    }
    const int bw = b.maxX - b.minX + 1, bh = b.maxY - b.minY + 1;
    if (bw < 5 || bh < 5) continue;
    // A blob at the edge may be cut off, and its centre would then not be the mark's.
    if (b.minX == 0 || b.minY == 0 || b.maxX == w - 1 || b.maxY == h - 1) continue;
    if (std::max(bw, bh) > 1.5 * std::min(bw, bh)) continue;
    // An upright square fills its whole box, but a turned one fills less: at 45 degrees only half.
    // The limit of 0.62 admits a solid square turned by up to about 19 degrees.
    if (b.area < 0.62 * bw * bh) continue;
    found.push_back(b);
  }
  return found;
}

double Distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The area in pixels that one square millimetre at `p` covers.
double PixelsPerSquareMm(const Homography& m, Point p) {
  // Steps one millimetre along each axis and takes the parallelogram the two steps span. Under
  // perspective the result differs from place to place, so it is asked for at each mark.
  const Point o = Apply(m, p), dx = Apply(m, {p.x + 1, p.y}), dy = Apply(m, {p.x, p.y + 1});
  return std::fabs((dx.x - o.x) * (dy.y - o.y) - (dx.y - o.y) * (dy.x - o.x));
}

// Picks the four corner marks among the blobs and checks them against each
// other; on success fills the marks and the map.
bool FindMarks(std::vector<Blob> blobs, SheetReading& out) {
  // The reason is set beforehand so that every way out without success leaves one. Success clears
  // it.
  out.whyNotFound = TeacherMessage("the four corner marks were not found");
  // A stray dark square (a thing beside the sheet on the table) may stand
  // out as the largest: without it, the next try may find the sheet.
  for (int attempt = 0; attempt < 4 && blobs.size() >= 4; ++attempt) {
    long largest = 0;
    size_t largestAt = 0;
    for (size_t i = 0; i < blobs.size(); ++i)
      if (blobs[i].area > largest) largest = blobs[i].area, largestAt = i;
    std::vector<const Blob*> big;
    // Perspective makes the far marks smaller than the near ones, so anything down to 35 % of the
    // largest stays a candidate; specks drop out.
    for (const Blob& b : blobs)
      if (b.area >= 0.35 * largest) big.push_back(&b);
    if (big.size() >= 4) {
      // The order is top left, top right, bottom left, bottom right, and has to match the
      // numbering of Corner used below. With y growing downwards, the smallest x + y is the top
      // left and the largest x - y the top right.
      const Blob* pick[4] = {big[0], big[0], big[0], big[0]};
      for (const Blob* b : big) {
        const Point c = b->centre(), tl = pick[0]->centre(), tr = pick[1]->centre(),
                    bl = pick[2]->centre(), br = pick[3]->centre();
        if (c.x + c.y < tl.x + tl.y) pick[0] = b;
        if (c.x - c.y > tr.x - tr.y) pick[1] = b;
        if (c.y - c.x > bl.y - bl.x) pick[2] = b;
        if (c.x + c.y > br.x + br.y) pick[3] = b;
      }
      // One blob can be outermost in two directions, as when three candidates lie close to a line.
      // Four different marks are needed to fix the map.
      bool distinct = true;
      for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) distinct = distinct && pick[i] != pick[j];
      Point from[4], to[4];
      for (int i = 0; i < 4; ++i)
        from[i] = MarkCentre(static_cast<Corner>(i)), to[i] = pick[i]->centre();
      Homography map;
      if (distinct && HomographyOf(from, to, map)) {
        bool sizesFit = true;
        for (int i = 0; i < 4; ++i) {
          // Compares each blob with the area a mark should have under the map it helped to make.
          // At 4 pixels to the millimetre each way, a square millimetre covers 16 pixels. Four
          // dark things that merely stand at corners rarely agree in size with their own
          // distances.
          const double expected = kMarkSide * kMarkSide * PixelsPerSquareMm(map, from[i]);
          const double ratio = pick[i]->area / expected;
          sizesFit = sizesFit && ratio > 0.5 && ratio < 1.6;
        }
        const double across = (Distance(to[0], to[1]) + Distance(to[2], to[3])) / 2;
        const double down = (Distance(to[0], to[2]) + Distance(to[1], to[3])) / 2;
        // A sheet on its side gives about 267 / 180 = 1.48 and is refused here. One lying upside
        // down still gives 0.67 and passes; ReadSheet sorts that out by the version row.
        const double shape = across / down;  // 180 / 267 = 0.67 seen square on
        if (sizesFit && shape > 0.45 && shape < 0.95) {
          for (int i = 0; i < 4; ++i) out.marks[i] = to[i];
          out.toImage = map;
          out.marksFound = true;
          out.whyNotFound.clear();
          return true;
        }
        if (sizesFit)
          out.whyNotFound = TeacherMessage(
              "the corner marks do not stand as on an upright sheet (is the picture turned on "
              "its side?)");
      }
    }
    // The pointers in big and pick point into this vector and do not survive the erase, which is
    // why both are built anew in each attempt.
    blobs.erase(blobs.begin() + static_cast<long>(largestAt));
  }
  return false;
}

// Brightness at a point between pixels, blended from the four around it: x = 10.5 is exactly pixel
// 10, x = 11 is half of 10 and half of 11. Points outside the picture take the value of its edge,
// so a circle mapped over the border can still be measured.
double Sample(const GrayImage& image, Point p) {
  const double x = std::clamp(p.x - 0.5, 0.0, image.width - 1.0);
  const double y = std::clamp(p.y - 0.5, 0.0, image.height - 1.0);
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, image.width - 1), y1 = std::min(y0 + 1, image.height - 1);
  const double fx = x - x0, fy = y - y0;
  return (image.at(x0, y0) * (1 - fx) + image.at(x1, y0) * fx) * (1 - fy) +
         (image.at(x0, y1) * (1 - fx) + image.at(x1, y1) * fx) * fy;
}

// How dark the inside of the circle at `c` is against the paper around it.
double Darkness(const GrayImage& image, const Homography& map, Point c) {
  double inside = 0;
  int n = 0;
  // A grid of 9 by 9 points cut to a disc, which leaves 49. They are spaced in millimetres on the
  // sheet, so the disc follows the perspective.
  const double step = kInnerRadius / 4;
  for (int i = -4; i <= 4; ++i)
    for (int j = -4; j <= 4; ++j) {
      if (i * i + j * j > 16) continue;
      inside += Sample(image, Apply(map, {c.x + i * step, c.y + j * step}));
      ++n;
    }
  inside /= n;
  double around[169];
  int m = 0;
  for (int i = -6; i <= 6; ++i)
    for (int j = -6; j <= 6; ++j)
      around[m++] = Sample(image, Apply(map, {c.x + i * 0.75, c.y + j * 0.75}));
  // Of the 169 samples, position 143 in rising order is taken as the paper. A high rank rather
  // than the mean keeps the circle's own filling and its neighbours' ink from lowering the paper's
  // value, while the brightest few, such as a glare, are left out.
  std::nth_element(around, around + m * 85 / 100, around + m);
  // The floor of 1 avoids a division by zero where everything around is black. With paper at 200
  // and an inside of 100 the result is 0.5, above kFilled.
  const double paper = std::max(around[m * 85 / 100], 1.0);
  return std::clamp(1 - inside / paper, 0.0, 1.0);
}

}  // namespace

// The order of the tests decides: two filled circles outrank a light one, and a light one spoils a
// single filled one. Darknesses of 0.05, 0.6 and 0.3 give kUnclear, not choice 2. An empty row is
// kBlank.
RowReading JudgeRow(const std::vector<double>& darkness) {
  RowReading r;
  r.darkness = darkness;
  int filled = 0, unclear = 0;
  for (size_t i = 0; i < darkness.size(); ++i) {
    if (darkness[i] >= kFilled) {
      ++filled;
      r.choice = static_cast<int>(i) + 1;
    } else if (darkness[i] >= kEmpty) {
      ++unclear;
    }
  }
  if (filled > 1)
    r.state = RowState::kTwoMarks;
  else if (unclear > 0)
    r.state = RowState::kUnclear;
  else if (filled == 1)
    r.state = RowState::kOne;
  else
    r.state = RowState::kBlank;
  // The loop leaves the last filled circle in choice, which means something only when it was the
  // only mark.
  if (r.state != RowState::kOne) r.choice = 0;
  return r;
}

SheetReading ReadSheet(const GrayImage& image, const SheetShape& shape) {
  SheetReading out;
  if (image.width < 16 || image.height < 16 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
    out.whyNotFound = TeacherMessage("the picture is too small to hold a sheet");
    return out;
  }
  if (!FindMarks(SquareBlobs(image), out)) return out;
  // Captures out by reference, so it measures through whatever map out.toImage holds at the moment
  // of the call. The upside-down trial relies on this.
  auto row = [&](int count, auto circle) {
    std::vector<double> d;
    for (int i = 0; i < count; ++i) d.push_back(Darkness(image, out.toImage, circle(i)));
    return JudgeRow(d);
  };
  const int versions = std::clamp(shape.versions, 1, kMaxVersions);
  out.version = row(versions, [](int v) { return VersionCircle(v); });
  // The version is printed filled in: where it is not found, the sheet may
  // lie upside down, its marks the same four the other way round.
  if (out.version.state != RowState::kOne) {
    Point from[4], to[4];
    // Half a turn sends each corner to the opposite one, which in this numbering is 3 - i.
    for (int i = 0; i < 4; ++i)
      from[i] = MarkCentre(static_cast<Corner>(i)), to[i] = out.marks[3 - i];
    Homography turned;
    if (HomographyOf(from, to, turned)) {
      // The old map is kept in turned while the new one is tried, and swapped back if the version
      // is no clearer that way. The first reading of the version then stands as well.
      std::swap(out.toImage, turned);
      const RowReading other = row(versions, [](int v) { return VersionCircle(v); });
      if (other.state == RowState::kOne) {
        out.version = other;
        std::reverse(out.marks, out.marks + 4);
      } else {
        std::swap(out.toImage, turned);
      }
    }
  }
  bool ended = false;
  out.idState = IdState::kRead;
  for (int c = 0; c < kIdDigits; ++c) {
    // Circle 1 of a column is digit 0, so choice 5 adds '4'. Columns 5, 1 and then blanks read
    // "40"; a mark after a blank column makes the number unclear. studentId may hold some digits
    // even then, so idState must be looked at first.
    RowReading column = row(10, [c](int d) { return IdCircle(c, d); });
    if (column.state == RowState::kOne && !ended)
      out.studentId += static_cast<char>('0' + column.choice - 1);
    else if (column.state == RowState::kBlank)
      ended = true;
    else
      out.idState = IdState::kUnclear;
    out.idColumns.push_back(std::move(column));
  }
  if (out.idState == IdState::kRead && out.studentId.empty()) out.idState = IdState::kEmpty;
  // A digit after an empty column: the number cannot be told.
  if (out.idState == IdState::kRead)
    for (int c = static_cast<int>(out.studentId.size()); c < kIdDigits; ++c)
      if (out.idColumns[c].state != RowState::kBlank) out.idState = IdState::kUnclear;
  const int rows = std::min(static_cast<int>(shape.circles.size()), kMaxRows);
  for (int r = 1; r <= rows; ++r) {
    // A row with no circles still gets a blank reading, so that rows[r - 1] stays the sheet's row
    // r.
    const int n = std::clamp(shape.circles[r - 1], 0, kMaxCircles);
    out.rows.push_back(row(n, [r](int a) { return AnswerCircle(r, a + 1); }));
  }
  return out;
}

}  // namespace paper
