// Pictures of the screen as PNG files: the visible page, one pixel per
// pixel, in the colours an EGA monitor shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/ega_palette.h"
#include "picture/png_writer.h"
#include "platform/host.h"

// The colour a pixel of the view shows: in colour mode colour 0 is the
// background colour and the others the palette; in monochrome 0 is black and
// any other value white.
uint32_t ShownColour(const ScreenView& view, uint8_t pixel);

// The view as RGB bytes, row by row (width x height x 3); empty without pixels.
std::vector<uint8_t> ViewToRgb(const ScreenView& view);
