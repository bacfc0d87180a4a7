// The window's picture: the visible page in true colour, and where it sits
// in the window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host.h"

// The page in 0xAARRGGBB pixels, row by row: the standard EGA palette with
// colour 0 shown as the background colour, or black and white for the
// monochrome adapter.
void ConvertPage(const ScreenView& view, std::vector<uint32_t>& argb);

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The largest 4:3 rectangle that fits an output of `width` x `height`
// pixels, centred: the old monitors showed both adapters' pages at 4:3, so
// the pixels are taller than wide. The rest of the window stays black.
PictureRect FitFourByThree(int width, int height);

// The page pixel under the point (x, y) of an output in which the picture
// fills `fit`; false when the point lies outside the picture (on the black
// edges).
bool PagePointAt(const PictureRect& fit, int pageWidth, int pageHeight, int x, int y, int& px,
                 int& py);
