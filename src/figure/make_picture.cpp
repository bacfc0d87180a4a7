#include "figure/make_picture.h"

#include <algorithm>
#include <array>

namespace {

using Rgb = std::array<float, 3>;

Rgb PaletteRgb(int i) {
  const uint32_t c = kPicturePalette[i];
  return {float((c >> 16) & 0xFF), float((c >> 8) & 0xFF), float(c & 0xFF)};
}

// On the question page colour 0 shows the page's blue, as colour 1 does: a
// picture's own colours are 1 to 15 (black becomes dark grey, its nearest
// that the page can show), and 0 is left for what is transparent.
uint8_t NearestPageColour(const Rgb& c) {
  uint8_t best = 1;
  float bestDistance = -1;
  for (int i = 1; i < 16; ++i) {
    const Rgb p = PaletteRgb(i);
    const float d = (c[0] - p[0]) * (c[0] - p[0]) + (c[1] - p[1]) * (c[1] - p[1]) +
                    (c[2] - p[2]) * (c[2] - p[2]);
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<uint8_t>(i);
    }
  }
  return best;
}

float Luminance(const uint8_t* p) {
  return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
}

// Floyd-Steinberg over one channel set: `error` rows of width + 2 (a margin
// each side), the current and the next row.
template <int N>
struct Diffusion {
  int width;
  std::vector<std::array<float, N>> current, next;
  explicit Diffusion(int w) : width(w), current(w + 2), next(w + 2) {}
  std::array<float, N>& At(int x) { return current[x + 1]; }
  void Spread(int x, const std::array<float, N>& e) {
    for (int k = 0; k < N; ++k) {
      current[x + 2][k] += e[k] * 7 / 16;
      next[x][k] += e[k] * 3 / 16;
      next[x + 1][k] += e[k] * 5 / 16;
      next[x + 2][k] += e[k] * 1 / 16;
    }
  }
  void NextRow() {
    current.swap(next);
    std::fill(next.begin(), next.end(), std::array<float, N>{});
  }
};

float Clamp(float v) {
  return std::clamp(v, 0.0f, 255.0f);
}

}  // namespace

QuestionPicture MakeQuestionPicture(const std::vector<uint8_t>& rgba, int width, int height,
                                    bool dither) {
  QuestionPicture picture;
  picture.colour.width = picture.mono.width = width;
  picture.colour.height = picture.mono.height = height;
  picture.colour.pixels.assign(size_t(width) * height, 0);
  picture.mono.pixels.assign(size_t(width) * height, 0);
  Diffusion<3> colourError(width);
  Diffusion<1> monoError(width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t i = size_t(y) * width + x;
      const uint8_t* p = &rgba[i * 4];
      if (p[3] < 128) continue;  // transparent: colour 0, no error to pass on
      Rgb want = {float(p[0]), float(p[1]), float(p[2])};
      if (dither)
        for (int k = 0; k < 3; ++k) want[k] = Clamp(want[k] + colourError.At(x)[k]);
      const uint8_t c = NearestPageColour(want);
      picture.colour.pixels[i] = c;
      if (dither) {
        const Rgb got = PaletteRgb(c);
        colourError.Spread(x, {want[0] - got[0], want[1] - got[1], want[2] - got[2]});
      }
      float light = Luminance(p);
      if (dither) light = Clamp(light + monoError.At(x)[0]);
      const bool lit = light >= 128;
      picture.mono.pixels[i] = lit ? 15 : 0;
      if (dither) monoError.Spread(x, {light - (lit ? 255.0f : 0.0f)});
    }
    colourError.NextRow();
    monoError.NextRow();
  }
  return picture;
}
