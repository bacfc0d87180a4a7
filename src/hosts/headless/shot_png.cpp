/*
 * Turns the palette indices of a page into RGB bytes, with ShownColour choosing the colour of each
 * pixel for ViewToRgb.
 */
#include "hosts/headless/shot_png.h"

uint32_t ShownColour(const ScreenView& view, uint8_t pixel) {
  if (view.mono) return pixel == 0 ? 0x000000 : 0xFFFFFF;
  if (pixel == 0) return kEgaPalette[view.background & 15];
  // The mask keeps the index within 0 to 15. Only a pixel of exactly 0 takes the background: 16
  // shows palette entry 0.
  return kEgaPalette[pixel & 15];
}

std::vector<uint8_t> ViewToRgb(const ScreenView& view) {
  std::vector<uint8_t> rgb;
  if (view.pixels == nullptr || view.width <= 0 || view.height <= 0) return rgb;
  // Widened before multiplying, so the product is not formed in int.
  const size_t count = size_t(view.width) * size_t(view.height);
  rgb.resize(count * 3);
  for (size_t i = 0; i < count; ++i) {
    uint32_t c = ShownColour(view, view.pixels[i]);
    rgb[3 * i] = uint8_t(c >> 16);
    rgb[3 * i + 1] = uint8_t(c >> 8);
    rgb[3 * i + 2] = uint8_t(c);
  }
  return rgb;
}
