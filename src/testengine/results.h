// The results screen: score, time, grade and the legend of the grades.
#pragma once

#include <cstdint>

#include "platform/lenstring.h"

// right x 100 / total, rounded to the nearest whole number, a half upwards.
int16_t PercentOf(int16_t right, int16_t total);
// The grade band 1 (90 and more) to 5 (below 60) of a rounded percent.
int BandOf(int16_t percent);

void ShowResults(int16_t total, int16_t right, int16_t shortTimeLabel,
                 const LenString<160>& elapsedText);
