// A question picture made from RGBA pixels: the colour form in the 16
// colours as the question page shows them, the monochrome form in two. Plain
// C++ on pixels, so that khosob-vud and the teacher's page in the browser
// make the same picture of the same PNG.
#pragma once

#include <cstdint>
#include <vector>

#include "figure/question_picture.h"

// `dither`: error diffusion (Floyd-Steinberg), for photographs and drawings
// with shades; without it every pixel takes its nearest colour, for line
// drawings. A pixel more than half transparent becomes colour 0, the page's
// background, in both forms.
QuestionPicture MakeQuestionPicture(const std::vector<uint8_t>& rgba, int width, int height,
                                    bool dither);
