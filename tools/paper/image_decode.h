// Scans and photographs as the sheet reader's grey pixels: PNG and JPEG,
// by libpng and libjpeg. The reader itself knows no file format; the page
// in the browser hands it the pixels its own decoder made.
#pragma once

#include <string>
#include <string_view>

#include "paper/gray_image.h"

namespace paperprint {

// The largest picture taken, in pixels (a 600 dpi scan of A4 is 35 million).
inline constexpr long kMostPixels = 64L * 1000 * 1000;

// Decodes PNG or JPEG bytes (told by their signature); false with the
// reason (English) for anything else, a damaged file or one too large.
bool DecodeImage(std::string_view bytes, paper::GrayImage& image, std::string& why);

// A grey picture as JPEG bytes of `quality` (for the tests' photographs).
std::string EncodeJpeg(const paper::GrayImage& image, int quality);

}  // namespace paperprint
