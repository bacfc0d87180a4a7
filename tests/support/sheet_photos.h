// Filled answer sheets as a scanner or a phone would give them back: the
// printed sheet rendered, circles filled at the layout's coordinates, then
// turned, seen in perspective, in uneven light, blurred, with noise and as
// JPEG. For the reader's tests and its figures in scripts/bench.sh.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "image_decode.h"
#include "paper/homography.h"
#include "paper/sheet_layout.h"
#include "paper/sheet_reader.h"

namespace sheetphotos {

// What a student did to a row (or to a column of the student number).
enum class Fill { kBlank, kOne, kTwo, kLight, kOneAndErased };

struct RowTruth {
  Fill fill = Fill::kBlank;
  int choice = 0;  // with kOne and kOneAndErased, from 1
  int other = 0;   // the second mark, or the erased one
};

// The base sheet's resolution.
constexpr double kDpi = 150;
constexpr double kPxPerMm = kDpi / 25.4;

inline paper::Point OnBase(paper::Point mm) {
  return {(mm.x + paper::kOriginX) * kPxPerMm, (mm.y + paper::kOriginY) * kPxPerMm};
}

// A pencil mark: a disk of grey `level`, a little off the circle's centre.
inline void Disk(paper::GrayImage& image, paper::Point centreMm, double radiusMm, int level,
                 std::mt19937& rng) {
  std::uniform_real_distribution<double> off(-0.3, 0.3);
  const paper::Point c = OnBase({centreMm.x + off(rng), centreMm.y + off(rng)});
  const double r = radiusMm * kPxPerMm;
  for (int y = static_cast<int>(c.y - r - 1); y <= static_cast<int>(c.y + r + 1); ++y)
    for (int x = static_cast<int>(c.x - r - 1); x <= static_cast<int>(c.x + r + 1); ++x) {
      if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
      const double d = std::hypot(x + 0.5 - c.x, y + 0.5 - c.y);
      if (d > r) continue;
      uint8_t& p = image.pixels[static_cast<size_t>(y) * image.width + x];
      p = static_cast<uint8_t>(std::min<int>(p, level));
    }
}

inline void FillRow(paper::GrayImage& image, const RowTruth& t,
                    const std::function<paper::Point(int)>& circle, std::mt19937& rng) {
  std::uniform_int_distribution<int> dark(15, 80), light(150, 172);
  std::uniform_real_distribution<double> radius(2.05, 2.4);
  switch (t.fill) {
    case Fill::kBlank:
      break;
    case Fill::kOne:
      Disk(image, circle(t.choice), radius(rng), dark(rng), rng);
      break;
    case Fill::kTwo:
      Disk(image, circle(t.choice), radius(rng), dark(rng), rng);
      Disk(image, circle(t.other), radius(rng), dark(rng), rng);
      break;
    case Fill::kLight:
      Disk(image, circle(t.choice), radius(rng), light(rng), rng);
      break;
    case Fill::kOneAndErased:
      Disk(image, circle(t.choice), radius(rng), dark(rng), rng);
      Disk(image, circle(t.other), radius(rng), light(rng), rng);
      break;
  }
}

struct PhotoStyle {
  int width = 1600, height = 1200;
  double maxTurnDegrees = 5;
  double perspective = 0.04;  // how far a corner may move, of the page's size
  bool jpeg = true;
  int quality = 60;
  double noise = 12;  // grey levels, either way
};

// The base sheet (at kDpi) as photographed in `style`.
inline paper::GrayImage Photograph(const paper::GrayImage& sheet, const PhotoStyle& style,
                                   std::mt19937& rng) {
  using paper::Point;
  std::uniform_real_distribution<double> unit(-1, 1);
  const double turn = unit(rng) * style.maxTurnDegrees * M_PI / 180;
  // The page as large as fits with room to turn.
  const double pageW = sheet.width, pageH = sheet.height;
  const double fit = 0.9 * std::min(style.width / (pageW * 1.1), style.height / (pageH * 1.1));
  const double scale = fit * (0.93 + 0.07 * unit(rng));
  const Point centre{style.width / 2.0 + unit(rng) * style.width * 0.03,
                     style.height / 2.0 + unit(rng) * style.height * 0.02};
  const Point corners[4] = {{0, 0}, {pageW, 0}, {0, pageH}, {pageW, pageH}};
  Point seen[4];
  for (int i = 0; i < 4; ++i) {
    const double x = (corners[i].x - pageW / 2) * scale, y = (corners[i].y - pageH / 2) * scale;
    seen[i] = {centre.x + x * std::cos(turn) - y * std::sin(turn) +
                   unit(rng) * style.perspective * pageW * scale,
               centre.y + x * std::sin(turn) + y * std::cos(turn) +
                   unit(rng) * style.perspective * pageH * scale};
  }
  paper::Homography back;
  paper::HomographyOf(seen, corners, back);
  // Light falling off across the picture, a table around the page.
  const double lightX = unit(rng) * 0.12, lightY = unit(rng) * 0.12;
  paper::GrayImage photo;
  photo.width = style.width;
  photo.height = style.height;
  photo.pixels.resize(static_cast<size_t>(photo.width) * photo.height);
  std::vector<double> row(photo.width);
  for (int y = 0; y < photo.height; ++y)
    for (int x = 0; x < photo.width; ++x) {
      const Point s = paper::Apply(back, {x + 0.5, y + 0.5});
      double v;
      if (s.x < 0 || s.y < 0 || s.x >= pageW - 1 || s.y >= pageH - 1) {
        v = 95 + 20 * std::sin(x * 0.013) * std::cos(y * 0.011);
      } else {
        const int x0 = static_cast<int>(s.x), y0 = static_cast<int>(s.y);
        const double fx = s.x - x0, fy = s.y - y0;
        v = (sheet.at(x0, y0) * (1 - fx) + sheet.at(x0 + 1, y0) * fx) * (1 - fy) +
            (sheet.at(x0, y0 + 1) * (1 - fx) + sheet.at(x0 + 1, y0 + 1) * fx) * fy;
      }
      const double shade =
          0.88 + lightX * (2.0 * x / photo.width - 1) + lightY * (2.0 * y / photo.height - 1);
      photo.pixels[static_cast<size_t>(y) * photo.width + x] =
          static_cast<uint8_t>(std::clamp(v * shade, 0.0, 255.0));
    }
  // A little out of focus: a 3 x 3 binomial blur.
  paper::GrayImage blurred = photo;
  for (int y = 1; y + 1 < photo.height; ++y)
    for (int x = 1; x + 1 < photo.width; ++x) {
      int s = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          s += photo.at(x + dx, y + dy) * (dx ? 1 : 2) * (dy ? 1 : 2);
      blurred.pixels[static_cast<size_t>(y) * photo.width + x] = static_cast<uint8_t>(s / 16);
    }
  std::uniform_int_distribution<int> noise(-static_cast<int>(style.noise),
                                           static_cast<int>(style.noise));
  for (uint8_t& p : blurred.pixels) p = static_cast<uint8_t>(std::clamp(p + noise(rng), 0, 255));
  if (!style.jpeg) return blurred;
  paper::GrayImage decoded;
  std::string why;
  paperprint::DecodeImage(paperprint::EncodeJpeg(blurred, style.quality), decoded, why);
  return decoded;
}

}  // namespace sheetphotos
